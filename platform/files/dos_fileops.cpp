// Names and directories: DosMove, DosDelete, DosCreateDir, DosDeleteDir.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/dos_internal.h"
#include "platform/fault_env.h"

namespace host {
namespace detail {
int CopyHostFileNew(const std::string& from, const std::string& to, bool failEas);
}  // namespace detail

using namespace detail;

namespace {

bool SameVolume(const Resolved& a, const Resolved& b) {
    if (a.driveIndex != b.driveIndex) return false;
    return a.driveIndex >= 0 || a.hostRoot == b.hostRoot;
}

// rename that never replaces; file systems without the no-replace flag get a check first.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat sb;
    if (lstat(to.c_str(), &sb) == 0) return EEXIST;
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

// A case twin: the target's typed last name differs only in case from the stored name it found.
bool TypedTwin(const Resolved& dst) { return dst.lastExists && !dst.isRoot() && dst.comps.back() != dst.typedLast; }

int Move(std::string_view from, std::string_view to, bool caseTwin) {
    if (int rc = FaultCheck(HostService::Move)) return rc;
    Resolved src, dst;
    if (int rc = Resolve(from, src)) return rc;
    if (!src.lastExists) return ERROR_FILE_NOT_FOUND;
    if (src.isRoot()) return ERROR_ACCESS_DENIED;
    if (int rc = Resolve(to, dst)) return rc;
    if (!SameVolume(src, dst)) return ERROR_NOT_SAME_DEVICE;
    if (int rc = CheckWritable(src)) return rc;
    if (dst.isRoot()) return ERROR_ACCESS_DENIED;

    std::string name = dst.typedLast;
    if (dst.lastExists && !(caseTwin && TypedTwin(dst))) {
        struct stat a, b;
        if (lstat(src.host.c_str(), &a) != 0 || lstat(dst.host.c_str(), &b) != 0) return ERROR_ACCESS_DENIED;
        const bool sameFolderAndName =
            src.parentHost == dst.parentHost && NamesEqualNoCase(src.comps.back(), dst.comps.back());
        bool sameEntry = sameFolderAndName && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        // A volume that ignores case (exFAT through FUSE) finds the file under the new spelling and may
        // number that lookup as another file; its listing shows whether the spelling is really stored.
        const bool foldingVolume = sameFolderAndName && !sameEntry && src.comps.back() != dst.comps.back() &&
                                   !FolderListsExactly(dst.parentHost, dst.comps.back());
        if (!sameEntry && !foldingVolume) return ERROR_ACCESS_DENIED;  // never replaces another file
        if (name == src.comps.back()) return NO_ERROR;
        // A change of case only. On a volume that ignores case the new spelling is the file itself, which
        // a rename that never replaces would refuse.
        if (foldingVolume) {
            std::string target = JoinHost(dst.parentHost, name);
            if (target.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;
            if (rename(src.host.c_str(), target.c_str()) == 0) return NO_ERROR;
            return RcFromErrno(errno, ErrnoUse::Name);
        }
    }
    if (int rc = CheckNewName(dst, name)) return rc;
    std::string target = JoinHost(dst.parentHost, name);
    if (target.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;
    CallPlaceHook(target, false);
    int err = RenameNoReplace(src.host, target);
    if (err == 0) return NO_ERROR;
    if (err == EXDEV) {
        // One drive spanning two host file systems: a file is copied and the original removed.
        struct stat sb;
        if (lstat(src.host.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return ERROR_NOT_SAME_DEVICE;
        if (int rc = CopyHostFileNew(src.host, target, false)) return rc;
        // The original goes only once its copy and the copy's name are on the medium.
        if (int rc = FlushFileSystemOf(dst.parentHost)) {
            unlink(target.c_str());
            return rc;
        }
        if (unlink(src.host.c_str()) != 0) {
            int e = errno;
            unlink(target.c_str());
            return RcFromErrno(e);
        }
        return NO_ERROR;
    }
    if (err == EEXIST || err == ENOTEMPTY || err == EINVAL || err == EISDIR || err == ENOTDIR) return ERROR_ACCESS_DENIED;
    return RcFromErrno(err, ErrnoUse::Name);
}

}  // namespace

int DosMove(std::string_view from, std::string_view to) { return Move(from, to, false); }

int DosMoveCaseTwin(std::string_view from, std::string_view to) { return Move(from, to, true); }

int DosMoveReplacing(std::string_view from, std::string_view to) {
    Resolved dst;
    if (int rc = Resolve(to, dst)) return rc;
    if (!dst.lastExists) return DosMove(from, to);
    if (int rc = FaultCheck(HostService::Move)) return rc;
    Resolved src;
    if (int rc = Resolve(from, src)) return rc;
    if (!src.lastExists) return ERROR_FILE_NOT_FOUND;
    if (!SameVolume(src, dst)) return ERROR_NOT_SAME_DEVICE;
    if (int rc = CheckWritable(src)) return rc;
    if (int rc = CheckWritable(dst)) return rc;
    struct stat a, b;
    if (lstat(src.host.c_str(), &a) != 0 || lstat(dst.host.c_str(), &b) != 0) return ERROR_ACCESS_DENIED;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) return DosMove(from, to);  // itself, or a case change
    if (!S_ISREG(a.st_mode) || !S_ISREG(b.st_mode) || !(b.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
    if (rename(src.host.c_str(), dst.host.c_str()) == 0) return NO_ERROR;
    if (errno == EXDEV) return ERROR_NOT_SAME_DEVICE;
    return RcFromErrno(errno, ErrnoUse::Name);
}

int DosDelete(std::string_view path) {
    if (int rc = FaultCheck(HostService::Delete)) return rc;
    StepPause();
    Resolved r;
    if (int rc = Resolve(path, r)) return rc;
    if (!r.lastExists) return ERROR_FILE_NOT_FOUND;
    if (r.isRoot()) return ERROR_ACCESS_DENIED;
    if (int rc = CheckWritable(r)) return rc;
    struct stat sb;
    if (lstat(r.host.c_str(), &sb) != 0) return RcFromErrno(errno);
    if (S_ISDIR(sb.st_mode)) return ERROR_ACCESS_DENIED;
    // The read-only attribute protects a file from deletion; the host would let its owner (and root)
    // delete it.
    if (!S_ISLNK(sb.st_mode) && !(sb.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
    if (unlink(r.host.c_str()) != 0) return RcFromErrno(errno);
    return NO_ERROR;
}

int DosCreateDir(std::string_view path) {
    if (int rc = FaultCheck(HostService::CreateDir)) return rc;
    Resolved r;
    if (int rc = Resolve(path, r)) return rc;
    if (r.isRoot() || r.lastExists) return ERROR_ACCESS_DENIED;
    std::string name = r.typedLast;
    if (int rc = CheckNewName(r, name)) return rc;
    std::string target = JoinHost(r.parentHost, name);
    if (target.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;
    if (mkdir(target.c_str(), 0777) != 0) {
        if (errno == EEXIST) return ERROR_ACCESS_DENIED;
        return RcFromErrno(errno, ErrnoUse::Path);
    }
    return NO_ERROR;
}

int DosDeleteDir(std::string_view path) {
    if (int rc = FaultCheck(HostService::DeleteDir)) return rc;
    Resolved r;
    if (int rc = Resolve(path, r)) return rc;
    if (!r.lastExists) return ERROR_PATH_NOT_FOUND;
    if (r.isRoot()) return ERROR_ACCESS_DENIED;
    if (int rc = CheckWritable(r)) return rc;
    struct stat sb;
    if (lstat(r.host.c_str(), &sb) != 0) return RcFromErrno(errno, ErrnoUse::Path);
    // A link to a directory goes, never what it points to.
    if (S_ISLNK(sb.st_mode)) return unlink(r.host.c_str()) == 0 ? NO_ERROR : RcFromErrno(errno);
    if (!S_ISDIR(sb.st_mode)) return ERROR_PATH_NOT_FOUND;
    if (r.driveIndex >= 0) {
        std::string dir;
        for (size_t i = 0; i < r.comps.size(); ++i) {
            if (i) dir += '\\';
            dir += r.comps[i];
        }
        if (State().curDirs[r.driveIndex] == dir) return ERROR_CURRENT_DIRECTORY;
    }
    if (rmdir(r.host.c_str()) != 0) {
        if (errno == ENOTEMPTY || errno == EEXIST || errno == EBUSY) return ERROR_ACCESS_DENIED;
        return RcFromErrno(errno, ErrnoUse::Path);
    }
    return NO_ERROR;
}

}  // namespace host
