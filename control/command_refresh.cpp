// REFRESH: the list built again from everything loaded so far, and sorted again.
#include <string>

#include "console/messages.h"
#include "console/screen.h"
#include "control/command_handlers.h"
#include "filelist/file_list.h"
#include "filelist/loader.h"
#include "sort/default_sort.h"
#include "view/window.h"

int RefreshCommand(std::string_view) {
    // The loader appends to refreshSpec in other modes; a refresh reads a copy of it.
    const std::string remembered = loadState.refreshSpec;
    ClearList();
    if (!AllocList()) return 0;  // reported; the list stays empty
    FillCells(' ', 78, Attr(Role::INPUT), Pos(2, 1));
    ShowMessage("Control-R pressed for refreshing, please be patient......");
    // The options the text repeats are for the replay; later loads search as the run does.
    const int subtree = loadState.subtreeSearch;
    if (LoadSpec(remembered, kLoadRefresh)) DefaultSort();
    loadState.subtreeSearch = subtree;
    // A new list: the window starts again from its top, whatever the loader's hooks did.
    FitUsedLast();
    GoTop();
    return 0;
}
