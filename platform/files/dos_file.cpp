// Open files: DosOpen and the HostFile handle, DosQueryFileInfo, DosQueryHType.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/dos_internal.h"

namespace host {

using namespace detail;

namespace {

// The handle type of a file mode: 0 disk file, 1 character device, 2 pipe.
uint32_t HandleType(mode_t mode) {
    // Directories count as disk files and block devices as character devices; whatever is left,
    // sockets as well as FIFOs, answers as a pipe.
    if (S_ISREG(mode) || S_ISDIR(mode)) return 0;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return 1;
    return 2;
}

}  // namespace

// The result of Close is lost here, so a caller who must know of a failed close or a failed child
// calls Close itself first.
HostFile::~HostFile() { Close(); }

// The source must give up both descriptor and child: two owners would close the same number twice
// and wait twice for one process. State().lastReadOpen needs no change, as it goes by the
// descriptor number, which stays the same.
HostFile::HostFile(HostFile&& other) noexcept
    : fd_(other.fd_), maxEnd_(other.maxEnd_), child_(other.child_), type_(other.type_) {
    other.fd_ = -1;
    other.child_ = -1;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
    // Without this test, assigning a handle to itself would close the very descriptor it is about
    // to keep.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        maxEnd_ = other.maxEnd_;
        child_ = other.child_;
        type_ = other.type_;
        other.fd_ = -1;
        other.child_ = -1;
    }
    return *this;
}

// Takes ownership of fd, and of child when it is above 0, after closing what the handle held. A
// maxEnd of UINT64_MAX means no size limit, and a type of -1 means not known yet.
void HostFile::Adopt(int fd, uint64_t maxEnd, int child, int type) {
    Close();
    fd_ = fd;
    maxEnd_ = maxEnd;
    child_ = child;
    type_ = type;
}

// Closing a closed handle is no error, so this may be called repeatedly and again by the
// destructor.
int HostFile::Close() {
    if (fd_ < 0) return NO_ERROR;
    // The kernel may give this number to the next file opened; a remembered status left behind
    // would then pass for that file's.
    if (State().lastReadOpen.fd == fd_) State().lastReadOpen.fd = -1;
    int rc = close(fd_) == 0 ? NO_ERROR : RcFromErrno(errno);
    fd_ = -1;
    type_ = -1;
    if (child_ > 0) {
        int status = 0;
        // The wait comes after close(fd_): a child reading from the other end sees the end of its
        // input only then, and waiting first could block for good.
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {}
        // An error of close itself takes precedence; a child that was killed or left with a
        // nonzero status counts only when the close went well.
        if (rc == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) rc = ERROR_GEN_FAILURE;
        child_ = -1;
    }
    return rc;
}

// May deliver fewer bytes than asked for. NO_ERROR with got at 0 means either the end of the file
// or that nothing is waiting, and the caller cannot tell which.
int HostFile::Read(void* data, size_t n, size_t& got) {
    got = 0;
    if (fd_ < 0) return ERROR_INVALID_HANDLE;
    if (int rc = FaultCheck(HostService::Read)) return rc;
    while (true) {
        ssize_t r = read(fd_, data, n);
        if (r >= 0) {
            got = static_cast<size_t>(r);
            return NO_ERROR;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return NO_ERROR;  // nothing waiting on a pipe or device: no data, no wait
        return RcFromErrno(errno);
    }
}

// On an error, written still tells how many bytes went out before it.
int HostFile::Write(const void* data, size_t n, size_t& written) {
    written = 0;
    if (fd_ < 0) return ERROR_INVALID_HANDLE;
    if (int rc = FaultCheck(HostService::Write)) return rc;
    bool full = false;
    if (maxEnd_ != UINT64_MAX) {
        int flags = fcntl(fd_, F_GETFL);
        // With O_APPEND the kernel writes at the end wherever the offset stands, so the room has
        // to be measured from there.
        off_t pos = (flags >= 0 && (flags & O_APPEND)) ? lseek(fd_, 0, SEEK_END) : lseek(fd_, 0, SEEK_CUR);
        uint64_t at = pos < 0 ? 0 : static_cast<uint64_t>(pos);
        uint64_t room = maxEnd_ > at ? maxEnd_ - at : 0;
        // With maxEnd_ 4608 and the position at 4000 there is room for 608 bytes: a request for
        // 1000 writes 608 and then answers ERROR_DISK_FULL, with written at 608.
        if (n > room) {
            n = static_cast<size_t>(room);
            full = true;
        }
    }
    auto* p = static_cast<const char*>(data);
    // A reader that went away (a printer command that failed) must not end the program with SIGPIPE.
    sigset_t pipeSet, oldSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    int rc = NO_ERROR;
    while (written < n) {
        ssize_t w = write(fd_, p + written, n - written);
        if (w < 0) {
            if (errno == EINTR) continue;
            rc = errno == EPIPE ? ERROR_GEN_FAILURE : RcFromErrno(errno);
            if (errno == EPIPE) {
                struct timespec zero{0, 0};
                // The blocked SIGPIPE is still pending for this thread; it is taken off here
                // without waiting, since restoring the old mask would otherwise deliver it.
                sigtimedwait(&pipeSet, nullptr, &zero);
            }
            break;
        }
        written += static_cast<size_t>(w);
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
    if (rc) return rc;
    return full ? ERROR_DISK_FULL : NO_ERROR;
}

int HostFile::Seek(int64_t offset, int whence, uint64_t& newPos) {
    if (fd_ < 0) return ERROR_INVALID_HANDLE;
    // 0 counts from the start and 1 from the current position; every other value counts from the
    // end.
    int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
    off_t r = lseek(fd_, static_cast<off_t>(offset), w);
    if (r < 0) return errno == ESPIPE ? ERROR_INVALID_PARAMETER : RcFromErrno(errno);
    newPos = static_cast<uint64_t>(r);
    return NO_ERROR;
}

int HostFile::Sync() {
    if (fd_ < 0) return ERROR_INVALID_HANDLE;
    // EINVAL means the descriptor is of a kind that cannot be synchronised, which counts as
    // success.
    return fsync(fd_) == 0 || errno == EINVAL ? NO_ERROR : RcFromErrno(errno);
}

int HostFile::Truncate(uint64_t length) {
    if (fd_ < 0) return ERROR_INVALID_HANDLE;
    while (ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        if (errno == EINTR) continue;
        return RcFromErrno(errno);
    }
    return NO_ERROR;
}

// Unlike Sync, this uses fdatasync, which may leave out metadata not needed to read the data back,
// and it answers to faults injected for the Write service.
int HostFile::SyncData() {
    if (fd_ < 0) return ERROR_INVALID_HANDLE;
    if (int rc = FaultCheck(HostService::Write)) return rc;
    while (fdatasync(fd_) != 0) {
        if (errno == EINTR) continue;
        return errno == EINVAL ? NO_ERROR : RcFromErrno(errno);
    }
    return NO_ERROR;
}

int DosOpen(std::string_view path, OpenMode mode, HostFile& file) {
    // Closed before anything can fail, so after an error the caller holds a closed handle, never
    // the earlier file.
    file.Close();
    if (int rc = FaultCheck(HostService::Open)) return rc;
    // A name read under its stored spelling (every file of a loaded list) is opened straight away:
    // one walk of the path instead of a lookup and then an open, with the answers the full way gives
    // for what it finds. A name that cannot be opened so takes the full way.
    if (mode == OpenMode::Read) {
        std::string exact;
        if (ExactHostPath(path, exact)) {
            // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a
            // terminal from becoming the controlling one.
            const int fd = open(exact.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            struct stat sb;
            if (fd >= 0 && fstat(fd, &sb) == 0) {
                if (S_ISDIR(sb.st_mode)) {
                    close(fd);
                    return ERROR_ACCESS_DENIED;
                }
                // O_NONBLOCK stays: a regular file reads alike with it, and a call is saved per file.
                file.Adopt(fd, UINT64_MAX, -1, static_cast<int>(HandleType(sb.st_mode)));
                State().lastReadOpen = {fd, sb};
                return NO_ERROR;
            }
            if (fd >= 0) close(fd);
        }
    }
    bool writes = mode != OpenMode::Read;
    if (IsDevicePath(path)) return OpenDevice(path, writes, file);
    Resolved r;
    if (int rc = Resolve(path, r)) return rc;
    // A bare device name yields to an existing file of that name, which is why this comes after
    // the lookup, while the form with a colon was settled before it.
    if (!r.lastExists && IsDeviceName(r.typedLast)) return OpenDevice(r.typedLast, writes, file);
    std::string host = r.host;
    if (!r.lastExists) {
        if (mode == OpenMode::Read || mode == OpenMode::ReadWrite) return ERROR_FILE_NOT_FOUND;
        std::string name = r.typedLast;
        if (name.empty()) return ERROR_ACCESS_DENIED;
        // CheckNewName may change name to upper case, so the host path is built from name
        // afterwards and not taken from r.host.
        if (int rc = CheckNewName(r, name)) return rc;
        host = JoinHost(r.parentHost, name);
    } else if (writes) {
        // Write protection is tested first, so CreateNew on an existing file of a protected drive
        // reports the protection and not ERROR_FILE_EXISTS.
        if (int rc = CheckWritable(r)) return rc;
        if (mode == OpenMode::CreateNew) return ERROR_FILE_EXISTS;
    }
    if (host.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;
    struct stat sb;
    if (r.lastExists && FollowStat(r, sb) == 0) {
        if (S_ISDIR(sb.st_mode)) return ERROR_ACCESS_DENIED;
        // The read-only attribute refuses writing also to a user whom the host would let through.
        if (writes && S_ISREG(sb.st_mode) && !(sb.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
    }

    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    // O_EXCL catches a file that appears between the lookup and this open; the EEXIST is answered
    // as ERROR_FILE_EXISTS below.
    case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    }
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) {
        int err = errno;
        if (err == EEXIST) return ERROR_FILE_EXISTS;
        if (err == EISDIR) return ERROR_ACCESS_DENIED;
        if (err == ENXIO) return ERROR_NOT_READY;  // a FIFO without a reader, opened for writing
        return RcFromErrno(err, ErrnoUse::File);
    }
    // Only the status flags among flags count here (O_APPEND stays as opened).
    const bool typeKnown = fstat(fd, &sb) == 0;
    // Pipes and devices keep O_NONBLOCK, on which the EAGAIN answer in Read depends.
    if (typeKnown && S_ISREG(sb.st_mode)) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    uint64_t maxEnd = UINT64_MAX;
    if (writes && r.drive && r.drive->sizeLimit) {
        uint64_t used = TreeUsage(r.hostRoot);
        uint64_t own = S_ISREG(sb.st_mode) ? RoundUp512(static_cast<uint64_t>(sb.st_size)) : 0;
        uint64_t others = used > own ? used - own : 0;
        uint64_t limit = r.drive->sizeLimit;
        // The file may grow into what the others leave, in whole 512-byte units. With a limit of
        // 10000, 6144 used and an own size of 700 (rounded to 1024), the others take 5120; the
        // remaining 4880 give a maxEnd of 4608.
        maxEnd = limit > others ? (limit - others) / 512 * 512 : 0;
    }
    file.Adopt(fd, maxEnd, -1, typeKnown ? static_cast<int>(HandleType(sb.st_mode)) : -1);
    return NO_ERROR;
}

int DosQueryFileInfo(const HostFile& file, FileStatus3& info) {
    if (int rc = FaultCheck(HostService::QueryFileInfo)) return rc;
    if (!file.IsOpen()) return ERROR_INVALID_HANDLE;
    struct statx sx;
    // AT_EMPTY_PATH asks about the descriptor itself; statx is used because fstat gives no birth
    // time.
    if (statx(file.Fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return RcFromErrno(errno);
    StatInfo si;
    si.mode = sx.stx_mode;
    si.size = sx.stx_size;
    si.blocks = sx.stx_blocks;
    si.atime = sx.stx_atime.tv_sec;
    si.mtime = sx.stx_mtime.tv_sec;
    // The returned mask tells whether the file system supplied a birth time; -1 marks it as
    // unknown.
    si.btime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : -1;
    uint32_t stored = 0;
    bool valid = ReadStoredAttribFd(file.Fd(), stored);
    FillStatus(si, {}, valid, stored, info);
    return NO_ERROR;
}

int DosQueryHType(const HostFile& file, uint32_t& type, uint32_t& devAttr) {
    if (int rc = FaultCheck(HostService::QueryHType)) return rc;
    devAttr = 0;
    if (!file.IsOpen()) return ERROR_INVALID_HANDLE;
    // The type noted at opening saves a system call; only a handle whose type is still -1 is asked
    // again.
    if (file.KnownType() >= 0) {
        type = static_cast<uint32_t>(file.KnownType());
        return NO_ERROR;
    }
    struct stat sb;
    if (fstat(file.Fd(), &sb) != 0) return RcFromErrno(errno);
    type = HandleType(sb.st_mode);
    return NO_ERROR;
}

// A longer file is cut at maxBytes without an error, and after a failed read contents keeps what
// came before it.
int HostReadFile(std::string_view path, std::string& contents, size_t maxBytes) {
    contents.clear();
    HostFile f;
    if (int rc = DosOpen(path, OpenMode::Read, f)) return rc;
    char buf[65536];
    while (contents.size() < maxBytes) {
        size_t got = 0;
        // With maxBytes at 100000 the first pass asks for 65536 bytes and, if that was filled, the
        // second for 34464.
        size_t want = std::min(sizeof buf, maxBytes - contents.size());
        if (int rc = f.Read(buf, want, got)) return rc;
        if (got == 0) break;
        contents.append(buf, got);
    }
    return NO_ERROR;
}

int HostWriteFile(std::string_view path, std::string_view contents) {
    HostFile f;
    if (int rc = DosOpen(path, OpenMode::CreateTruncate, f)) return rc;
    size_t written = 0;
    if (int rc = f.Write(contents.data(), contents.size(), written)) return rc;
    // Closed explicitly so that an error showing only at the close, or a failed child, reaches the
    // caller.
    return f.Close();
}

}  // namespace host
