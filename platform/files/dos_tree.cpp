// Tree deletion relative to open directory handles, and single entries opened without following
// their last component.
#include "platform/files/dos_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/files/dos_internal.h"

namespace host {

using namespace detail;

namespace {

constexpr int kDirOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Closes a descriptor when it leaves scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Which mount a name (or, with an empty name, the open descriptor itself) leads to, and whether it
// is a mount point. The mount id tells a bind mount of the same file system apart; a kernel without
// it gives the device instead. false when it cannot be read.
bool MountOf(int fd, const char* name, uint64_t& id, bool& mountRoot) {
    struct statx sx;
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    if (statx(fd, name, flags, STATX_TYPE | STATX_MNT_ID, &sx) != 0) return false;
    id = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : (uint64_t{1} << 63) | DevOf(sx);
    mountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return true;
}

struct Listed {
    std::string name;
    bool dir = false;
};

// The names in an open directory, "." and ".." left out; directories flagged (by the entry type,
// or by a stat that does not follow links where the file system gives no type). false when the
// directory cannot be read.
bool ListDir(int dirFd, std::vector<Listed>& out) {
    int dupFd = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (dupFd < 0) return false;
    DIR* d = fdopendir(dupFd);
    if (!d) {
        close(dupFd);
        return false;
    }
    rewinddir(d);
    errno = 0;
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        Listed l{std::string(n), e->d_type == DT_DIR};
        if (e->d_type == DT_UNKNOWN) {
            struct stat sb;
            l.dir = fstatat(dirFd, e->d_name, &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(sb.st_mode);
        }
        out.push_back(std::move(l));
    }
    const bool ok = errno == 0;
    closedir(d);
    return ok;
}

std::string JoinDos(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '\\') out += '\\';
    out += name;
    return out;
}

enum WalkResult { kAllGone = 0, kSomeLeft = 1, kStopped = -1 };

// Deletes everything inside the open directory dirFd.
int DeleteContentsAt(int dirFd, const std::string& dosDir, TreeVisitor& visitor, bool readOnlyDrive) {
    uint64_t here = 0;
    bool hereRoot = false;
    std::vector<Listed> entries;
    if (!MountOf(dirFd, "", here, hereRoot) || !ListDir(dirFd, entries)) return kSomeLeft;
    bool allGone = true;
    std::vector<const Listed*> files;
    for (const Listed& l : entries) {
        if (!l.dir) {
            files.push_back(&l);
            continue;
        }
        // Opened without following: a directory swapped for a link since the listing fails here
        // and is removed below as what it now is.
        const int childFd = openat(dirFd, l.name.c_str(), kDirOpenFlags);
        if (childFd < 0) {
            if (errno == ELOOP || errno == ENOTDIR) files.push_back(&l);
            else allGone = false;
            continue;
        }
        int r;
        {
            Fd child(childFd);
            // Checked on the open directory, so a mount made after the listing is seen too.
            uint64_t mount = 0;
            bool mountRoot = false;
            if (!MountOf(childFd, "", mount, mountRoot) || mount != here || mountRoot) {
                visitor.MountLeft(JoinDos(dosDir, l.name));
                allGone = false;
                continue;
            }
            r = DeleteContentsAt(childFd, JoinDos(dosDir, l.name), visitor, readOnlyDrive);
        }
        if (r == kStopped) return kStopped;
        if (r != kAllGone) {
            allGone = false;
            continue;
        }
        if (FaultCheck(HostService::DeleteDir)) {
            allGone = false;
        } else if (unlinkat(dirFd, l.name.c_str(), AT_REMOVEDIR) != 0) {
            // It may have become a link or a file meanwhile: then it goes as one.
            if (errno == ENOTDIR) files.push_back(&l);
            else allGone = false;
        }
    }
    for (const Listed* l : files) {
        TreeEntry entry;
        entry.Set(dirFd, false, l->name, JoinDos(dosDir, l->name), readOnlyDrive);
        if (entry.MountId() != here || entry.MountRoot()) {
            // A file mounted over this name belongs to another file system.
            visitor.MountLeft(entry.DosPath());
            allGone = false;
            continue;
        }
        const int r = visitor.File(entry);
        if (r == -1) return kStopped;
        if (r != 0) allGone = false;
    }
    return allGone ? kAllGone : kSomeLeft;
}

}  // namespace

// ---- TreeEntry ------------------------------------------------------------------------------------

TreeEntry::~TreeEntry() { Release(); }

TreeEntry::TreeEntry(TreeEntry&& other) noexcept { *this = std::move(other); }

TreeEntry& TreeEntry::operator=(TreeEntry&& other) noexcept {
    if (this != &other) {
        Release();
        dirFd_ = std::exchange(other.dirFd_, -1);
        ownsDir_ = std::exchange(other.ownsDir_, false);
        name_ = std::move(other.name_);
        dosPath_ = std::move(other.dosPath_);
        readOnlyDrive_ = other.readOnlyDrive_;
        link_ = other.link_;
        regular_ = other.regular_;
        mode_ = other.mode_;
        size_ = other.size_;
        mountId_ = other.mountId_;
        mountRoot_ = other.mountRoot_;
    }
    return *this;
}

void TreeEntry::Release() {
    if (ownsDir_ && dirFd_ >= 0) close(dirFd_);
    dirFd_ = -1;
    ownsDir_ = false;
}

void TreeEntry::Set(int dirFd, bool ownsDir, std::string name, std::string dosPath, bool readOnlyDrive) {
    Release();
    dirFd_ = dirFd;
    ownsDir_ = ownsDir;
    name_ = std::move(name);
    dosPath_ = std::move(dosPath);
    readOnlyDrive_ = readOnlyDrive;
    struct stat sb;
    if (fstatat(dirFd_, name_.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0) {
        link_ = S_ISLNK(sb.st_mode);
        regular_ = S_ISREG(sb.st_mode);
        mode_ = sb.st_mode;
        size_ = regular_ ? static_cast<uint64_t>(sb.st_size) : 0;
    } else {
        link_ = regular_ = false;
        mode_ = 0;
        size_ = 0;
    }
    if (!MountOf(dirFd_, name_.c_str(), mountId_, mountRoot_)) {
        mountId_ = 0;
        mountRoot_ = false;
    }
}

int TreeEntry::OpenForOverwrite(HostFile& file) {
    file.Close();
    if (int rc = FaultCheck(HostService::Open)) return rc;
    if (dirFd_ < 0) return ERROR_INVALID_HANDLE;
    if (readOnlyDrive_) return ERROR_WRITE_PROTECT;
    if (!regular_) return ERROR_ACCESS_DENIED;
    // A file mounted over the name is another file system's data, and it could not be removed after.
    if (mountRoot_) return ERROR_ACCESS_DENIED;
    const int flags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = openat(dirFd_, name_.c_str(), flags);
    if (fd < 0 && errno == EACCES && !(mode_ & S_IWUSR)) {
        // The read-only attribute: give the owner write back, as clearing the attribute does. The
        // change goes through a handle opened without following, so a link put here since the
        // entry was looked at is refused rather than followed, and the file opened for writing is
        // the one whose mode changed.
        const int ro = openat(dirFd_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (ro < 0) {
            fd = -1;
        } else {
            struct stat sb;
            if (fstat(ro, &sb) == 0 && S_ISREG(sb.st_mode) && fchmod(ro, (sb.st_mode & 07777) | S_IWUSR) == 0) {
                char proc[64];
                std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", ro);
                fd = open(proc, flags & ~O_NOFOLLOW);
            } else {
                errno = EACCES;
            }
            const int err = errno;
            close(ro);
            errno = err;
        }
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) return ERROR_ACCESS_DENIED;
        return RcFromErrno(err);
    }
    struct stat sb;
    uint64_t mount = 0;
    bool mountRoot = false;
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) || !MountOf(fd, "", mount, mountRoot) || mount != mountId_) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.Adopt(fd, UINT64_MAX);
    return NO_ERROR;
}

int TreeEntry::Remove() {
    if (int rc = FaultCheck(HostService::Delete)) return rc;
    if (dirFd_ < 0) return ERROR_INVALID_HANDLE;
    if (readOnlyDrive_) return ERROR_WRITE_PROTECT;
    if (unlinkat(dirFd_, name_.c_str(), 0) == 0) return NO_ERROR;
    const int err = errno;
    // A directory put in its place meanwhile is not this entry: it stays.
    if (err == EISDIR) return ERROR_ACCESS_DENIED;
    return RcFromErrno(err);
}

// ---- the services ------------------------------------------------------------------------------------

int DosOpenEntry(std::string_view path, TreeEntry& entry) {
    Resolved r;
    if (int rc = Resolve(path, r)) return rc;
    if (!r.lastExists) return ERROR_FILE_NOT_FOUND;
    if (r.isRoot()) return ERROR_ACCESS_DENIED;
    const int dirFd = open(r.parentHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return RcFromErrno(errno, ErrnoUse::Path);
    entry.Set(dirFd, true, r.comps.back(), r.Dos(), CheckWritable(r) != 0);
    return NO_ERROR;
}

int DosDeleteTree(std::string_view dir, TreeVisitor& visitor, bool keepTop) {
    Resolved r;
    if (int rc = Resolve(dir, r)) return rc;
    if (!r.lastExists) return ERROR_PATH_NOT_FOUND;
    if (r.isRoot()) return ERROR_ACCESS_DENIED;
    if (int rc = CheckWritable(r)) return rc;
    const int parentFd = open(r.parentHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return RcFromErrno(errno, ErrnoUse::Path);
    Fd parent(parentFd);
    const std::string& name = r.comps.back();
    struct stat sb;
    if (fstatat(parentFd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) return RcFromErrno(errno, ErrnoUse::Path);
    if (S_ISLNK(sb.st_mode)) {
        if (keepTop) return NO_ERROR;  // nothing of its own below it
        if (int rc = FaultCheck(HostService::DeleteDir)) return rc;
        return unlinkat(parentFd, name.c_str(), 0) == 0 ? NO_ERROR : RcFromErrno(errno);
    }
    if (!S_ISDIR(sb.st_mode)) return ERROR_ACCESS_DENIED;
    const int topFd = openat(parentFd, name.c_str(), kDirOpenFlags);
    if (topFd < 0) return RcFromErrno(errno, ErrnoUse::Path);
    int result;
    {
        Fd top(topFd);
        result = DeleteContentsAt(topFd, r.Dos(), visitor, false);
    }
    if (result == kStopped) return ERROR_OPERATION_ABORTED;
    if (result == kSomeLeft) return ERROR_DIR_NOT_EMPTY;
    if (keepTop) return NO_ERROR;
    if (FaultCheck(HostService::DeleteDir) || unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0)
        return ERROR_DIR_NOT_EMPTY;
    return NO_ERROR;
}

}  // namespace host
