/*
 * Walks the visible list in display order and erases each marked entry, files through EraseFile or
 * SecureErase and folders through DeleteTree. Erased folders are collected on the way so that
 * marked entries below them are passed over, and the list entries below them are settled in one
 * sweep after the loop.
 */
#include "ops/erase_marked.h"

#include <string>

#include "console/messages.h"
#include "filelist/file_list.h"
#include "menus/menu_catalogue.h"
#include "ops/erase_files.h"
#include "ops/erased_folders.h"
#include "ops/read_only_choice.h"
#include "view/entry_format.h"

int EraseMarked(bool secure, int readOnlyPosition, ProgressRun& run) {
    FileList& f = fileList;
    std::string path, answer;
    ErasedFolders erased;
    int result = 0;
    for (int32_t p = 0; p < f.visibleCount(); ++p) {
        const int e = static_cast<int>(f.order[p]);
        // Gone with a folder erased before it: nothing to ask or do.
        if (IsMarked(e) && erased.Holds(e)) continue;
        if (IsMarkedFile(e)) {
            if (run.StopAsked()) break;
            run.BeforeFile();
            EntryFullPath(path, e);
            const uint8_t attrs = AttrByte(e);
            if (attrs & kAttrReadOnly) {
                const Step choice = ReadOnlyChoice(attrs, path, readOnlyPosition, menu_lists::kEraseReadOnly,
                                                  " - Marked file is Readonly!!");
                if (choice == Step::Skip) continue;
                if (choice == Step::Stop) {
                    result = -1;
                    break;
                }
                // Only the list's copy of the attribute changes here, and it stays changed even
                // when the erase below does not succeed.
                f.attributes[e] &= ~static_cast<uint32_t>(kAttrReadOnly);
            }
            const Step r = secure ? SecureErase(path) : EraseFile(path);
            if (r == Step::Stop) break;
            if (r != Step::GoOn) continue;
            ++run.processed;
            MarkEntryErased(e, true);
        } else if (IsMarked(e)) {
            if (run.StopAsked()) break;
            run.BeforeFile();
            EntryFullPath(path, e);
            Prompt(answer, "Do you want to erase " + path + "? Press 'C' to continue.", kPromptLetter, true);
            if (answer != "C") break;
            if (DeleteTree(path, secure) != 0) break;
            ++run.processed;
            MarkEntryErased(e, false);
            erased.Add(path);
        }
    }
    // Each break above leads here too, so folders erased before a stop still get their entries
    // marked, those outside the visible order included.
    erased.MarkEntriesGone();
    return result;
}
