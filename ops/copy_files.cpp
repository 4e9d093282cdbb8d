// CopyFiles: the walk over the marked files shared by every copy and subcopy kind.
#include "ops/copy_files.h"

#include <algorithm>
#include <string>
#include <unordered_map>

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
#include "ops/progress_box.h"
#include "ops/read_only_choice.h"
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

}  // namespace

int CopyFiles(int kind, std::string target, uint32_t sinceDate, int menuPosition, int& askCreate,
              bool argumentGiven) {
    ProgressRun run;
    run.thermometer = OptionIs(Opt::THERMO, 'Y') && kind != kCopyChange && kind != kSubChange;
    if (IsDeviceName(target)) {
        kind = kCopyDevice;
        target.push_back(':');  // with its colon the word names the device, never a file of that name
    } else {
        MakeFullPath(target);
        if (target.empty() || target.back() != '\\') target.push_back('\\');
        if (kind == kCopyAppend) target.pop_back();
    }
    run.diskFigures = OptionIs(Opt::DISKSPACE, 'Y') && kind != kCopyDevice;
    run.drive = target.empty() ? 0 : (target[0] & ~0x20) - 64;
    if (kind != kCopyDevice) run.folder = kind == kCopyAppend ? target.substr(0, target.rfind('\\') + 1) : target;
    bool noEas = false;
    int result = 0;
    ListedTargets listed;
    RunWrites writes;

    for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
        result = 0;
        std::string source, t;
        if (kind == kCopyAppend) t = target;
        run.FrameIfPending();
        const int e = static_cast<int>(fileList.order[p]);
        if (!IsMarkedFile(e)) continue;
        if (run.StopAsked()) break;
        run.BeforeFile(Size(e));
        if ((kind == kCopyDate || kind == kSubDate) && WriteDate(e) < sinceDate) continue;
        EntryFullPath(source, e);

        if (kind == kCopyChange || kind == kSubChange) {
            const std::string question = source + (kind == kCopyChange ? " (change filename)" : " (change fullpath name)");
            if (!Prompt(t, question, 75, false) || t.empty()) break;
            if (RefuseWildCards(t)) return result;
            if (kind == kCopyChange) {
                if (t.find_first_of("\\:/") != std::string::npos) {
                    AskContinue("You must specify a filename only");
                    break;
                }
                t = source.substr(0, source.rfind('\\') + 1) + t;
            } else {
                StripQuotes(t);
                UpperDriveLetter(t);
                AbsolutePathText(t);
            }
        } else {
            ShowProgressMessage(source + " (marked file)");
            FillCells(' ', 77, Attr(Role::INPUT), Pos(2, 2));
        }

        TargetName name;
        if (FileKind(kind)) {
            if (kind == kCopyNoEas) noEas = true;
            std::string entryName;
            EntryName(entryName, e);
            name = FileTargetName(target, source, entryName);
            t = name.path;
        } else if (kind == kCopyDevice) {
            t = target;
        } else if (SubcopyKind(kind)) {
            name = SubcopyTargetName(target, source);
            t = name.path;
        }
        if (kind != kCopyAppend && host::NamesEqualNoCase(t, source)) continue;
        // A target the same-file check found missing is not looked up again before it is written.
        bool targetMissing = false;
        if (kind != kCopyDevice && RefuseSameFile(source, t, &targetMissing)) continue;
        if (kind != kCopyDevice && kind != kCopyAppend && RefuseDeviceTarget(t)) continue;
        bool existed = !targetMissing && GetAttrib(t) != -1;
        // A file this run wrote is never replaced by a later one of the run.
        const bool writing = kind != kCopyAppend && kind != kCopyDevice;
        bool caseTwin = false, avoided = false;
        if (existed && writing && writes.WroteFileAt(t)) {
            const int avoid = AvoidWrittenFile(t, name, source, writes);
            if (avoid < 0) {
                result = 1;
                continue;
            }
            avoided = true;
            caseTwin = avoid == 1;
            existed = !caseTwin && GetAttrib(t) != -1;
        }
        // A shortened name taken by another file gives way to a numbered one before anything is
        // judged: Update, Exist and Missing look at the file this one will really be written to.
        if (name.kind == kLongToShort && name.pending && existed) {
            const int numbered = NumberShortName(t, name.longName, &writes);
            fsState.lastRc = 0;
            if (numbered == 2) {
                ShowMessage(t);
                AskContinue("No free numbered short name");
                continue;
            }
            if (numbered == 1) {
                existed = GetAttrib(t) != -1;
                targetMissing = !existed;
            }
        }
        bool replace = true;
        if (FilteredOut(kind, t, e, replace, caseTwin)) continue;

        const int sourceAttributes = kind == kSubBackup ? GetAttrib(source) : -1;

        if (kind == kCopyAppend && CheckAppendTarget(t) != 0) return result;
        // The source stays open for the copy itself, which reads it through this handle.
        host::HostFile in;
        if (host::DosOpen(source, host::OpenMode::Read, in) != 0 || IsDevice(in, source)) result = -2;
        fsState.lastRc = 0;
        if (kind != kCopyAppend && result == 0) {
            host::HostFile out;
            // The folder of a target that was renamed or twinned is there: nothing to make or open.
            int opened = targetMissing || avoided ? kOpenReady : OpenTarget(t, askCreate, name.longSource, out);
            if (opened == OpenAgain) {
                const int choice = ReadOnlyChoice(0, t, menuPosition, menu_lists::kTargetReadOnly,
                                                  " - Target exists and is READONLY!!");
                if (choice == 1) {
                    result = 1;
                } else if (choice == -1) {
                    result = -1;
                } else {
                    opened = OpenTarget(t, askCreate, name.longSource, out);
                    // Forced past a link: the copy replaces the link itself, and the file it points
                    // to keeps its protection.
                    host::FileStatus3 info;
                    if (opened == OpenAgain && host::DosQueryPathInfo(t, info) == 0 && info.symlink) opened = kOpenReady;
                    result = opened == OpenAgain ? 1 : opened == OpenFailed ? -2 : 0;
                }
            } else if (opened == OpenFailed) {
                result = -2;
            }
            if (result == 0 && out.IsOpen() && IsDevice(out, t)) result = -2;
        }

        if (result == 0 && kind != kCopyDevice) {
            // A sparse file's copy keeps its holes: it needs room for its data only.
            const int space = CheckSpace(run.freeSpace, std::min(Size(e), AllocSize(e)), t, existed);
            if (space != 3) {
                if (space == 0 || space == 1) run.Redraw();
                if (space == 0) {
                    --p;
                    run.framePending = true;
                    result = 1;
                } else {
                    result = space == 1 ? 1 : -1;
                }
            }
        }
        host::CopyDetails details;
        details.source = &in;
        details.targetJustLookedUp = targetMissing && kind != kCopyAppend;
        details.caseTwin = caseTwin;
        if (result == 0) {
            const int r = CopyOneFile(source, t, kind == kCopyAppend, true, noEas, replace && !caseTwin, &details);
            if (r == 1) {
                --p;
                run.framePending = true;
            }
            result = r;
        }
        if (result == 0) {
            CompleteCopiedFile(e, t, name, writing, details.attributesKnown ? static_cast<int>(details.attributes) : -1);
            if (existed && kind != kCopyDevice) listed.Refresh(t);
            if (writing) writes.Wrote(t);
            ++run.processed;
            if (kind == kSubBackup && sourceAttributes != -1) {
                const uint32_t a = static_cast<uint32_t>(sourceAttributes) & ~host::FILE_ARCHIVED;
                // The list follows the disk: a bit that could not be cleared stays shown.
                if (PutAttrib(source, a) == 0) fileList.attributes[e] = a;
                fsState.lastRc = 0;
            }
        } else if (result == -1) {
            break;
        }
    }
    run.Finish("-----  Copy operation is complete  -----", argumentGiven);
    return result;
}
