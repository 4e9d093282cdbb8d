#include <string>

#include "console/messages.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "filelist/marks_safe.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "ops/copy_files.h"
#include "ops/progress_box.h"
#include "ops/targets.h"

int CopyData(const std::string& source, const std::string& target, bool append, bool noEas, bool replace,
             host::CopyDetails* details) {
    uint32_t options = append ? host::DCPY_EXISTING | host::DCPY_APPEND : replace ? host::DCPY_EXISTING : 0;
    if (noEas) options |= host::DCPY_DATAONLY;
    return host::DosCopy(source, target, options, details);
}

int CopyOneFile(const std::string& source, const std::string& target, bool append, bool copying, bool noEas,
                bool replace, host::CopyDetails* details) {
    const uint8_t a = Attr(Role::INPUT);
    FillCells(' ', 77, a, Pos(2, 2));
    WriteText(copying ? "Copying to  " : " Moving to  ", 12, a, Pos(2, 2), 0);
    WriteText(target, screenState.screenCols - 15, a, Pos(2, 13), 0);
    host::CopyDetails own;
    if (!details) details = &own;
    details->progress = ShowFileShare;
    const int rc = CopyData(source, target, append, noEas, replace, details);
    if (rc == 0) return 0;
    fsState.lastRc = rc;
    if (target.size() >= 2 && target[1] == ':') fsState.critDrive = (target[0] & ~0x20) - 'A';
    if (rc == host::ERROR_DISK_FULL) {
        // The copy service left no partial target behind and the old one untouched: nothing to delete.
        fsState.lastRc = 0;
        return AskEscape("Disk is full, free some space or change volumes") ? -1 : 1;
    }
    return CritError();
}

void CompleteCopiedFile(int entry, const std::string& target, const TargetName& name, bool setAttributes,
                        int targetAttributes) {
    if (name.pending) {
        if (name.kind == kShortToLong) ClearLongName(target);
        else if (name.kind == kLongToShort) SetLongName(target, name.longName);
        fsState.lastRc = 0;
    }
    SafeMarkAfterRun(entry);
    // A target the copy already gave the list's attributes needs no second look.
    if (setAttributes && targetAttributes != static_cast<int>(AttrByte(entry))) {
        PutAttrib(target, AttrByte(entry));
        fsState.lastRc = 0;
    }
}

int RefuseSameFile(const std::string& source, const std::string& target, bool* targetMissing) {
    bool same = false;
    bool missing = false;
    const int rc = host::DosSameFile(source, target, same, &missing);
    if (targetMissing) *targetMissing = rc == 0 && missing;
    if (rc != 0 || !same) return 0;
    ShowMessage(target);
    AskContinue("Source and target are the same file");
    return 1;
}

int RefuseDeviceTarget(const std::string& target) {
    if (!IsDeviceWord(BaseName(target)) || GetAttrib(target) != -1) return 0;
    fsState.lastRc = 0;
    ShowMessage(target);
    AskContinue("Target name is a device, file skipped");
    return 1;
}
