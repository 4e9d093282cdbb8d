// CopyFiles: the walk over the marked files shared by every copy and subcopy kind.
#include "ops/copy_files.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "console/messages.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "menus/menu_catalogue.h"
#include "ops/open_report.h"
#include "ops/open_target.h"
#include "ops/pending_replaces.h"
#include "ops/progress_box.h"
#include "ops/read_only_choice.h"
#include "ops/step.h"
#include "ops/targets.h"
#include "settings/settings_block.h"
#include "view/entry_format.h"
#include "view/list_view.h"

namespace {

bool FileKind(int kind) { return (kind >= kCopyNormal && kind <= kCopyMissing && kind != kCopyAppend && kind != kCopyChange); }
bool SubcopyKind(int kind) { return kind >= kSubNormal && kind <= kSubUpdate && kind != kSubChange; }

// The target is older than the entry: an earlier date, or the same date and an earlier time.
// -1 when the target cannot be opened (it does not exist).
int TargetOlder(const std::string& target, int e) {
    host::HostFile f;
    if (host::DosOpen(target, host::OpenMode::Read, f) != 0) return -1;
    uint32_t time = 0, date = 0;
    GetTD(f, time, date);
    return date < WriteDate(e) || (date == WriteDate(e) && time < WriteTime(e)) ? 1 : 0;
}

// The filters of Update, Exist and Missing: true when the file is left alone. replace: whether a file
// found under the target's name may be replaced. Missing never replaces, and Update replaces only a
// target it saw to be older: one whose look failed is not taken for missing and overwritten.
// caseTwin: the file found is another spelling's, written earlier in this run; this one has none.
bool FilteredOut(int kind, const std::string& target, int e, bool& replace, bool caseTwin) {
    replace = true;
    if (caseTwin) {
        replace = false;
        return kind == kCopyExist;
    }
    switch (kind) {
    case kCopyUpdate:
    case kSubUpdate: {
        const int older = TargetOlder(target, e);
        replace = older == 1;
        return older == 0;
    }
    case kCopyExist:
        return TargetOlder(target, e) != 1;
    case kCopyMissing:
        replace = false;
        return GetAttrib(target) != -1;
    default:
        return false;
    }
}

// The append target must be a file that can be written: checked (and not left behind when it had to
// be created for the check). 0 usable; -1 not (told).
int CheckAppendTarget(const std::string& target) {
    host::HostFile f;
    const bool existed = GetAttrib(target) != -1;
    if (OpenReport(target, existed ? host::OpenMode::ReadWrite : host::OpenMode::CreateNew, f) != 0) return -1;
    if (IsDevice(f, target)) return -1;
    f.Close();
    if (!existed) host::DosDelete(target);
    fsState.lastRc = 0;
    return 0;
}

// The list's entries by full path (upper-cased), made at the first replaced target of a run: the
// entry of a file a copy replaced or appended to then shows its new size and date.
class ListedTargets {
public:
    void Refresh(const std::string& target) {
        if (!built_) Build();
        const auto it = byPath_.find(host::UpperCaseName(target));
        if (it == byPath_.end()) return;
        host::FileStatus3 info;
        if (host::DosQueryPathInfo(target, info) != 0) {
            fsState.lastRc = 0;
            return;
        }
        RefreshEntryData(it->second, EntryFromStatus(info, {}));
        InvalidateTailCache();
    }

private:
    void Build() {
        built_ = true;
        std::string path;
        for (int e = 0; e < fileList.entryCount; ++e) {
            if (!IsFile(e) || fileList.marks[e] == kMarkErased) continue;
            EntryFullPath(path, e);
            byPath_.emplace(host::UpperCaseName(path), e);
        }
    }
    bool built_ = false;
    std::unordered_map<std::string, int> byPath_;
};

// One file of a copy run: where it comes from, where it goes and what was found there.
struct FileJob {
    int entry = 0;
    std::string source;
    std::string target;
    TargetName name;
    bool targetMissing = false;  // the same-file check found the target missing: not looked up again
    bool existed = false;        // a file stands under the target's name
    bool caseTwin = false;       // written beside a file this run wrote under another spelling
    bool avoided = false;        // renamed or twinned away from a file this run wrote
    bool replace = true;         // a file found under the target's name may be replaced
    int sourceAttributes = -1;   // Subcopy Backup: the source's attributes before the copy
    host::HostFile in;           // the source, open for the copy, which reads it through this handle
};

// The walk over the marked files of one copy or subcopy run.
class CopyRun {
public:
    CopyRun(int kind, std::string target, uint32_t sinceDate, int menuPosition, int& askCreate)
        : kind_(kind), target_(std::move(target)), sinceDate_(sinceDate), menuPosition_(menuPosition),
          askCreate_(askCreate) {
        run_.thermometer = OptionIs(Opt::THERMO, 'Y') && kind_ != kCopyChange && kind_ != kSubChange;
        SetUpTarget();
        run_.diskFigures = OptionIs(Opt::DISKSPACE, 'Y') && kind_ != kCopyDevice;
        run_.drive = target_.empty() ? 0 : (target_[0] & ~0x20) - 64;
        if (kind_ != kCopyDevice)
            run_.folder = kind_ == kCopyAppend ? target_.substr(0, target_.rfind('\\') + 1) : target_;
    }

    void Run(bool argumentGiven) {
        // Copies made ahead and not taken are dropped however the run ends.
        struct DropAhead {
            ~DropAhead() { host::DosCopyAheadDrop(); }
        } dropAhead;
        for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
            pending_.TellFailed();
            run_.FrameIfPending();
            position_ = p;
            const int e = static_cast<int>(fileList.order[p]);
            if (!IsMarkedFile(e)) continue;
            if (run_.StopAsked()) break;
            run_.BeforeFile(Size(e));
            if ((kind_ == kCopyDate || kind_ == kSubDate) && WriteDate(e) < sinceDate_) continue;
            const Step step = CopyEntry(e);
            if (step == Step::Again) {
                --p;
                run_.framePending = true;
            } else if (step == Step::Stop) {
                if (abandoned_) return;
                break;
            }
        }
        pending_.Flush();
        pending_.TellFailed();
        run_.Finish("-----  Copy operation is complete  -----", argumentGiven);
    }

private:
    bool Writing() const { return kind_ != kCopyAppend && kind_ != kCopyDevice; }

    // A device word names the device; any other target becomes a full folder path (the file itself
    // for Append).
    void SetUpTarget() {
        if (IsDeviceName(target_)) {
            kind_ = kCopyDevice;
            target_.push_back(':');  // with its colon the word names the device, never a file of that name
            return;
        }
        MakeFullPath(target_);
        if (target_.empty() || target_.back() != '\\') target_.push_back('\\');
        if (kind_ == kCopyAppend) target_.pop_back();
    }

    Step CopyEntry(int e) {
        FileJob job;
        job.entry = e;
        if (kind_ == kCopyAppend) job.target = target_;
        EntryFullPath(job.source, e);
        // A copy still waiting to replace this file: the source must be what the run put there.
        if (pending_.Holds(job.source)) pending_.Flush();
        if (kind_ == kCopyChange || kind_ == kSubChange) {
            if (Step s = AskChangedName(job); s != Step::GoOn) return s;
        } else {
            ShowProgressMessage(job.source + " (marked file)");
            FillCells(' ', 77, Attr(Role::INPUT), Pos(2, 2));
        }
        NameTarget(job);
        if (kind_ != kCopyAppend && host::NamesEqualNoCase(job.target, job.source)) return Step::Skip;
        if (Step s = CheckTarget(job); s != Step::GoOn) return s;
        if (FilteredOut(kind_, job.target, e, job.replace, job.caseTwin)) return Step::Skip;
        job.sourceAttributes = kind_ == kSubBackup ? GetAttrib(job.source) : -1;
        if (kind_ == kCopyAppend && CheckAppendTarget(job.target) != 0) {
            abandoned_ = true;
            return Step::Stop;
        }
        if (Step s = OpenFiles(job); s != Step::GoOn) return s;
        if (kind_ != kCopyDevice)
            if (Step s = CheckRoom(run_, e, job.target, job.existed); s != Step::GoOn) return s;
        return CopyAndComplete(job);
    }

    // Change filename and Change fullpath name: the target of each file is typed.
    Step AskChangedName(FileJob& job) {
        std::string& t = job.target;
        const std::string question =
            job.source + (kind_ == kCopyChange ? " (change filename)" : " (change fullpath name)");
        if (!Prompt(t, question, 75, false) || t.empty()) return Step::Stop;
        if (RefuseWildCards(t)) {
            abandoned_ = true;
            return Step::Stop;
        }
        if (kind_ == kCopyChange) {
            if (t.find_first_of("\\:/") != std::string::npos) {
                AskContinue("You must specify a filename only");
                return Step::Stop;
            }
            t = job.source.substr(0, job.source.rfind('\\') + 1) + t;
        } else {
            StripQuotes(t);
            UpperDriveLetter(t);
            AbsolutePathText(t);
        }
        return Step::GoOn;
    }

    // The target path of the file by the run's kind (a typed one stays).
    void NameTarget(FileJob& job) {
        if (FileKind(kind_)) {
            if (kind_ == kCopyNoEas) noEas_ = true;
            std::string entryName;
            EntryName(entryName, job.entry);
            job.name = FileTargetName(target_, job.source, entryName);
            job.target = job.name.path;
        } else if (kind_ == kCopyDevice) {
            job.target = target_;
        } else if (SubcopyKind(kind_)) {
            job.name = SubcopyTargetName(target_, job.source);
            job.target = job.name.path;
        }
    }

    // What stands under the target's name: the source itself, a device, a file this run wrote, a
    // shortened name another file holds.
    Step CheckTarget(FileJob& job) {
        std::string& t = job.target;
        if (kind_ != kCopyDevice && RefuseSameFile(job.source, t, &job.targetMissing)) return Step::Skip;
        if (kind_ != kCopyDevice && kind_ != kCopyAppend && RefuseDeviceTarget(t)) return Step::Skip;
        job.existed = !job.targetMissing && GetAttrib(t) != -1;
        // A file this run wrote is never replaced by a later one of the run.
        if (job.existed && Writing() && writes_.WroteFileAt(t)) {
            pending_.Flush();  // the names are judged on the disk as the run left it
            const int avoid = AvoidWrittenFile(t, job.name, job.source, writes_);
            if (avoid < 0) return Step::Skip;
            job.avoided = true;
            job.caseTwin = avoid == 1;
            job.existed = !job.caseTwin && GetAttrib(t) != -1;
        }
        // A shortened name taken by another file gives way to a numbered one before anything is
        // judged: Update, Exist and Missing look at the file this one will really be written to.
        if (job.name.kind == kLongToShort && job.name.pending && job.existed) {
            const int numbered = NumberShortName(t, job.name.longName, &writes_);
            fsState.lastRc = 0;
            if (numbered == 2) {
                ShowMessage(t);
                AskContinue("No free numbered short name");
                return Step::Skip;
            }
            if (numbered == 1) {
                job.existed = GetAttrib(t) != -1;
                job.targetMissing = !job.existed;
            }
        }
        return Step::GoOn;
    }

    // Opens the source for the copy and makes sure the target can be written: its folders made,
    // a read-only one asked about.
    Step OpenFiles(FileJob& job) {
        const std::string& t = job.target;
        // A copy made ahead is of a plain file that was there to read: the copy names it without
        // opening the source again.
        const bool madeAhead = (kind_ == kCopyNormal || kind_ == kSubNormal) && !job.existed &&
                               host::DosCopyAheadMade(job.source);
        const bool sourceOpened = madeAhead || (host::DosOpen(job.source, host::OpenMode::Read, job.in) == 0 &&
                                                !IsDevice(job.in, job.source));
        fsState.lastRc = 0;
        if (!sourceOpened) return Step::Skip;
        if (kind_ == kCopyAppend) return Step::GoOn;
        host::HostFile out;
        // The folder of a target that was renamed or twinned is there: nothing to make or open.
        Step opened = job.targetMissing || job.avoided ? Step::GoOn : OpenTarget(t, askCreate_, job.name.longSource, out);
        if (opened == Step::Again) {
            const Step choice = ReadOnlyChoice(0, t, menuPosition_, menu_lists::kTargetReadOnly,
                                               " - Target exists and is READONLY!!");
            if (choice != Step::GoOn) return choice;
            opened = OpenTarget(t, askCreate_, job.name.longSource, out);
            // Forced past a link: the copy replaces the link itself, and the file it points to keeps
            // its protection.
            host::FileStatus3 info;
            if (opened == Step::Again && host::DosQueryPathInfo(t, info) == 0 && info.symlink) opened = Step::GoOn;
        }
        if (opened != Step::GoOn) return Step::Skip;
        if (out.IsOpen() && IsDevice(out, t)) return Step::Skip;
        return Step::GoOn;
    }

    Step CopyAndComplete(FileJob& job) {
        const std::string& t = job.target;
        host::CopyDetails details;
        details.source = &job.in;
        details.targetJustLookedUp = job.targetMissing && kind_ != kCopyAppend;
        details.caseTwin = job.caseTwin;
        details.mayDefer = Writing();
        const Step r = CopyOneFile(job.source, t, kind_ == kCopyAppend, true, noEas_, job.replace && !job.caseTwin,
                                   &details);
        if (r != Step::GoOn) return r;
        if (Writing()) writes_.Wrote(t);
        ++run_.processed;
        const int targetAttributes = details.attributesKnown ? static_cast<int>(details.attributes) : -1;
        // A copy waiting to replace its old file is complete, but the list learns of it once placed.
        auto complete = [this, entry = job.entry, t, name = job.name, existed = job.existed,
                         source = job.source, sourceAttributes = job.sourceAttributes, targetAttributes] {
            CompleteCopiedFile(entry, t, name, Writing(), targetAttributes);
            if (existed && kind_ != kCopyDevice) listed_.Refresh(t);
            if (kind_ == kSubBackup && sourceAttributes != -1) ClearArchiveBit(entry, source, sourceAttributes);
        };
        if (details.deferred) pending_.Add(t, complete, [this] { --run_.processed; });
        else complete();
        if (!job.existed) AskAhead(job);
        return Step::GoOn;
    }

    // The next marked files are copied ahead into their target folders, where they will go as new
    // files too (a copy not taken is dropped). Names translated for a short-name drive are left out.
    void AskAhead(const FileJob& job) {
        if (kind_ != kCopyNormal && kind_ != kSubNormal) return;
        if (job.name.kind == kShortToLong || job.name.kind == kLongToShort) return;
        const size_t root = PathRootLength(job.source);
        constexpr int32_t kLookAhead = 64;  // entries looked at per file, marked or not
        std::string next, folder;
        for (int32_t p = std::max(askedUpTo_, position_) + 1;
             p < fileList.visibleCount() && p <= position_ + kLookAhead; ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            if (IsMarkedFile(e)) {
                EntryFullPath(next, e);
                // Only files of the same drive are named by the same rule.
                if (next.compare(0, root, job.source, 0, root) == 0) {
                    folder = target_;
                    if (kind_ == kSubNormal) folder.append(next, root, next.rfind('\\') + 1 - root);
                    if (!host::DosCopyAhead(next, folder)) break;
                }
            }
            askedUpTo_ = p;
        }
    }

    // Subcopy Backup: the source is backed up, its archive bit goes.
    void ClearArchiveBit(int entry, const std::string& source, int sourceAttributes) {
        const uint32_t a = static_cast<uint32_t>(sourceAttributes) & ~host::FILE_ARCHIVED;
        // The list follows the disk: a bit that could not be cleared stays shown.
        if (PutAttrib(source, a) == 0) fileList.attributes[entry] = a;
        fsState.lastRc = 0;
    }

    int kind_;
    std::string target_;
    uint32_t sinceDate_;
    int menuPosition_;
    int& askCreate_;
    ProgressRun run_;
    bool noEas_ = false;
    bool abandoned_ = false;  // the run ends without its completion message
    int32_t position_ = 0;     // the file's place in the list's order
    int32_t askedUpTo_ = -1;   // the last place whose file was asked to be copied ahead
    ListedTargets listed_;
    RunWrites writes_;
    PendingReplaces pending_;  // last: placed while the members its completions use still stand
};

}  // namespace

void CopyFiles(int kind, std::string target, uint32_t sinceDate, int menuPosition, int& askCreate,
               bool argumentGiven) {
    CopyRun(kind, std::move(target), sinceDate, menuPosition, askCreate).Run(argumentGiven);
}
