// DosCopy: data, user extended attributes and last-write time; a replaced target is written beside
// the old one first and renamed over it only when the copy is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/dos_internal.h"

namespace host {
namespace detail {

namespace {

// Copies from the current offset of in to its end; the caller keeps and closes both descriptors.
// Both methods move the same file offsets, so the fallback carries on exactly where the kernel
// copy stopped.
int CopyData(int in, int out) {
    bool kernelCopy = true;
    while (kernelCopy) {
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0) return NO_ERROR;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        // EBADF is also what copy_file_range answers for a target opened with O_APPEND, so the
        // append in DosCopy depends on this fallback.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF ||
            errno == EPERM) {
            kernelCopy = false;  // not offered here: fall back to reading and writing
            break;
        }
        return RcFromErrno(errno);
    }
    constexpr size_t kBuf = 1 << 20;
    std::unique_ptr<char[]> buf(new char[kBuf]);
    while (true) {
        ssize_t n = read(in, buf.get(), kBuf);
        if (n == 0) return NO_ERROR;
        if (n < 0) {
            if (errno == EINTR) continue;
            return RcFromErrno(errno);
        }
        // write may take fewer bytes than offered, so the rest of the block is offered again until
        // all n are out.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf.get() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return RcFromErrno(errno);
            }
            done += w;
        }
    }
}

// The user extended attributes (the stored DOS attributes among them) and the last-write time.
int CopyExtras(int in, int out, bool failEas) {
    // A size of 0 only asks for the length of the name list. The 256 spare bytes leave room for
    // names added before the second call; if that call fails, n is negative and the loop does not
    // run.
    ssize_t n = flistxattr(in, nullptr, 0);
    if (n > 0) {
        std::string names(static_cast<size_t>(n) + 256, '\0');
        n = flistxattr(in, names.data(), names.size());
        std::string value;
        for (ssize_t i = 0; i < n;) {
            std::string name(names.data() + i);
            // The names stand one after another, each ended by a zero byte, hence the extra 1.
            i += static_cast<ssize_t>(name.size()) + 1;
            if (name.compare(0, 5, "user.") != 0) continue;
            ssize_t v = fgetxattr(in, name.c_str(), nullptr, 0);
            if (v < 0) continue;
            value.resize(static_cast<size_t>(v));
            v = fgetxattr(in, name.c_str(), value.data(), value.size());
            if (v < 0) continue;
            // Only a failure to store counts, and only with failEas; without it the copy succeeds
            // and the attribute is left out.
            if (fsetxattr(out, name.c_str(), value.data(), static_cast<size_t>(v), 0) != 0 && failEas)
                return errno == ENOTSUP ? ERROR_EAS_NOT_SUPPORTED : RcFromErrno(errno);
        }
    }
    struct stat sb;
    if (fstat(in, &sb) == 0) {
        // The access time of the target is left alone. This must follow the last write of data,
        // since each write sets the last-write time anew.
        struct timespec ts[2];
        ts[0].tv_nsec = UTIME_OMIT;
        ts[1] = sb.st_mtim;
        futimens(out, ts);
    }
    return NO_ERROR;
}

// A fresh name beside target for the temporary copy.
int OpenTemporary(const std::string& dir, unsigned mode, std::string& tmp) {
    // The process number keeps running programs apart and the counter keeps calls apart. A
    // leftover of the same name makes O_EXCL fail with EEXIST, and the next number is tried; any
    // other error is returned at once as a negative descriptor.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, ".velta-copy-%d-%u", static_cast<int>(getpid()), ++counter);
        tmp = JoinHost(dir, name);
        int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

// Creates the target and fills it, data before attributes and time. O_EXCL refuses a name that
// came into being after the caller's check, which is answered as ERROR_ACCESS_DENIED. Any later
// failure, a refused attribute under failEas included, removes the new file.
int CopyHostFileNew(const std::string& from, const std::string& to, bool failEas) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return RcFromErrno(errno);
    struct stat sb;
    fstat(in, &sb);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, sb.st_mode & 0777);
    if (out < 0) {
        // close may change errno, so it is saved first.
        int err = errno;
        close(in);
        return err == EEXIST ? ERROR_ACCESS_DENIED : RcFromErrno(err);
    }
    int rc = CopyData(in, out);
    if (rc == 0) rc = CopyExtras(in, out, failEas);
    close(in);
    // close can report a write error that came late; it counts only when no earlier error is held.
    if (close(out) != 0 && rc == 0) rc = RcFromErrno(errno);
    if (rc != 0) unlink(to.c_str());  // never leave half a file under the new name
    return rc;
}

}  // namespace detail

using namespace detail;

// Checks everything that can refuse the copy, then takes one of five ways: to a device, to a new
// file, appended, through a temporary, or over the target in place. The order of the checks
// matters, because the later branches rely on a regular source and a writable target that is a
// different file.
int DosCopy(std::string_view from, std::string_view to, uint32_t options) {
    if (int rc = FaultCheck(HostService::Copy)) return rc;
    Resolved src;
    if (int rc = Resolve(from, src)) return rc;
    if (!src.lastExists) return ERROR_FILE_NOT_FOUND;
    struct stat ss;
    if (stat(src.host.c_str(), &ss) != 0) return RcFromErrno(errno);
    if (!S_ISREG(ss.st_mode)) return ERROR_ACCESS_DENIED;

    Resolved dst;
    if (int rc = Resolve(to, dst)) return rc;
    // An existing file with a device's name is treated as a file; the device is meant only when
    // there is no such entry.
    if (!dst.lastExists && IsDeviceName(dst.typedLast)) {
        HostFile dev;
        if (int rc = OpenDevice(dst.typedLast, true, dev)) return rc;
        int in = open(src.host.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return RcFromErrno(errno);
        char buf[65536];
        int rc = NO_ERROR;
        while (rc == 0) {
            ssize_t n = read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0) rc = RcFromErrno(errno);
                break;
            }
            size_t written = 0;
            rc = dev.Write(buf, static_cast<size_t>(n), written);
        }
        close(in);
        // The device is closed even after an error, and the first error is the one answered.
        int closeRc = dev.Close();
        return rc ? rc : closeRc;
    }
    if (int rc = CheckWritable(dst)) return rc;
    if (dst.isRoot()) return ERROR_ACCESS_DENIED;
    bool failEas = options & DCPY_FAILEAS;
    bool append = options & DCPY_APPEND;
    std::string target = dst.host;
    struct stat ts {};
    bool exists = dst.lastExists && stat(target.c_str(), &ts) == 0;
    if (dst.lastExists && !exists) return ERROR_ACCESS_DENIED;  // a broken link or similar in the way
    if (exists) {
        if (S_ISDIR(ts.st_mode) || !(options & (DCPY_EXISTING | DCPY_APPEND))) return ERROR_ACCESS_DENIED;
        // The same device and inode mean one file under two names. Truncating it would empty the
        // source, and appending would read back its own output.
        if (ts.st_dev == ss.st_dev && ts.st_ino == ss.st_ino) return ERROR_ACCESS_DENIED;
        // This is tested here because rename needs write permission on the directory only and
        // would replace a read-only file without complaint.
        if (S_ISREG(ts.st_mode) && !(ts.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
    } else {
        std::string name = dst.typedLast;
        if (int rc = CheckNewName(dst, name)) return rc;
        target = JoinHost(dst.parentHost, name);
    }
    if (target.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;

    // The emulated capacity is checked before anything is written.
    uint64_t srcSize = static_cast<uint64_t>(ss.st_size);
    uint64_t oldSize = exists && S_ISREG(ts.st_mode) ? static_cast<uint64_t>(ts.st_size) : 0;
    uint64_t roomForTemp = UINT64_MAX;
    // A sizeLimit of 0 means no emulated capacity, and roomForTemp then stays unlimited.
    if (dst.drive && dst.drive->sizeLimit) {
        uint64_t used = TreeUsage(dst.hostRoot);
        uint64_t limit = dst.drive->sizeLimit;
        uint64_t freeNow = used < limit ? limit - used : 0;
        // Space is counted in units of 512. With 1000 bytes in the target and 20 in the source, an
        // append needs 1024 - 1024 = 0 more, while a replacement needs 512 and gives 1024 back.
        uint64_t need = append ? RoundUp512(oldSize + srcSize) - RoundUp512(oldSize) : RoundUp512(srcSize);
        uint64_t freed = append ? 0 : RoundUp512(oldSize);
        if (need > freeNow + freed) return ERROR_DISK_FULL;
        // The space of the old target is not counted in, since that file still exists while the
        // temporary is written.
        roomForTemp = freeNow;
    }

    // Append to a target that does not exist ends here too, as a plain new copy.
    if (!exists) return CopyHostFileNew(src.host, target, failEas);

    if (append) {
        int in = open(src.host.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return RcFromErrno(errno);
        // O_NONBLOCK keeps the open from waiting when the target is a pipe nobody reads. Only data
        // is added below; the target keeps its own attributes.
        int out = open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
        if (out < 0) {
            int err = errno;
            close(in);
            return RcFromErrno(err);
        }
        int rc = CopyData(in, out);
        close(in);
        if (close(out) != 0 && rc == 0) rc = RcFromErrno(errno);
        return rc;
    }

    // Replace: through a temporary beside the target when the volume has room for both.
    struct statvfs vs;
    // Both the emulated and the real volume must have room, the real one with 65536 bytes to
    // spare: a source of 1000000 bytes asks for 1065536 free.
    bool room = RoundUp512(srcSize) <= roomForTemp && statvfs(dst.parentHost.c_str(), &vs) == 0 &&
                static_cast<uint64_t>(vs.f_bavail) * vs.f_frsize >= srcSize + 65536;
    int in = open(src.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return RcFromErrno(errno);
    // Renaming over a device node or pipe would put a regular file in its place, so those are
    // written directly.
    if (room && S_ISREG(ts.st_mode)) {
        std::string tmp;
        int out = OpenTemporary(dst.parentHost, ts.st_mode & 0777, tmp);
        // Without a temporary, in is still open at its start and serves the rewriting in place
        // below.
        if (out >= 0) {
            // The umask has cut the mode given at creation; this sets the old target's mode in
            // full.
            fchmod(out, ts.st_mode & 07777);
            int rc = CopyData(in, out);
            if (rc == 0) rc = CopyExtras(in, out, failEas);
            close(in);
            if (close(out) != 0 && rc == 0) rc = RcFromErrno(errno);
            // The temporary is in the same directory, so the rename replaces the target in one
            // step. It comes after the close, so a late write error still leaves the old file
            // standing.
            if (rc == 0 && rename(tmp.c_str(), target.c_str()) != 0) rc = RcFromErrno(errno);
            if (rc != 0) unlink(tmp.c_str());
            return rc;
        }
    }
    // No room for a second copy: the target is rewritten in place.
    int out = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (out < 0) {
        int err = errno;
        close(in);
        return RcFromErrno(err);
    }
    // The target is truncated and not replaced, so it keeps its mode and its other hard links.
    int rc = CopyData(in, out);
    if (rc == 0) rc = CopyExtras(in, out, failEas);
    close(in);
    if (close(out) != 0 && rc == 0) rc = RcFromErrno(errno);
    return rc;
}

}  // namespace host
