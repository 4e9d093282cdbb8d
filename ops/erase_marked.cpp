#include "ops/erase_marked.h"

#include <string>

#include "console/messages.h"
#include "filelist/file_list.h"
#include "menus/menu_catalogue.h"
#include "ops/erase_files.h"
#include "ops/read_only_choice.h"
#include "view/entry_format.h"

namespace {

// The entry's file is gone: it stays in the list, marked as erased, out of the counters.
void MarkErased(int e, bool file) {
    FileList& f = fileList;
    UnmarkCount(e);
    f.marks[e] = kMarkErased;
    if (file) {
        f.totalBytes -= Size(e);
        f.totalAllocBytes -= AllocSize(e);
    }
}

}  // namespace

int EraseMarked(bool secure, int readOnlyPosition, ProgressRun& run) {
    FileList& f = fileList;
    std::string path, answer;
    for (int32_t p = 0; p < f.visibleCount(); ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (IsMarkedFile(e)) {
            if (run.StopAsked()) break;
            run.BeforeFile();
            EntryFullPath(path, e);
            const uint8_t attrs = AttrByte(e);
            if (attrs & kAttrReadOnly) {
                const int choice = ReadOnlyChoice(attrs, path, readOnlyPosition, menu_lists::kEraseReadOnly,
                                                  " - Marked file is Readonly!!");
                if (choice == 1) continue;
                if (choice == -1) return -1;
                f.attributes[e] &= ~static_cast<uint32_t>(kAttrReadOnly);
            }
            const int r = secure ? SecureErase(path) : EraseFile(path);
            if (r == -1) break;
            if (r != 0) continue;
            ++run.processed;
            MarkErased(e, true);
        } else if (IsMarked(e)) {
            if (run.StopAsked()) break;
            run.BeforeFile();
            EntryFullPath(path, e);
            Prompt(answer, "Do you want to erase " + path + "? Press 'C' to continue.", kPromptLetter, true);
            if (answer != "C") break;
            if (DeleteTree(path, secure) != 0) break;
            ++run.processed;
            MarkErased(e, false);
        }
    }
    return 0;
}
