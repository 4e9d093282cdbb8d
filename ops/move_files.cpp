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

// A read-only source whose bit was taken off to move it gets it back unless it was moved.
struct ReadOnlyBack {
    const std::string& source;
    uint8_t attributes;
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
    UpperDriveLetter(w);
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

    for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
        run.FrameIfPending();
        const int e = static_cast<int>(fileList.order[p]);
        if (!IsMarkedFile(e)) continue;
        run.BeforeFile();

        std::string source, entryName;
        EntryFullPath(source, e);
        EntryName(entryName, e);
        TargetName name = FileTargetName(w, source, entryName);
        std::string t = name.path;
        ShowProgressMessage(source + " (marked file)");
        bool existed = Exists(t);
        if (name.kind == kLongToShort && name.pending && existed) {
            if (NumberShortName(t, name.longName) == 2) {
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
            if (c == -1) return;
        }
        ReadOnlyBack readOnlyBack{source, attributes, sourceReadOnly};
        if ((!replace && existed) || replace) {
            const int c = replace ? ReadOnlyChoice(0, t, targetQuestion, menu_lists::kTargetReadOnly,
                                                   " - Target file exists and is ReadOnly!!")
                                  : ReadOnlyChoice(1, t, targetQuestion, menu_lists::kMoveTargetExists,
                                                   " - File has a target with same name!!");
            if (c == 1) continue;
            if (c == -1) return;
        }

        // Normal replaces only a target the user was asked about and forced; one it did not see (its
        // look failed, or it appeared since) stays, and the move of this file fails instead.
        const bool mayReplace = replace || existed;
        fsState.lastRc = 0;
        bool moved = false;
        if (DriveOf(source) != 0 && DriveOf(source) == DriveOf(t) &&
            (mayReplace ? RenameReplacing(source, t) : MoveFile(source, t)) == 0)
            moved = true;
        if (!moved) {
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
                return;
            }
            {
                host::HostFile in, out;
                if (OpenReport(source, host::OpenMode::Read, in) != 0) continue;
                if (existed && OpenReport(t, host::OpenMode::ReadWrite, out) != 0) continue;
                if (IsDevice(in, source)) continue;
                if (out.IsOpen() && IsDevice(out, t)) continue;
            }
            const int64_t sourceSize = SizeOf(source);
            const int r = CopyOneFile(source, t, false, false, false, mayReplace);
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
            if (const int rc = host::DosDelete(source); rc != 0) {
                ShowMessage(source);
                AskContinue("Copied, but the source could not be deleted");
                fsState.lastRc = 0;
                continue;
            }
        }
        readOnlyBack.armed = false;
        CompleteCopiedFile(e, t, name, true);
        fileList.paths[e] = targetBlock;
        if (name.kind == kShortToLong || name.kind == kLongToShort)
            SetEntryName(e, std::string_view(t).substr(t.rfind('\\') + 1));
        ++run.processed;
    }
    run.Finish("-----  Move operation is complete  -----", argumentGiven);
}
