#include "ops/move_files.h"

#include <algorithm>
#include <string>

#include "console/messages.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "fs/fs_services.h"
#include "menus/menu_bar.h"
#include "menus/menu_catalogue.h"
#include "ops/copy_files.h"
#include "ops/open_report.h"
#include "ops/open_target.h"
#include "ops/progress_box.h"
#include "ops/read_only_choice.h"
#include "ops/source_deletes.h"
#include "ops/targets.h"
#include "settings/settings_block.h"
#include "view/entry_format.h"

namespace {

bool Exists(const std::string& path) {
    host::FileStatus3 info;
    return host::DosQueryPathInfo(path, info) == 0;
}

// The size of a file, or -1 when it cannot be read.
int64_t SizeOf(const std::string& path) {
    host::FileStatus3 info;
    if (host::DosQueryPathInfo(path, info) != 0) return -1;
    return static_cast<int64_t>(info.cbFile);
}

char DriveOf(const std::string& path) { return path.size() >= 2 && path[1] == ':' ? static_cast<char>(path[0] & ~0x20) : 0; }

// A read-only file whose bit was taken off to move (or replace) it gets it back unless it was moved.
struct ReadOnlyBack {
    const std::string& source;
    uint32_t attributes;
    bool armed = false;
    ~ReadOnlyBack() {
        if (!armed) return;
        PutAttrib(source, attributes);
        fsState.lastRc = 0;
    }
};

}  // namespace

int RenameReplacing(const std::string& source, const std::string& target) {
    return host::DosMoveReplacing(source, target);
}

void MoveAction(int option, std::string_view argument) {
    if (option != 0 && option != 1) return;
    const bool replace = option == 1;
    ProgressRun run;
    run.thermometer = OptionIs(Opt::THERMO, 'Y');
    int askCreate = OptionIs(Opt::CREATEDIRS, 'P') ? 1 : 0;
    run.diskFigures = OptionIs(Opt::DISKSPACE, 'Y');
    const bool argumentGiven = !argument.empty();

    std::string w(argument);
    if (!argumentGiven && (Prompt(w, "Move marked files to?", 75, false) != 1 || w.empty())) return;
    StripQuotes(w);
    if (w.empty()) return;  // "" names no place
    UpperDriveLetter(w);
    // A typed device word means the device, never a folder or file of that name here.
    if (IsDeviceWord(std::string_view(w).substr(0, w.size() - (w.back() == ':' ? 1 : 0)))) {
        AskContinue("Files can only be moved to a directory");
        return;
    }
    if (w.size() == 2 && w[1] == ':' && !DriveTarget(w, w[0] - 64)) return;
    if (w.back() != '\\') w.push_back('\\');
    if (!CheckTargetDir(w, askCreate)) return;
    if (w.size() < 3 || w[1] != ':') {
        // A device is no place to move files to.
        AskContinue("Files can only be moved to a directory");
        return;
    }
    run.drive = DriveOf(w) - 64;
    run.folder = w;
    char* targetBlock = nullptr;
    if (!CopyPath(std::string_view(w).substr(0, w.size() - 1), targetBlock)) return;

    const int cols = screenState.screenCols;
    const int sourceQuestion = MenuColumn(MenuRecord::Move) + (option + 4) * cols;
    const int targetQuestion = MenuColumn(MenuRecord::Move) + (option + 5) * cols;
    const uint8_t input = Attr(Role::INPUT);
    RunWrites writes;

    // The steps after a file's move, once its source is gone.
    auto moved = [&run, targetBlock](int e, const std::string& t, const TargetName& name) {
        CompleteCopiedFile(e, t, name, true);
        fileList.paths[e] = targetBlock;
        if (name.kind == kShortToLong || name.kind == kLongToShort)
            SetEntryName(e, std::string_view(t).substr(t.rfind('\\') + 1));
        ++run.processed;
    };
    SourceDeletes deletes(w);
    bool stopped = false;
    for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
        deletes.TellKept();
        run.FrameIfPending();
        const int e = static_cast<int>(fileList.order[p]);
        if (!IsMarkedFile(e)) continue;
        if (run.StopAsked()) break;
        run.BeforeFile(Size(e));

        std::string source, entryName;
        EntryFullPath(source, e);
        EntryName(entryName, e);
        TargetName name = FileTargetName(w, source, entryName);
        std::string t = name.path;
        ShowProgressMessage(source + " (marked file)");
        bool existed = Exists(t);
        // A file this run wrote is never replaced by a later one of the run.
        bool caseTwin = false;
        if (existed && writes.WroteFileAt(t)) {
            const int avoid = AvoidWrittenFile(t, name, source, writes);
            if (avoid < 0) continue;
            caseTwin = avoid == 1;
            existed = !caseTwin && Exists(t);
        }
        if (name.kind == kLongToShort && name.pending && existed) {
            if (NumberShortName(t, name.longName, &writes) == 2) {
                fsState.lastRc = 0;
                AskContinue("No free numbered short name");
                continue;
            }
            fsState.lastRc = 0;
            existed = Exists(t);
        }
        FillCells(' ', 77, input, Pos(2, 2));
        WriteText(t, 77, input, Pos(2, 2), 0);
        if (host::NamesEqualNoCase(t, source)) continue;
        if (RefuseSameFile(source, t)) continue;

        const uint8_t attributes = AttrByte(e);
        const bool sourceReadOnly = attributes & host::FILE_READONLY;
        if (sourceReadOnly) {
            const int c = ReadOnlyChoice(attributes, source, sourceQuestion, menu_lists::kMoveReadOnly,
                                         " - Marked file is Readonly!!");
            if (c == 1) continue;
            if (c == -1) {
                stopped = true;
                break;
            }
        }
        ReadOnlyBack readOnlyBack{source, attributes, sourceReadOnly};
        const int targetAttributes = !caseTwin && (replace || existed) ? GetAttrib(t) : -1;
        ReadOnlyBack targetBack{t, static_cast<uint32_t>(targetAttributes),
                                targetAttributes != -1 && (targetAttributes & host::FILE_READONLY)};
        if (!caseTwin && ((!replace && existed) || replace)) {
            const int c = replace ? ReadOnlyChoice(0, t, targetQuestion, menu_lists::kTargetReadOnly,
                                                   " - Target file exists and is ReadOnly!!")
                                  : ReadOnlyChoice(0, t, targetQuestion, menu_lists::kMoveTargetExists,
                                                   " - File has a target with same name!!", true);
            if (c == 1) {
                targetBack.armed = false;
                continue;
            }
            if (c == -1) {
                targetBack.armed = false;
                stopped = true;
                break;
            }
        }

        // Normal replaces only a target the user was asked about and forced; one it did not see (its
        // look failed, or it appeared since) stays, and the move of this file fails instead.
        const bool mayReplace = !caseTwin && (replace || existed);
        fsState.lastRc = 0;
        bool renamed = false;
        if (DriveOf(source) != 0 && DriveOf(source) == DriveOf(t) &&
            (caseTwin ? host::DosMoveCaseTwin(source, t) : mayReplace ? RenameReplacing(source, t) : MoveFile(source, t)) == 0)
            renamed = true;
        if (!renamed) {
            if (RefuseDeviceTarget(t)) continue;
            // A sparse file's copy keeps its holes: it needs room for its data only.
            const int space = CheckSpace(run.freeSpace, std::min(Size(e), AllocSize(e)), t, existed);
            if (space != 3) {
                if (space == 0 || space == 1) run.Redraw();
                if (space == 0) {
                    --p;
                    run.framePending = true;
                    continue;
                }
                if (space == 1) continue;
                stopped = true;
                break;
            }
            {
                host::HostFile in, out;
                if (OpenReport(source, host::OpenMode::Read, in) != 0) continue;
                if (existed && OpenReport(t, host::OpenMode::ReadWrite, out) != 0) continue;
                if (IsDevice(in, source)) continue;
                if (out.IsOpen() && IsDevice(out, t)) continue;
            }
            const int64_t sourceSize = SizeOf(source);
            host::CopyDetails details;
            details.caseTwin = caseTwin;
            const int r = CopyOneFile(source, t, false, false, false, mayReplace, &details);
            fsState.lastRc = 0;
            if (r == 1) {
                --p;
                run.framePending = true;
                continue;
            }
            if (r == -1) break;
            if (r != 0) continue;
            // The source goes only when its copy is all there.
            if (sourceSize < 0 || SizeOf(t) != sourceSize) {
                ShowMessage(t);
                AskContinue("Copy is incomplete, the source is kept");
                continue;
            }
            if (existed) writes.ForgetReplaced(t, e);
            writes.Wrote(t);
            // It goes once the copy is on the disk; a source kept gets its read-only bit back.
            readOnlyBack.armed = false;
            targetBack.armed = false;
            deletes.Add(
                source, static_cast<uint64_t>(sourceSize), [&moved, e, t, name] { moved(e, t, name); },
                [source, attributes, sourceReadOnly] {
                    if (sourceReadOnly) PutAttrib(source, attributes);
                });
            continue;
        }
        readOnlyBack.armed = false;
        targetBack.armed = false;
        if (existed) writes.ForgetReplaced(t, e);
        writes.Wrote(t);
        moved(e, t, name);
    }
    deletes.Flush();
    deletes.TellKept();
    if (!stopped) run.Finish("-----  Move operation is complete  -----", argumentGiven);
}
