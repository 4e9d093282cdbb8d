// TEMPORARY minimal selection step, until the main loop's selection mode is built (it replaces this
// file): no selection mode is shown; the operation goes on when something is marked.
#include "control/command_table.h"
#include "filelist/file_list.h"

int Select(std::string_view kind) {
    if (fileList.orderCount == 0) return 1;
    return (fileList.markedFiles > 0 || fileList.markedDirs > 0) ? 0 : 1;
}
