#include "ops/move_files.h"

#include <string>
#include <utility>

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
#include "ops/step.h"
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

namespace {

// The typed or given target of a move, made a full folder path ending in "\" that exists; false when
// there is none (told where it helps).
bool MoveTarget(std::string& w, bool argumentGiven, int& askCreate) {
    if (!argumentGiven && (Prompt(w, "Move marked files to?", 75, false) != 1 || w.empty())) return false;
    StripQuotes(w);
    if (w.empty()) return false;  // "" names no place
    UpperDriveLetter(w);
    // A typed device word means the device, never a folder or file of that name here.
    if (IsDeviceWord(std::string_view(w).substr(0, w.size() - (w.back() == ':' ? 1 : 0)))) {
        AskContinue("Files can only be moved to a directory");
        return false;
    }
    if (w.size() == 2 && w[1] == ':' && !DriveTarget(w, w[0] - 64)) return false;
    if (w.back() != '\\') w.push_back('\\');
    if (!CheckTargetDir(w, askCreate)) return false;
    if (w.size() < 3 || w[1] != ':') {
        // A device is no place to move files to.
        AskContinue("Files can only be moved to a directory");
        return false;
    }
    return true;
}

// One file of a move run.
struct MoveJob {
    int entry = 0;
    std::string source;
    std::string target;
    TargetName name;
    bool existed = false;   // a file stands under the target's name
    bool caseTwin = false;  // written beside a file this run wrote under another spelling
    uint8_t attributes = 0;  // the source's, as the list shows them
};

// The walk over the marked files of one move run.
class MoveRun {
public:
    MoveRun(int option, std::string target, TextRef targetBlock)
        : replace_(option == 1), target_(std::move(target)), targetBlock_(targetBlock), deletes_(target_) {
        run_.thermometer = OptionIs(Opt::THERMO, 'Y');
        run_.diskFigures = OptionIs(Opt::DISKSPACE, 'Y');
        run_.drive = DriveOf(target_) - 64;
        run_.folder = target_;
        const int cols = screenState.screenCols;
        sourceQuestion_ = MenuColumn(MenuRecord::Move) + (option + 4) * cols;
        targetQuestion_ = MenuColumn(MenuRecord::Move) + (option + 5) * cols;
    }

    void Run(bool argumentGiven) {
        for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
            deletes_.TellKept();
            run_.FrameIfPending();
            const int e = static_cast<int>(fileList.order[p]);
            if (!IsMarkedFile(e)) continue;
            if (run_.StopAsked()) break;
            run_.BeforeFile(Size(e));
            const Step step = MoveEntry(e);
            if (step == Step::Again) {
                --p;
                run_.framePending = true;
            } else if (step == Step::Stop) {
                break;
            }
        }
        deletes_.Flush();
        deletes_.TellKept();
        if (!abandoned_) run_.Finish("-----  Move operation is complete  -----", argumentGiven);
    }

private:
    Step MoveEntry(int e) {
        MoveJob job;
        job.entry = e;
        if (Step s = NameTarget(job); s != Step::GoOn) return s;
        const std::string& source = job.source;
        const std::string& t = job.target;
        if (host::NamesEqualNoCase(t, source)) return Step::Skip;
        if (RefuseSameFile(source, t)) return Step::Skip;

        job.attributes = AttrByte(e);
        const bool sourceReadOnly = job.attributes & host::FILE_READONLY;
        if (sourceReadOnly) {
            const Step c = ReadOnlyChoice(job.attributes, source, sourceQuestion_, menu_lists::kMoveReadOnly,
                                          " - Marked file is Readonly!!");
            if (c == Step::Skip) return c;
            if (c == Step::Stop) return Abandon();
        }
        ReadOnlyBack readOnlyBack{source, job.attributes, sourceReadOnly};
        const int targetAttributes = !job.caseTwin && (replace_ || job.existed) ? GetAttrib(t) : -1;
        ReadOnlyBack targetBack{t, static_cast<uint32_t>(targetAttributes),
                                targetAttributes != -1 && (targetAttributes & host::FILE_READONLY)};
        if (Step s = AskAboutTarget(job); s != Step::GoOn) {
            targetBack.armed = false;
            return s;
        }
        fsState.lastRc = 0;
        const Step step = RenameWithinDrive(job) ? Step::GoOn : CopyThenDelete(job);
        if (step != Step::GoOn) return step;
        readOnlyBack.armed = false;
        targetBack.armed = false;
        return Step::GoOn;
    }

    // The file's target name, away from the files this run wrote and from a shortened name another
    // file holds; shown on row 2.
    Step NameTarget(MoveJob& job) {
        std::string entryName;
        EntryFullPath(job.source, job.entry);
        EntryName(entryName, job.entry);
        job.name = FileTargetName(target_, job.source, entryName);
        std::string& t = job.target;
        t = job.name.path;
        ShowProgressMessage(job.source + " (marked file)");
        job.existed = Exists(t);
        // A file this run wrote is never replaced by a later one of the run.
        if (job.existed && writes_.WroteFileAt(t)) {
            const int avoid = AvoidWrittenFile(t, job.name, job.source, writes_);
            if (avoid < 0) return Step::Skip;
            job.caseTwin = avoid == 1;
            job.existed = !job.caseTwin && Exists(t);
        }
        if (job.name.kind == kLongToShort && job.name.pending && job.existed) {
            if (NumberShortName(t, job.name.longName, &writes_) == 2) {
                fsState.lastRc = 0;
                AskContinue("No free numbered short name");
                return Step::Skip;
            }
            fsState.lastRc = 0;
            job.existed = Exists(t);
        }
        const uint8_t input = Attr(Role::INPUT);
        FillCells(' ', 77, input, Pos(2, 2));
        WriteText(t, 77, input, Pos(2, 2), 0);
        return Step::GoOn;
    }

    // Normal asks about any file under the target's name, Replace about a read-only one.
    Step AskAboutTarget(const MoveJob& job) {
        if (job.caseTwin || (!replace_ && !job.existed)) return Step::GoOn;
        const Step c = replace_ ? ReadOnlyChoice(0, job.target, targetQuestion_, menu_lists::kTargetReadOnly,
                                                 " - Target file exists and is ReadOnly!!")
                                : ReadOnlyChoice(0, job.target, targetQuestion_, menu_lists::kMoveTargetExists,
                                                 " - File has a target with same name!!", true);
        return c == Step::Stop ? Abandon() : c;
    }

    // Normal replaces only a target the user was asked about and forced; one it did not see (its
    // look failed, or it appeared since) stays, and the move of this file fails instead.
    bool MayReplace(const MoveJob& job) const { return !job.caseTwin && (replace_ || job.existed); }

    // Within one drive the file is renamed; true when that moved it.
    bool RenameWithinDrive(const MoveJob& job) {
        const std::string& source = job.source;
        const std::string& t = job.target;
        if (DriveOf(source) == 0 || DriveOf(source) != DriveOf(t)) return false;
        const int rc = job.caseTwin      ? host::DosMoveCaseTwin(source, t)
                       : MayReplace(job) ? RenameReplacing(source, t)
                                         : MoveFile(source, t);
        if (rc != 0) return false;
        Placed(job);
        Moved(job.entry, t, job.name);
        return true;
    }

    // Elsewhere the file is copied, and its source goes once the copy is whole and on the disk.
    Step CopyThenDelete(const MoveJob& job) {
        const int e = job.entry;
        const std::string& source = job.source;
        const std::string& t = job.target;
        if (RefuseDeviceTarget(t)) return Step::Skip;
        if (Step s = CheckRoom(run_, e, t, job.existed); s != Step::GoOn) return s == Step::Stop ? Abandon() : s;
        if (!CanOpenBoth(job)) return Step::Skip;
        const int64_t sourceSize = SizeOf(source);
        host::CopyDetails details;
        details.caseTwin = job.caseTwin;
        const Step r = CopyOneFile(source, t, false, false, false, MayReplace(job), &details);
        fsState.lastRc = 0;
        if (r != Step::GoOn) return r;
        // The source goes only when its copy is all there.
        if (sourceSize < 0 || SizeOf(t) != sourceSize) {
            ShowMessage(t);
            AskContinue("Copy is incomplete, the source is kept");
            return Step::Skip;
        }
        Placed(job);
        // It goes once the copy is on the disk; a source kept gets its read-only bit back.
        const uint8_t attributes = job.attributes;
        const bool sourceReadOnly = attributes & host::FILE_READONLY;
        deletes_.Add(
            source, static_cast<uint64_t>(sourceSize), [this, e, t, name = job.name] { Moved(e, t, name); },
            [source, attributes, sourceReadOnly] {
                if (sourceReadOnly) PutAttrib(source, attributes);
            });
        return Step::GoOn;
    }

    // The source can be read and an old target written (neither a device): told when not.
    static bool CanOpenBoth(const MoveJob& job) {
        host::HostFile in, out;
        if (OpenReport(job.source, host::OpenMode::Read, in) != 0) return false;
        if (job.existed && OpenReport(job.target, host::OpenMode::ReadWrite, out) != 0) return false;
        if (IsDevice(in, job.source)) return false;
        if (out.IsOpen() && IsDevice(out, job.target)) return false;
        return true;
    }

    // The file stands at its target now: later files of the run never replace it.
    void Placed(const MoveJob& job) {
        if (job.existed) writes_.ForgetReplaced(job.target, job.entry);
        writes_.Wrote(job.target);
    }

    // The steps after a file's move, once its source is gone.
    void Moved(int e, const std::string& t, const TargetName& name) {
        CompleteCopiedFile(e, t, name, true);
        fileList.paths[e] = targetBlock_;
        if (name.kind == kShortToLong || name.kind == kLongToShort)
            SetEntryName(e, std::string_view(t).substr(t.rfind('\\') + 1));
        ++run_.processed;
    }

    // The user quit: the run ends without its completion message.
    Step Abandon() {
        abandoned_ = true;
        return Step::Stop;
    }

    bool replace_;
    std::string target_;
    TextRef targetBlock_;
    int sourceQuestion_ = 0;
    int targetQuestion_ = 0;
    bool abandoned_ = false;
    ProgressRun run_;
    RunWrites writes_;
    SourceDeletes deletes_;
};

}  // namespace

void MoveAction(int option, std::string_view argument) {
    if (option != 0 && option != 1) return;
    int askCreate = OptionIs(Opt::CREATEDIRS, 'P') ? 1 : 0;
    const bool argumentGiven = !argument.empty();
    std::string w(argument);
    if (!MoveTarget(w, argumentGiven, askCreate)) return;
    TextRef targetBlock = 0;
    if (!CopyPath(std::string_view(w).substr(0, w.size() - 1), targetBlock)) return;
    MoveRun(option, std::move(w), targetBlock).Run(argumentGiven);
}
