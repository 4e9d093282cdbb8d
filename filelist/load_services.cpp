/*
 * Wraps the host's file calls so that a media error becomes a decision: retry, skip or give up.
 * ReportLoadError gets that answer from the sink or from CritError, and the searches and
 * DriveCurrentDir loop on it for as long as it is 1. A retried call that then gets through resets
 * the repeat count in fsState. The remaining functions answer questions about drives and paths,
 * change the current directory and turn search records into entry data.
 */
#include "filelist/load_services.h"

#include <cstdio>

#include "filelist/loader.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "fs/resolve_path.h"

LoadErrorSink loadErrorSink;

namespace {

// Codes that mean "nothing there" rather than a fault of the medium.
bool IsNotFound(int rc) {
    return rc == host::ERROR_NO_MORE_FILES || rc == host::ERROR_FILE_NOT_FOUND ||
           rc == host::ERROR_PATH_NOT_FOUND;
}

// Called only once a retry is ruled out, so anything other than -2 ends the load step.
FindResult FromRetryAnswer(int answer) { return answer == -2 ? FindResult::Skip : FindResult::GiveUp; }

// A retried service answered: the silent repeats of code 2 count again from zero, so a later,
// unrelated not-found is retried too instead of skipped at once.
void RetrySucceeded() { fsState.notFoundRepeats = 0; }

}  // namespace

int ReportLoadError(int rc, std::string_view path) {
    if (loadErrorSink.report) return loadErrorSink.report(rc, path);
    // CritError takes no arguments, so the code and the drive must be in place before it is
    // called.
    fsState.lastRc = rc;
    SetCritDriveOf(path);
    const int answer = CritError();
    // Code 2 is retried silently; CritError counts the repeats and answers skip when it persists.
    if (answer == 2) return 1;
    // CritError's 0 becomes -2, the skip answer; 1 (retry) and negative answers pass unchanged.
    return answer == 0 ? -2 : answer;
}

FindResult DirSearch::First(std::string_view pattern, host::FileFindBuf3& rec, uint32_t mask) {
    // Lets one object be used for several searches without leaking the previous handle. The
    // pattern is kept because Next needs a path to report its errors with.
    Close();
    pattern_.assign(pattern);
    for (bool retried = false;; retried = true) {
        hdir_ = host::HDIR_CREATE;
        const int rc = host::DosFindFirst(pattern, hdir_, mask, rec);
        // Not found counts as an answer too: the medium responded, so the retry is over.
        if (retried && (rc == 0 || IsNotFound(rc))) RetrySucceeded();
        if (rc == 0) {
            open_ = true;
            return FindResult::Found;
        }
        if (IsNotFound(rc)) return FindResult::NoMore;
        if (rc == host::ERROR_FILENAME_EXCED_RANGE) {
            // The host's path is longer than the DOS text: too deep to name, not a media error.
            if (loadHooks.pathRefused) loadHooks.pathRefused(pattern, "Path too long");
            return FindResult::Skip;
        }
        const int answer = ReportLoadError(rc, pattern);
        if (answer != 1) return FromRetryAnswer(answer);
    }
}

FindResult DirSearch::Next(host::FileFindBuf3& rec) {
    if (!open_) return FindResult::NoMore;
    for (bool retried = false;; retried = true) {
        const int rc = host::DosFindNext(hdir_, rec);
        if (retried && (rc == 0 || rc == host::ERROR_NO_MORE_FILES)) RetrySucceeded();
        if (rc == 0) return FindResult::Found;
        if (rc == host::ERROR_NO_MORE_FILES) {
            Close();
            return FindResult::NoMore;
        }
        const int answer = ReportLoadError(rc, pattern_);
        if (answer != 1) {
            // Skip and give up both end the search, so a further Next answers NoMore.
            Close();
            return FromRetryAnswer(answer);
        }
    }
}

void DirSearch::Close() {
    if (open_) host::DosFindClose(hdir_);
    open_ = false;
    hdir_ = host::HDIR_CREATE;
}

bool DirPatternExists(std::string_view pattern) {
    host::FileFindBuf3 rec;
    return FindFirstDirs(pattern, rec) == 1;
}

const char* UnresolvedReason(std::string_view path) {
    const bool driveNamed = path.size() >= 2 && path[1] == ':';
    // A path that names no drive passes as known, so a network path gets "Path not Found".
    const bool driveKnown = !driveNamed || host::HostDrive(path[0]) != nullptr;
    return driveKnown ? "Path not Found" : "Invalid Drive";
}

bool PathExists(std::string_view path) {
    host::FileStatus3 info;
    return host::DosQueryPathInfo(path, info) == 0;
}

char CurrentDriveLetter() {
    int drive = 0;
    uint32_t map = 0;
    // Drives are numbered from 1, so 3 gives 'C'; a number outside 1 to 26 has no letter.
    if (host::DosQueryCurrentDisk(drive, map) != 0 || drive < 1 || drive > 26) return 0;
    return static_cast<char>('A' + drive - 1);
}

bool DriveCurrentDir(char letter, std::string& full) {
    std::string dir;
    for (bool retried = false;; retried = true) {
        // The letter must be upper case: 'C' - 'A' + 1 is drive 3. full is written only after
        // success, so giving up leaves it untouched.
        const int rc = host::DosQueryCurrentDir(letter - 'A' + 1, dir);
        if (rc == 0) {
            if (retried) RetrySucceeded();
            break;
        }
        const std::string name = std::string(1, letter) + ":";
        if (ReportLoadError(rc, name) != 1) return false;
    }
    full.assign(1, letter);
    full += ":\\";
    full += dir;
    return true;
}

int ResolveFullPath(std::string& p, bool network) { return ResolvePath(p, network); }

int ChangeToChdirPath() {
    std::string p = loadState.chdirPath;
    // A network path has no drive to switch to; this counts as success and the current directory
    // stays.
    if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') return 1;
    for (;;) {
        SetDrive(p);
        const int answer = CritError();
        if (answer < 0) return 0;
        // Only 1 tries the drive again; 0 and 2 go on to the directory change.
        if (answer != 1) break;
    }
    ChangeDir(p);  // a pattern names files: its directory becomes current
    return 1;
}

EntryData EntryFromRecord(const host::FileFindBuf3& r) { return EntryFromStatus(r, r.achName); }

EntryData EntryFromStatus(const host::FileStatus3& r, std::string_view name) {
    EntryData e;
    e.createDate = r.fdateCreation;
    e.createTime = r.ftimeCreation;
    e.accessDate = r.fdateLastAccess;
    e.accessTime = r.ftimeLastAccess;
    e.writeDate = r.fdateLastWrite;
    e.writeTime = r.ftimeLastWrite;
    e.size = r.cbFile;
    e.allocSize = r.cbFileAlloc;
    e.attributes = r.attrFile;
    // Only a view is kept, so the record or string behind name must outlive the result.
    e.name = name;
    return e;
}
