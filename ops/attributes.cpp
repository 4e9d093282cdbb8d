#include "ops/attributes.h"

#include <string>

#include "console/messages.h"
#include "filelist/file_list.h"
#include "filelist/marks_safe.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "ops/open_report.h"
#include "view/entry_format.h"

uint32_t ChangedAttributes(uint32_t word, uint32_t bits, bool set) { return set ? (word | bits) : (word & ~bits); }

int ChangeAttributes(uint32_t bits, bool set) {
    FileList& f = fileList;
    std::string path;
    // A name beginning with a dot is hidden by its name: clearing the bit cannot show it.
    std::string hiddenByName;
    int hiddenByNameCount = 0;
    for (int32_t p = 0; p < f.visibleCount(); ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (!IsMarked(e)) continue;
        EntryFullPath(path, e);
        const int word = GetAttrib(path);
        if (word < 0) continue;  // gone since it was listed: nothing to change
        const uint32_t changed = ChangedAttributes(static_cast<uint32_t>(word), bits, set);
        int answer;
        do {
            fsState.lastRc = PutAttrib(path, changed);
            if (fsState.lastRc) SetCritDriveOf(path);
            answer = CritError();
        } while (answer > 0);
        if (answer != 0) {
            // Refused: the file is as it was; the list shows what the disk holds now.
            const int now = GetAttrib(path);
            fsState.lastRc = 0;
            if (now >= 0) f.attributes[e] = static_cast<uint32_t>(now);
            if (answer == -1) return -1;
            continue;
        }
        f.attributes[e] = changed;
        if (!set && (bits & kAttrHidden)) {
            const int now = GetAttrib(path);
            if (now >= 0 && (now & kAttrHidden)) {
                f.attributes[e] |= kAttrHidden;
                if (hiddenByNameCount++ == 0) hiddenByName = path;
            }
        }
        SafeMarkAfterRun(e);
    }
    if (hiddenByNameCount > 0) {
        ShowMessage(hiddenByName);
        AskContinue(hiddenByNameCount == 1 ? "Still hidden: the name begins with a dot"
                                           : "Still hidden: names beginning with a dot");
    }
    return 0;
}

int ChangeDates(uint32_t date, uint32_t time) {
    FileList& f = fileList;
    std::string path;
    for (int32_t p = 0; p < f.visibleCount(); ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (!IsMarked(e)) continue;
        EntryFullPath(path, e);
        if (IsFile(e)) {
            // The file must take writing: a read-only or vanished file ends the run, named.
            host::HostFile h;
            if (OpenReport(path, host::OpenMode::ReadWrite, h) != 0) return -1;
            if (IsDevice(h, path)) return -1;
            h.Close();
        }
        // The list shows the new date only once the file has it; one the user went on without stays.
        if (SetTD(path, time, date) != 0) {
            fsState.lastRc = 0;
            continue;
        }
        f.writeDates[e] = date;
        f.writeTimes[e] = time;
        SafeMarkAfterRun(e);
        PutAttrib(path, AttrByte(e));
        fsState.lastRc = 0;
    }
    return 0;
}
