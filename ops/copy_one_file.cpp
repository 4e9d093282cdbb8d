#include <string>

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "filelist/marks_safe.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "ops/copy_files.h"
#include "ops/ops_state.h"
#include "ops/pending_replaces.h"
#include "ops/progress_box.h"
#include "ops/stop_check.h"
#include "ops/targets.h"

int CopyData(const std::string& source, const std::string& target, bool append, bool noEas, bool replace,
             host::CopyDetails* details) {
    uint32_t options = append ? host::DCPY_EXISTING | host::DCPY_APPEND : replace ? host::DCPY_EXISTING : 0;
    if (noEas) options |= host::DCPY_DATAONLY;
    return host::DosCopy(source, target, options, details);
}

namespace {

// The old target can be replaced only by writing over it in place: asked, since a failure or a kill
// half way leaves it neither old nor new. GoOn overwrite; Skip (Esc and any other key too); Stop.
Step AskInPlace(const std::string& target) {
    Beep(1);
    const std::string message = target + " fits only over its old file!";
    auto draw = [message] {
        ShowMessage(message);
        const uint8_t a = Attr(Role::INPUT);
        FillCells(' ', 77, a, Pos(2, 2));
        WriteText("O: Overwrite (the old data are LOST if the copy fails)  S: Skip  Q: Quit", 77, a, Pos(2, 2), 0);
    };
    ScopedOverlay overlay(draw);
    draw();
    switch (GetKey() & 0xFF) {
    case 'o':
    case 'O':
        return Step::GoOn;
    case 'q':
    case 'Q':
        return Step::Stop;
    default:
        return Step::Skip;
    }
}

}  // namespace

Step CopyOneFile(const std::string& source, const std::string& target, bool append, bool copying, bool noEas,
                bool replace, host::CopyDetails* details) {
    const uint8_t a = Attr(Role::INPUT);
    FillCells(' ', 77, a, Pos(2, 2));
    WriteText(copying ? "Copying to  " : " Moving to  ", 12, a, Pos(2, 2), 0);
    WriteText(target, screenState.screenCols - 15, a, Pos(2, 13), 0);
    host::CopyDetails own;
    if (!details) details = &own;
    details->progress = CopyProgress;
    int rc = CopyData(source, target, append, noEas, replace, details);
    // Copies waiting to replace old files hold room the old files still take: placed first.
    if (rc == host::ERROR_DISK_FULL && opsState.pendingReplaces && opsState.pendingReplaces->Waiting()) {
        opsState.pendingReplaces->Flush();
        rc = CopyData(source, target, append, noEas, replace, details);
    }
    if (rc == host::ERROR_DISK_FULL && details->onlyInPlace) {
        if (const Step choice = AskInPlace(target); choice != Step::GoOn) return choice;
        details->inPlace = true;
        rc = CopyData(source, target, append, noEas, replace, details);
        details->inPlace = false;
    }
    if (rc == 0) return Step::GoOn;
    // Stopped by the user: the copy left nothing behind, and the run ends here.
    if (rc == host::ERROR_OPERATION_ABORTED) return Step::Stop;
    fsState.lastRc = rc;
    SetCritDriveOf(target);
    if (rc == host::ERROR_DISK_FULL) {
        // The copy service left no partial target behind and the old one untouched: nothing to delete.
        fsState.lastRc = 0;
        fsState.critPath.clear();
        return AskEscape("Disk is full, free some space or change volumes") ? Step::Stop : Step::Again;
    }
    switch (CritError()) {
    case 0: return Step::GoOn;
    case 1: return Step::Again;
    case -1: return Step::Stop;
    default: return Step::Skip;  // skipped, or the source was not found
    }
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

int AvoidWrittenFile(std::string& target, TargetName& name, const std::string& source, const RunWrites& writes) {
    const auto refuse = [&target](std::string_view why) {
        fsState.lastRc = 0;
        ShowMessage(target);
        AskContinue(why);
        return -1;
    };
    if (LongNameProbe(target) == 1) {
        name.kind = kLongToShort;
        name.pending = true;
        name.longName = BaseName(source);
        const int numbered = NumberShortName(target, name.longName, &writes);
        fsState.lastRc = 0;
        return numbered == 1 ? 0 : refuse("No free numbered short name");
    }
    if (host::DosTakesCaseTwin(target)) return 1;
    return refuse("Written before in this run, file skipped");
}
