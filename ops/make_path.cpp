/*
 * Walks a target path from its root down and makes the directories that are missing. MakePath cuts
 * the path into growing prefixes and hands them in turn to MakeDir, whose answer decides between
 * going on, starting the walk again and giving up. Retries and questions about a failed create
 * happen inside MakeDir; MakePath passes on only the outcome.
 */
#include "ops/make_path.h"

#include <vector>

#include "console/messages.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "ops/long_names.h"

namespace {

constexpr uint64_t kMinFreeForDir = 2048;

bool IsDirectory(const std::string& path) {
    host::FileStatus3 info;
    return host::DosQueryPathInfo(path, info) == 0 && (info.attrFile & host::FILE_DIRECTORY);
}

// Codes that say something about the name or the directory rather than the medium.
bool OrdinaryMkdirCode(int rc) {
    return rc == host::ERROR_ACCESS_DENIED || rc == host::ERROR_FILE_EXISTS || rc == host::ERROR_FILE_NOT_FOUND ||
           rc == host::ERROR_PATH_NOT_FOUND || rc == host::ERROR_INVALID_NAME ||
           rc == host::ERROR_FILENAME_EXCED_RANGE || rc == host::ERROR_DISK_FULL;
}

// Where the directory components of a path begin: after "D:\" or after "\\SERVER\SHARE\".
size_t FirstComponent(const std::string& path) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // In "\\S\SH\D\F" the two searches stop at 3 and 6, so components begin at 7. A share
        // without a closing backslash has none.
        size_t pos = 2;
        for (int k = 0; k < 2 && pos != std::string::npos; ++k) pos = path.find('\\', pos + 1);
        return pos == std::string::npos ? path.size() : pos + 1;
    }
    const size_t first = path.find('\\');
    return first == std::string::npos ? path.size() : first + 1;
}

// The directories of a path (every component followed by a backslash), as prefixes ending before it.
std::vector<size_t> DirectoryEnds(const std::string& path) {
    std::vector<size_t> ends;
    // "D:\A\B\F" gives 4 and 6, the prefixes "D:\A" and "D:\A\B"; F has no backslash after it and
    // is left out.
    for (size_t pos = path.find('\\', FirstComponent(path)); pos != std::string::npos; pos = path.find('\\', pos + 1))
        ends.push_back(pos);
    return ends;
}

}  // namespace

int MakeDir(const std::string& dir) {
    const int rc = host::DosCreateDir(dir);
    if (rc == 0) return 1;
    // Creating a directory that exists fails too, so this test must come before the code is
    // judged.
    if (IsDirectory(dir)) return 1;
    if (!OrdinaryMkdirCode(rc)) {
        fsState.lastRc = rc;
        SetCritDriveOf(dir);
        const int answer = CritError();
        if (answer > 0) return 0;
        // Other answers fall through to the free-space check.
        if (answer == -1) return -1;
    }
    uint64_t freeBytes = 0;
    if (dir.size() >= 2 && dir[1] == ':') {
        if (FolderFree(dir, freeBytes) != 0) {
            fsState.lastRc = 0;
            return -1;
        }
        if (freeBytes < kMinFreeForDir) return AskEscape("Disk is full, free some space or change volumes") ? -1 : 0;
    }
    if (IsDirectory(dir)) return 1;
    AskContinue("Error Creating Directory");
    return -1;
}

int MakePath(const std::string& path, std::string_view longPath) {
    const bool named = !longPath.empty();
    const std::string longText(longPath);
    // A repeated walk starts at the root, since the disk may have changed; directories already
    // there simply pass.
    for (;;) {
        const std::vector<size_t> ends = DirectoryEnds(path);
        const std::vector<size_t> longEnds = named ? DirectoryEnds(longText) : std::vector<size_t>{};
        bool again = false;
        for (size_t i = 0; i < ends.size(); ++i) {
            const std::string dir = path.substr(0, ends[i]);
            const int made = MakeDir(dir);
            if (made < 0) return 0;
            if (made == 0) {
                again = true;
                break;
            }
            // The i-th directory from the end of the target stands for the same one of the source.
            const size_t fromEnd = ends.size() - i;
            // Target "D:\X\A\F" with source "C:\A\F": X is second from the end, beyond the
            // source's one directory, and gets no name; A is first from the end and gets "A".
            if (named && fromEnd <= longEnds.size()) {
                const std::string source = longText.substr(0, longEnds[longEnds.size() - fromEnd]);
                SetLongName(dir, BaseName(source));
                fsState.lastRc = 0;
            }
        }
        if (!again) return 1;
    }
}

int AskCreatePath(const std::string& path, int& askCreate, std::string_view longPath) {
    if (askCreate) {
        std::string answer;
        Prompt(answer, "Path for " + path + " does not exist.  Create y/n/g? ", kPromptYesNo, true);
        if (answer == "N") return 0;
        if (answer == "G") askCreate = 0;
    }
    return MakePath(path, longPath);
}
