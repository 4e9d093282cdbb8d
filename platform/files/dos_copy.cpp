// DosCopy: data, user extended attributes and last-write time. Nothing is ever written under the
// target's name until the copy is complete: a new target is written as an unnamed (or hidden
// temporary) file beside it and linked into place at the end; a replaced target is written beside
// the old one and renamed over it once its data are on the medium. A failed, stopped or killed copy,
// or a power cut, leaves the old target as it was, except where the caller allowed a rewrite in place
// for want of room.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "platform/files/dos_internal.h"
#include "platform/fault_env.h"

namespace host {
namespace detail {

namespace {

// The bytes a file takes on its volume: less than its length where it has holes.
uint64_t AllocatedBytes(const struct stat& sb) { return static_cast<uint64_t>(sb.st_blocks) * 512; }
bool IsSparse(const struct stat& sb) { return AllocatedBytes(sb) < static_cast<uint64_t>(sb.st_size); }

constexpr int kNoExtents = -1;  // CopyExtents: the source's extents cannot be asked for here

// Copies the data extents of in below expect to the same offsets of out, a fresh empty file, and
// gives out its length, so that the holes of a sparse source stay holes. copied receives the length
// covered: expect, or less where the source turned out shorter. Answers kNoExtents, with nothing
// written, where the source's extents cannot be asked for.
using Progress = bool (*)(uint64_t, uint64_t);
int CopyExtents(int in, int out, uint64_t expect, uint64_t& copied, Progress progress) {
    copied = 0;
    const size_t step = progress ? size_t{16} << 20 : size_t{1} << 30;
    bool kernelCopy = true;
    std::unique_ptr<char[]> buf;
    constexpr size_t kBuf = 1 << 20;
    uint64_t pos = 0;
    while (pos < expect) {
        const off_t data = lseek(in, static_cast<off_t>(pos), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // only a hole up to the end
            if (pos == 0 && (errno == EINVAL || errno == EOPNOTSUPP)) return kNoExtents;
            return RcFromErrno(errno);
        }
        if (static_cast<uint64_t>(data) >= expect) break;
        const off_t hole = lseek(in, data, SEEK_HOLE);
        if (hole < 0) return RcFromErrno(errno);
        const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(hole), expect);
        pos = static_cast<uint64_t>(data);
        while (pos < end) {
            if (int rc = FaultCheck(HostService::Write)) return rc;
            const size_t want = static_cast<size_t>(std::min<uint64_t>(end - pos, kernelCopy ? step : kBuf));
            ssize_t n;
            if (kernelCopy) {
                loff_t inPos = static_cast<loff_t>(pos), outPos = static_cast<loff_t>(pos);
                n = copy_file_range(in, &inPos, out, &outPos, want, 0);
                if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                              errno == EBADF || errno == EPERM)) {
                    kernelCopy = false;  // not offered here: read and write instead
                    continue;
                }
            } else {
                if (!buf) buf.reset(new char[kBuf]);
                n = pread(in, buf.get(), want, static_cast<off_t>(pos));
                for (ssize_t done = 0; n > 0 && done < n;) {
                    ssize_t w = pwrite(out, buf.get() + done, static_cast<size_t>(n - done),
                                       static_cast<off_t>(pos) + done);
                    if (w < 0 && errno == EINTR) continue;
                    if (w < 0) return RcFromErrno(errno);
                    done += w;
                }
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return RcFromErrno(errno);
            if (n == 0) {  // the source shrank meanwhile
                expect = pos;
                break;
            }
            pos += static_cast<uint64_t>(n);
            if (progress && !progress(pos, expect)) return ERROR_OPERATION_ABORTED;
        }
    }
    // A source that shrank is not padded out: the length check after the copy refuses it.
    const off_t endNow = lseek(in, 0, SEEK_END);
    copied = endNow >= 0 ? std::min<uint64_t>(expect, static_cast<uint64_t>(endNow)) : pos;
    // A source of holes alone had no step in the loop: this last one may still stop it.
    if (progress && !progress(copied, expect)) return ERROR_OPERATION_ABORTED;
    if (ftruncate(out, static_cast<off_t>(copied)) != 0) return RcFromErrno(errno);
    return NO_ERROR;
}

// Copies in, from its start, to out: expect bytes (the size the source had when it was opened), or
// up to its end where it turned out shorter. copied receives the bytes moved. The source's own file
// position is not used, so a handle the caller opened serves as well as one opened here. progress
// (when given) hears the bytes copied after every step; its false stops the copy (with
// ERROR_OPERATION_ABORTED) unless it may not stop.
// hooks false leaves out the test hooks (faults, pauses), which belong to the main thread.
int CopyBytes(int in, int out, uint64_t expect, uint64_t& copied, Progress progress = nullptr, bool mayStop = true,
              bool hooks = true) {
    copied = 0;
    loff_t inPos = 0;
    bool kernelCopy = true;
    // Steps small enough for a display to move, where there is one.
    const size_t step = progress ? size_t{16} << 20 : size_t{1} << 30;
    // A file that grows meanwhile is caught by the size check after the copy: no need to ask for
    // the end once the expected bytes are there.
    while (kernelCopy && (copied < expect || expect == 0)) {
        if (hooks) {
            if (int rc = FaultCheck(HostService::Write)) return rc;
            StepPause();
        }
        ssize_t n = copy_file_range(in, &inPos, out, nullptr, step, 0);
        if (n == 0) return NO_ERROR;
        if (n > 0) {
            copied += static_cast<uint64_t>(n);
            if (progress && !progress(copied, expect) && mayStop) return ERROR_OPERATION_ABORTED;
            continue;
        }
        if (errno == EINTR) continue;
        if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                            errno == EBADF || errno == EPERM)) {
            kernelCopy = false;  // not offered here: fall back to reading and writing
            break;
        }
        return RcFromErrno(errno);
    }
    if (kernelCopy) return NO_ERROR;
    constexpr size_t kBuf = 1 << 20;
    std::unique_ptr<char[]> buf(new char[kBuf]);
    while (copied < expect || expect == 0) {
        const size_t want = expect == 0 ? kBuf : static_cast<size_t>(std::min<uint64_t>(kBuf, expect - copied));
        ssize_t n = pread(in, buf.get(), want, static_cast<off_t>(copied));
        if (n == 0) return NO_ERROR;
        if (n < 0) {
            if (errno == EINTR) continue;
            return RcFromErrno(errno);
        }
        if (hooks) {
            if (int rc = FaultCheck(HostService::Write)) return rc;
            StepPause();
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf.get() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return RcFromErrno(errno);
            }
            done += w;
        }
        copied += static_cast<uint64_t>(n);
        if (progress && !progress(copied, expect) && mayStop) return ERROR_OPERATION_ABORTED;
    }
    return NO_ERROR;
}

// The user extended attributes (the stored DOS attributes among them) and the last-write time
// (from sourceNow, the source's status after its data were copied). noEas is set when the source
// had no extended attributes at all.
int CopyExtras(int in, int out, bool failEas, const struct stat& sourceNow, bool& noEas, bool hooks = true) {
    if (int rc = hooks ? FaultCheck(HostService::GetEA) : 0) return rc;
    ssize_t n = flistxattr(in, nullptr, 0);
    noEas = n == 0;
    if (n > 0) {
        std::string names(static_cast<size_t>(n) + 256, '\0');
        n = flistxattr(in, names.data(), names.size());
        // A list that grew past the room left meanwhile is as much a failure as any other.
        if (n < 0) return RcFromErrno(errno);
        std::string value;
        for (ssize_t i = 0; i < n;) {
            std::string name(names.data() + i);
            i += static_cast<ssize_t>(name.size()) + 1;
            if (name.compare(0, 5, "user.") != 0) continue;
            ssize_t v = fgetxattr(in, name.c_str(), nullptr, 0);
            if (v >= 0) {
                value.resize(static_cast<size_t>(v));
                v = fgetxattr(in, name.c_str(), value.data(), value.size());
            }
            if (v < 0 && errno == ENODATA) continue;  // removed since it was listed
            if (v < 0) return RcFromErrno(errno);
            if (fsetxattr(out, name.c_str(), value.data(), static_cast<size_t>(v), 0) != 0 && failEas)
                return errno == ENOTSUP ? ERROR_EAS_NOT_SUPPORTED : RcFromErrno(errno);
        }
    }
    struct timespec ts[2];
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1] = sourceNow.st_mtim;
    if (futimens(out, ts) != 0) return RcFromErrno(errno);
    return NO_ERROR;
}

// Makes a fresh hidden name in dir for a temporary copy: make answers 0 when it made the name it
// was given, else its errno. Answers 0 with the name in tmp (left alone otherwise: a name that was
// not made here is never ours to remove), EEXIST when every name tried was taken, or make's errno.
template <class Make>
int MakeTemporaryName(const std::string& dir, const char* tag, std::string& tmp, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, ".velta-copy-%d-%s%u", static_cast<int>(getpid()), tag,
                      ++State().temporaryNames);
        std::string candidate = JoinHost(dir, name);
        const int err = make(candidate);
        if (err == 0) tmp = std::move(candidate);
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// A fresh hidden file beside the target for a temporary copy: its descriptor, or -1 with errno.
int OpenTemporary(const std::string& dir, unsigned mode, std::string& tmp) {
    int fd = -1;
    const int err = MakeTemporaryName(dir, "", tmp, [&fd, mode](const std::string& name) {
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        return fd >= 0 ? 0 : errno;
    });
    if (err != 0) errno = err;
    return fd;
}

}  // namespace

int RenameUnnamedOver(int fd, const std::string& target) {
    // rename needs a name to move: the file gets a hidden one beside the target first.
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    const size_t slash = target.rfind('/');
    const std::string dir = slash == 0 ? "/" : target.substr(0, slash);
    std::string tmp;
    const int err = MakeTemporaryName(dir, "l", tmp, [&proc](const std::string& name) {
        return linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    });
    if (err == EEXIST) return ERROR_ACCESS_DENIED;
    if (err != 0) return RcFromErrno(err);
    if (rename(tmp.c_str(), target.c_str()) == 0) return NO_ERROR;
    const int renameErr = errno;
    unlink(tmp.c_str());
    return RcFromErrno(renameErr);
}

namespace {

// Where the copy is written until it is complete: an unnamed file in dir when the file system offers
// one (nothing to clean up even when the program is killed), else a hidden temporary name.
struct Staging {
    int fd = -1;
    std::string tmp;  // empty for an unnamed file

    int Open(const std::string& dir, unsigned mode) {
        fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            tmp.clear();
            return NO_ERROR;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return RcFromErrno(errno);
        fd = OpenTemporary(dir, mode, tmp);
        return fd >= 0 ? NO_ERROR : RcFromErrno(errno);
    }
    // Gives the complete copy the name target: replace false never replaces an existing name
    // (ERROR_ACCESS_DENIED); replace true renames over it in one step.
    int Publish(const std::string& target, bool replace) {
        if (tmp.empty()) {
            if (!replace) {
                // Linking the open file itself saves the walk through /proc where it is allowed.
                bool& emptyPathRefused = State().emptyPathLinkRefused;
                if (!emptyPathRefused) {
                    if (linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return NO_ERROR;
                    if (errno == EEXIST) return ERROR_ACCESS_DENIED;
                    if (errno != ENOENT && errno != EPERM && errno != EINVAL) return RcFromErrno(errno);
                }
                char proc[64];
                std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
                if (linkat(AT_FDCWD, proc, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    emptyPathRefused = true;
                    return NO_ERROR;
                }
                return errno == EEXIST ? ERROR_ACCESS_DENIED : RcFromErrno(errno);
            }
            return RenameUnnamedOver(fd, target);
        }
        if (replace) return rename(tmp.c_str(), target.c_str()) == 0 ? NO_ERROR : RcFromErrno(errno);
        if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return NO_ERROR;
        if (errno == EEXIST) return ERROR_ACCESS_DENIED;
        if (errno != EINVAL && errno != ENOSYS) return RcFromErrno(errno);
        // No no-replace rename here: a hard link refuses an existing name just as well.
        if (link(tmp.c_str(), target.c_str()) == 0) {
            unlink(tmp.c_str());
            return NO_ERROR;
        }
        if (errno == EEXIST) return ERROR_ACCESS_DENIED;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return RcFromErrno(errno);
        // No hard links either (FAT and exFAT, also through FUSE): a look first, then a plain
        // rename, as DosMove does there.
        struct stat sb;
        if (lstat(target.c_str(), &sb) == 0) return ERROR_ACCESS_DENIED;
        if (errno != ENOENT) return RcFromErrno(errno);
        return rename(tmp.c_str(), target.c_str()) == 0 ? NO_ERROR : RcFromErrno(errno);
    }
    // What closing the file would report (write errors the file system kept back), asked before it
    // is named: a duplicate is closed and the file stays open for the link that names it. dev is the
    // file's device: a local file system keeps nothing back, and is not asked.
    int Flush(uint64_t dev) {
        if (!CloseReportsErrors(fd, dev)) return NO_ERROR;
        const int dupFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (dupFd < 0) return RcFromErrno(errno);
        return close(dupFd) == 0 ? NO_ERROR : RcFromErrno(errno);
    }
    // Closes the file; a temporary name that was not published is removed.
    int Close(bool keepName) {
        int rc = NO_ERROR;
        if (fd >= 0 && close(fd) != 0) rc = RcFromErrno(errno);
        fd = -1;
        if (!keepName && !tmp.empty()) unlink(tmp.c_str());
        return rc;
    }
    ~Staging() { Close(false); }
};

// The source must not change while it is copied: what was copied must be what it held at the start
// and still holds at the end (else the copy is refused as "in use"). A rewrite that keeps the size
// still moves the modification or the change time.
int CheckSourceSteady(int in, const struct stat& atStart, uint64_t copied, struct stat& now) {
    if (fstat(in, &now) != 0) return RcFromErrno(errno);
    const uint64_t size = static_cast<uint64_t>(atStart.st_size);
    const auto same = [](const struct timespec& a, const struct timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    if (copied != size || static_cast<uint64_t>(now.st_size) != size || !same(now.st_mtim, atStart.st_mtim) ||
        !same(now.st_ctim, atStart.st_ctim))
        return ERROR_SHARING_VIOLATION;
    return NO_ERROR;
}

// Gives a new staged file the permission bits mode, which the mask or a default ACL may have taken
// away: set again only then. Answers whether it has them; dev receives the file's device, where its
// status could be taken.
bool GiveStagedMode(int fd, unsigned mode, uint64_t& dev) {
    struct stat made;
    const bool madeKnown = fstat(fd, &made) == 0;
    if (madeKnown) dev = static_cast<uint64_t>(made.st_dev);
    return (madeKnown && (made.st_mode & 07777) == (mode & 07777)) || fchmod(fd, mode & 07777) == 0;
}

// The attribute word of a file with this mode and name and no stored record.
uint32_t AttributesWithoutRecord(unsigned mode, const std::string& hostPath) {
    StatInfo si;
    si.mode = S_IFREG | mode;
    FileStatus3 info;
    FillStatus(si, std::string_view(hostPath).substr(hostPath.rfind('/') + 1), false, 0, info);
    return info.attrFile;
}

// Copies in into a staged file beside target and publishes it; a copy made ahead (when given) is
// published instead, and in is not read. details (when given) learns the target's attributes where
// they follow from what was written.
int CopyStaged(int in, const struct stat& ss, const std::string& dir, const std::string& target, unsigned mode,
               bool replace, bool failEas, bool dataOnly, CopyDetails* details = nullptr,
               const AheadCopy* ahead = nullptr) {
    Staging st;
    bool modeSet = false;
    bool noEas = true;
    uint64_t dev = UINT64_MAX;
    auto* progress = details ? details->progress : nullptr;
    const uint64_t size = static_cast<uint64_t>(ss.st_size);
    int rc = NO_ERROR;
    if (ahead) {
        st.fd = ahead->staged;
        modeSet = ahead->modeSet;
        noEas = ahead->noEas;
        dev = ahead->dev;
        if (progress && !progress(size, size)) rc = ERROR_OPERATION_ABORTED;
    } else {
        if ((rc = st.Open(dir, mode & 0777)) != 0) return rc;
        modeSet = GiveStagedMode(st.fd, mode, dev);
        uint64_t copied = 0;
        struct stat now;
        // Only a source with holes is copied by its extents: the staged file is new and empty, so its
        // holes read as zeros just like the source's.
        rc = kNoExtents;
        if (IsSparse(ss)) rc = CopyExtents(in, st.fd, size, copied, progress);
        if (rc == kNoExtents) rc = CopyBytes(in, st.fd, size, copied, progress);
        if (rc == 0) rc = CheckSourceSteady(in, ss, copied, now);
        if (rc == 0 && !dataOnly) rc = CopyExtras(in, st.fd, failEas, now, noEas);
    }
    // The old file goes with the rename: the new data must be on the medium first, or a power cut
    // could leave the name holding an empty or partial file. A new name gives nothing up. An unnamed
    // copy may wait for one flush with others instead of its own.
    const bool mayDefer = replace && details && details->mayDefer && st.tmp.empty();
    if (rc == 0 && replace && !mayDefer) rc = FlushFileData(st.fd);
    if (rc == 0) rc = st.Flush(dev);
    const bool deferred = rc == 0 && mayDefer && DeferReplace(st.fd, target, size);
    if (deferred) {
        st.fd = -1;
        details->deferred = true;
    } else if (rc == 0 && mayDefer) {
        rc = FlushFileData(st.fd);
    }
    if (rc == 0 && !deferred) CallPlaceHook(target, false);
    if (rc == 0 && !deferred) rc = st.Publish(target, replace);
    if (rc == 0 && !deferred) CallPlaceHook(target, true);
    // A named copy made ahead on a local file system has nothing left to report at its close.
    if (rc == 0 && ahead && st.fd >= 0 && !CloseReportsErrors(st.fd, dev)) {
        CloseAfterward(st.fd);
        st.fd = -1;
    }
    const int closeRc = st.Close(rc == 0);
    if (rc == 0 && closeRc == 0 && details && modeSet && noEas) {
        details->attributesKnown = true;
        details->attributes = AttributesWithoutRecord(mode & 07777, target);
    }
    return rc ? rc : closeRc;
}

}  // namespace

void MakeAheadCopy(const std::string& srcHost, const std::string& dir, AheadCopy& out) {
    out = AheadCopy{};
    const int in = open(srcHost.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return;
    struct stat ss;
    if (fstat(in, &ss) != 0 || !S_ISREG(ss.st_mode) || static_cast<uint64_t>(ss.st_size) > kAheadMaxBytes ||
        IsSparse(ss)) {
        close(in);
        return;
    }
    const unsigned mode = ss.st_mode & 0777;
    const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        close(in);
        return;
    }
    uint64_t dev = UINT64_MAX;
    const bool modeSet = GiveStagedMode(fd, mode, dev);
    uint64_t copied = 0;
    struct stat now;
    bool noEas = true;
    int rc = CopyBytes(in, fd, static_cast<uint64_t>(ss.st_size), copied, nullptr, true, false);
    if (rc == 0) rc = CheckSourceSteady(in, ss, copied, now);
    // Any attribute that could not be copied makes it fail: the copy made again then answers as asked.
    if (rc == 0) rc = CopyExtras(in, fd, true, now, noEas, false);
    close(in);
    if (rc != 0) {
        close(fd);
        return;
    }
    out.staged = fd;
    out.source = ss;
    out.modeSet = modeSet;
    out.noEas = noEas;
    out.dev = dev;
}

int CopyHostFileNew(const std::string& from, const std::string& to, bool failEas) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return RcFromErrno(errno);
    struct stat sb;
    if (fstat(in, &sb) != 0) {
        const int err = errno;
        close(in);
        return RcFromErrno(err);
    }
    const size_t slash = to.rfind('/');
    const std::string dir = slash == 0 ? "/" : to.substr(0, slash);
    int rc = CopyStaged(in, sb, dir, to, sb.st_mode & 0777, false, failEas, false);
    close(in);
    return rc;
}

namespace {

// The target DosSameFile last found missing, kept for the copy that follows at once: only when the
// caller says it has just asked, and only for a moment, so that nothing stale is ever used for long.
// A name made there meanwhile is still refused by the link that publishes the copy.
struct MissingTarget {
    std::string typed;
    Resolved resolved;
    int64_t atMs = 0;
};
MissingTarget& LastMissingTarget() {
    static MissingTarget memo;
    return memo;
}
constexpr int64_t kMissingTargetMs = 250;

bool TakeMissingTarget(std::string_view typed, Resolved& out) {
    MissingTarget& memo = LastMissingTarget();
    if (memo.typed.empty() || memo.typed != typed) return false;
    const int64_t ageMs = MonotonicMs() - memo.atMs;
    const bool fresh = ageMs >= 0 && ageMs <= kMissingTargetMs;
    if (fresh) out = std::move(memo.resolved);
    memo.typed.clear();
    return fresh;
}

}  // namespace

void ForgetMissingTarget() { LastMissingTarget() = MissingTarget{}; }

namespace {
void (*placeHook)(std::string_view hostTarget, bool placed) = nullptr;
}  // namespace

void CallPlaceHook(const std::string& hostTarget, bool placed) {
    if (placeHook) placeHook(hostTarget, placed);
}

}  // namespace detail

using namespace detail;

void HostSetPlaceHook(void (*hook)(std::string_view hostTarget, bool placed)) { placeHook = hook; }

int DosSameFile(std::string_view a, std::string_view b, bool& same, bool* bMissing) {
    same = false;
    if (bMissing) *bMissing = false;
    LastMissingTarget().typed.clear();
    // The second name is the one usually missing (a new target): looked up first.
    Resolved ra, rb;
    if (int rc = Resolve(b, rb)) return rc;
    if (!rb.lastExists) {
        if (bMissing) *bMissing = true;
        MissingTarget& memo = LastMissingTarget();
        memo.typed.assign(b);
        memo.resolved = std::move(rb);
        memo.atMs = MonotonicMs();
        return NO_ERROR;
    }
    if (int rc = Resolve(a, ra)) return rc;
    if (!ra.lastExists) return NO_ERROR;
    struct stat sa, sb;
    if (FollowStat(ra, sa) != 0 || FollowStat(rb, sb) != 0) return NO_ERROR;
    same = sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return NO_ERROR;
}

namespace {

// The source of a copy: the caller's open handle, or looked up and opened here.
class CopySource {
public:
    ~CopySource() {
        if (own_ >= 0) close(own_);
    }
    // Looks the source up and takes its status: a regular file, else ERROR_ACCESS_DENIED.
    int Find(std::string_view from, const CopyDetails* details) {
        given_ = details && details->source && details->source->IsOpen() ? details->source : nullptr;
        if (given_) {
            const auto& opened = State().lastReadOpen;
            if (opened.fd == given_->Fd()) status = opened.st;
            else if (fstat(given_->Fd(), &status) != 0) return RcFromErrno(errno);
        } else if (AheadSourceStatus(from, host_, status)) {
            // Copied ahead from the path its name spells: nothing more to look up.
        } else {
            host_.clear();
            if (int rc = Resolve(from, resolved_)) return rc;
            if (!resolved_.lastExists) return ERROR_FILE_NOT_FOUND;
            if (FollowStat(resolved_, status) != 0) return RcFromErrno(errno);
            host_ = resolved_.host;
        }
        return S_ISREG(status.st_mode) ? NO_ERROR : ERROR_ACCESS_DENIED;
    }
    // Opens it for reading; a source opened here has its status taken again from the open file.
    int Open() {
        if (given_) {
            fd = given_->Fd();  // its status was just taken
            return NO_ERROR;
        }
        fd = own_ = open(host_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return RcFromErrno(errno);
        return fstat(fd, &status) == 0 ? NO_ERROR : RcFromErrno(errno);
    }

    struct stat status {};
    int fd = -1;

private:
    const HostFile* given_ = nullptr;
    Resolved resolved_;
    std::string host_;  // where it is opened
    int own_ = -1;
};

// Sends the source's bytes to a device (the printer, the terminal).
int CopyToDevice(CopySource& src, std::string_view device) {
    HostFile dev;
    if (int rc = OpenDevice(device, true, dev)) return rc;
    if (int rc = src.Open()) return rc;
    char buf[65536];
    int rc = NO_ERROR;
    off_t at = 0;
    while (rc == 0) {
        ssize_t n = pread(src.fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) rc = RcFromErrno(errno);
            break;
        }
        at += n;
        if ((rc = FaultCheck(HostService::Write)) != 0) break;
        size_t written = 0;
        rc = dev.Write(buf, static_cast<size_t>(n), written);
    }
    int closeRc = dev.Close();
    return rc ? rc : closeRc;
}

// Where a copy to a file goes, and what stands there now.
struct CopyTarget {
    std::string host;     // the host path the copy is written to
    bool exists = false;  // a file is there (a case twin's other spelling does not count)
    struct stat status {};  // its status, following a link, when it exists
    bool isLink = false;  // the name is a link to it
};

// Judges the target: a file there may be written only as the options allow, never the source
// itself, a folder, a device node or (but for a link to it, which is replaced) a read-only file;
// a new name must be one the volume takes.
int JudgeTarget(const Resolved& dst, const struct stat& ss, uint32_t options, const CopyDetails* details,
                CopyTarget& t) {
    if (int rc = CheckWritable(dst)) return rc;
    if (dst.isRoot()) return ERROR_ACCESS_DENIED;
    const bool append = options & DCPY_APPEND;
    t.host = dst.host;
    // A case twin is a new name: the file found under another spelling is no target.
    const bool caseTwin = details && details->caseTwin && dst.lastExists && !dst.isRoot() &&
                          dst.comps.back() != dst.typedLast;
    if (caseTwin && (options & (DCPY_EXISTING | DCPY_APPEND))) return ERROR_ACCESS_DENIED;
    const bool found = dst.lastExists && !caseTwin;
    t.exists = found && FollowStat(dst, t.status) == 0;
    if (found && !t.exists) return ERROR_ACCESS_DENIED;  // a broken link or similar in the way
    // A link in the target's place is replaced, never written through: its destination's protection
    // is no protection of the link (the caller asked about it), and an append or a rewrite in place,
    // which would write the destination, is refused.
    struct stat ls;
    t.isLink = t.exists && lstat(dst.host.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode);
    const struct stat& ts = t.status;
    if (t.exists) {
        if (S_ISDIR(ts.st_mode) || !(options & (DCPY_EXISTING | DCPY_APPEND))) return ERROR_ACCESS_DENIED;
        if (ts.st_dev == ss.st_dev && ts.st_ino == ss.st_ino) return ERROR_ACCESS_DENIED;
        if (S_ISREG(ts.st_mode) && !(ts.st_mode & S_IWUSR) && (!t.isLink || append)) return ERROR_ACCESS_DENIED;
        if (!S_ISREG(ts.st_mode)) return ERROR_ACCESS_DENIED;  // a device node or a pipe is not a file to replace
    } else {
        std::string name = dst.typedLast;
        if (int rc = CheckNewName(dst, name)) return rc;
        t.host = JoinHost(dst.parentHost, name);
    }
    if (t.host.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;
    return NO_ERROR;
}

// A drive of an emulated size takes the copy only where it fits, checked before anything is
// written. roomForTemp receives the room left for a second copy beside the target (UINT64_MAX
// where the drive has no emulated size).
int CheckEmulatedRoom(const Resolved& dst, uint64_t srcSize, uint64_t oldSize, bool append, uint64_t& roomForTemp) {
    roomForTemp = UINT64_MAX;
    if (!dst.drive || !dst.drive->sizeLimit) return NO_ERROR;
    uint64_t used = TreeUsage(dst.hostRoot);
    uint64_t limit = dst.drive->sizeLimit;
    uint64_t freeNow = used < limit ? limit - used : 0;
    uint64_t need = append ? RoundUp512(oldSize + srcSize) - RoundUp512(oldSize) : RoundUp512(srcSize);
    uint64_t freed = append ? 0 : RoundUp512(oldSize);
    if (need > freeNow + freed) return ERROR_DISK_FULL;
    roomForTemp = freeNow;
    return NO_ERROR;
}

// Appends the source to the end of target; a failed append gives the target its old length back.
int AppendCopy(int in, const struct stat& ss, const std::string& target, uint64_t oldSize, Progress progress) {
    int out = open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (out < 0) return RcFromErrno(errno);
    uint64_t copied = 0;
    struct stat now;
    int rc = CopyBytes(in, out, static_cast<uint64_t>(ss.st_size), copied, progress);
    if (rc == 0) rc = CheckSourceSteady(in, ss, copied, now);
    if (rc != 0 && ftruncate(out, static_cast<off_t>(oldSize)) != 0) rc = RcFromErrno(errno);
    if (close(out) != 0 && rc == 0) rc = RcFromErrno(errno);
    return rc;
}

// Writes the source over the old target's own data. A failure or a kill half way leaves it
// neither old nor new, so it is never stopped once begun.
int RewriteInPlace(int in, const struct stat& ss, const std::string& target, bool failEas, bool dataOnly,
                   Progress progress) {
    int out = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (out < 0) return RcFromErrno(errno);
    uint64_t copied = 0;
    struct stat now;
    bool noEas = true;
    int rc = CopyBytes(in, out, static_cast<uint64_t>(ss.st_size), copied, progress, false);
    if (rc == 0) rc = CheckSourceSteady(in, ss, copied, now);
    if (rc == 0 && ftruncate(out, static_cast<off_t>(copied)) != 0) rc = RcFromErrno(errno);
    if (rc == 0 && !dataOnly) rc = CopyExtras(in, out, failEas, now, noEas);
    if (close(out) != 0 && rc == 0) rc = RcFromErrno(errno);
    return rc;
}

// Replaces an existing target: through a copy beside it when the volume has room for both, else
// in place, but only when the new data fit where the old ones were and the free space, and only
// when the caller agreed; otherwise the old target stays untouched.
int ReplaceCopy(int in, const struct stat& ss, const Resolved& dst, const CopyTarget& t, uint64_t roomForTemp,
                bool failEas, bool dataOnly, CopyDetails* details) {
    const uint64_t srcSize = static_cast<uint64_t>(ss.st_size);
    struct statvfs vs;
    const bool statOk = statvfs(dst.parentHost.c_str(), &vs) == 0;
    const uint64_t hostFree = statOk ? static_cast<uint64_t>(vs.f_bavail) * vs.f_frsize : UINT64_MAX;
    // The copy beside it takes what the source takes: a sparse source keeps its holes there.
    const uint64_t srcTakes = IsSparse(ss) ? AllocatedBytes(ss) : srcSize;
    const bool room = RoundUp512(srcSize) <= roomForTemp && hostFree >= srcTakes + 65536;
    if (room) return CopyStaged(in, ss, dst.parentHost, t.host, t.status.st_mode, true, failEas, dataOnly, details);
    if (t.isLink && !(t.status.st_mode & S_IWUSR)) return ERROR_DISK_FULL;
    if (srcSize > hostFree + static_cast<uint64_t>(t.status.st_size)) return ERROR_DISK_FULL;
    if (!details || !details->inPlace) {
        if (details) details->onlyInPlace = true;
        return ERROR_DISK_FULL;
    }
    return RewriteInPlace(in, ss, t.host, failEas, dataOnly, details->progress);
}

}  // namespace

namespace {

int CopyOnce(std::string_view from, std::string_view to, uint32_t options, CopyDetails* details) {
    if (int rc = FaultCheck(HostService::Copy)) return rc;
    CopySource src;
    if (int rc = src.Find(from, details)) return rc;

    Resolved dst;
    const bool devicePath = IsDevicePath(to);
    if (!devicePath && !(details && details->targetJustLookedUp && TakeMissingTarget(to, dst)))
        if (int rc = Resolve(to, dst)) return rc;
    if (int rc = FaultCheck(HostService::Open)) return rc;
    if (devicePath || (!dst.lastExists && IsDeviceName(dst.typedLast)))
        return CopyToDevice(src, devicePath ? to : std::string_view(dst.typedLast));

    CopyTarget t;
    if (int rc = JudgeTarget(dst, src.status, options, details, t)) return rc;
    const bool failEas = options & DCPY_FAILEAS;
    const bool append = options & DCPY_APPEND;
    const bool dataOnly = options & DCPY_DATAONLY;
    const uint64_t oldSize = t.exists ? static_cast<uint64_t>(t.status.st_size) : 0;
    uint64_t roomForTemp = UINT64_MAX;
    if (int rc = CheckEmulatedRoom(dst, static_cast<uint64_t>(src.status.st_size), oldSize, append, roomForTemp))
        return rc;

    // A drive of an emulated size counts what is in its tree: no copy waits there unnamed.
    const bool ahead = !t.exists && !dataOnly && !(dst.drive && dst.drive->sizeLimit);
    // A copy made ahead needs the source no more: it is not opened again.
    AheadCopy made;
    const bool taken = ahead && TakeAheadCopy(from, dst.parentHost, src.status, made);
    if (!taken) {
        if (int rc = src.Open()) return rc;
        if (!S_ISREG(src.status.st_mode)) return ERROR_ACCESS_DENIED;
    }
    const struct stat& ss = src.status;
    if (!t.exists) {
        const int rc = CopyStaged(src.fd, ss, dst.parentHost, t.host, ss.st_mode & 0777, false, failEas, dataOnly,
                                  details, taken ? &made : nullptr);
        if (rc == 0 && ahead) NoteCopyFolder(to, dst.parentHost);
        return rc;
    }
    if (append) return AppendCopy(src.fd, ss, t.host, oldSize, details ? details->progress : nullptr);
    return ReplaceCopy(src.fd, ss, dst, t, roomForTemp, failEas, dataOnly, details);
}

}  // namespace

int DosCopy(std::string_view from, std::string_view to, uint32_t options, CopyDetails* details) {
    if (details) details->attributesKnown = details->onlyInPlace = details->deferred = false;
    const int rc = CopyOnce(from, to, options, details);
    // The copies made ahead take room of their own: a copy that found none is tried again without.
    if (rc != ERROR_DISK_FULL || !DropAheadCopies()) return rc;
    if (details) details->onlyInPlace = false;
    return CopyOnce(from, to, options, details);
}

}  // namespace host
