// Path information: DosQueryPathInfo, DosSetPathInfo, DosSetFileMode, DosQueryEASize.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>

#include "platform/files/dos_internal.h"

namespace host {
namespace {

using namespace detail;

constexpr uint32_t kStoredBits = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;

std::string LastName(const Resolved& r) { return r.comps.empty() ? std::string{} : r.comps.back(); }

// What is known of a file before its attributes are put: its mode and stored record.
struct Known {
    uint32_t mode = 0;
    bool storedValid = false;
    uint32_t stored = 0;
};

// Puts the attribute word on a host file: read-only through the mode bits, the rest through the stored
// record, which is written only when it changes. The write bit is given back before the record is
// written and taken away after it, because a read-only file takes no attribute writes. The change is
// whole or not at all: a step that fails takes the steps before it back, so a file whose record
// cannot be written (a file system without user attributes) keeps its protection. known: the file's
// status just read (nullptr: read here).
// entryItself: every change is made on the name itself and never follows a link (a link that took
// the name's place meanwhile refuses the change).
int SetAttributes(const std::string& host, uint32_t attr, const Known* known = nullptr, bool entryItself = false) {
    Known k;
    if (known) {
        k = *known;
    } else {
        struct stat sb;
        if (stat(host.c_str(), &sb) != 0) return RcFromErrno(errno);
        k.mode = sb.st_mode;
        k.storedValid = ReadStoredAttrib(host.c_str(), k.stored);
    }
    const auto chmod = [entryItself](const char* path, mode_t mode) {
        return fchmodat(AT_FDCWD, path, mode, entryItself ? AT_SYMLINK_NOFOLLOW : 0);
    };
    const auto setxattr = [entryItself](const char* path, const char* name, const void* value, size_t size, int flags) {
        return entryItself ? lsetxattr(path, name, value, size, flags) : ::setxattr(path, name, value, size, flags);
    };
    const auto removexattr = [entryItself](const char* path, const char* name) {
        return entryItself ? lremovexattr(path, name) : ::removexattr(path, name);
    };
    bool dir = S_ISDIR(k.mode);
    bool wantRo = attr & FILE_READONLY;
    bool haveRo = !(k.mode & S_IWUSR);
    const bool writeGiven = !wantRo && haveRo;
    if (writeGiven && chmod(host.c_str(), (k.mode & 07777) | S_IWUSR) != 0) return RcFromErrno(errno);

    uint32_t have = k.storedValid ? k.stored & kStoredBits : (dir ? 0 : FILE_ARCHIVED);
    uint32_t want = attr & kStoredBits;
    const bool recordWritten = want != have;
    if (recordWritten) {
        std::string text = FormatDosAttrib(want | (attr & FILE_READONLY) | (dir ? FILE_DIRECTORY : 0));
        if (setxattr(host.c_str(), "user.DOSATTRIB", text.data(), text.size(), 0) != 0) {
            int err = errno;
            if (writeGiven) chmod(host.c_str(), k.mode & 07777);
            return err == ENOSPC || err == EDQUOT ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
        }
    }
    if (wantRo && !haveRo && chmod(host.c_str(), (k.mode & 07777) & ~0222u) != 0) {
        const int rc = RcFromErrno(errno);
        if (recordWritten) {
            if (k.storedValid) {
                const std::string old = FormatDosAttrib(k.stored);
                setxattr(host.c_str(), "user.DOSATTRIB", old.data(), old.size(), 0);
            } else {
                removexattr(host.c_str(), "user.DOSATTRIB");
            }
        }
        return rc;
    }
    return NO_ERROR;
}

int ResolveExisting(std::string_view path, Resolved& r) {
    if (int rc = Resolve(path, r)) return rc;
    return r.lastExists ? NO_ERROR : ERROR_FILE_NOT_FOUND;
}

}  // namespace

int DosQueryPathInfo(std::string_view path, FileStatus3& info) {
    if (int rc = FaultCheck(HostService::QueryPathInfo)) return rc;
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    return QueryResolvedInfo(r, info);
}

int DosSetPathInfo(std::string_view path, const FileStatus3& info) {
    if (int rc = FaultCheck(HostService::SetPathInfo)) return rc;
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    if (int rc = CheckWritable(r)) return rc;
    // The file as it is now: a stamp that already holds the packed value is left alone, so that
    // rewriting the attributes with the record just read does not round the file's time to two
    // seconds; and nothing is written where nothing changes.
    FileStatus3 now;
    Known known;
    StatInfo si;
    const bool haveStatus = ResolvedStatus(r, si);
    bool nowValid;
    if (haveStatus) {
        known.mode = si.mode;
        known.storedValid = ReadStoredAttrib(r.host.c_str(), known.stored);
        FillStatus(si, LastName(r), known.storedValid, known.stored, now);
        nowValid = true;
    } else {
        nowValid = QueryHostInfo(r.host, LastName(r), now) == 0;
    }
    struct timespec ts[2];
    ts[0].tv_nsec = ts[1].tv_nsec = UTIME_OMIT;
    auto setStamp = [](uint16_t date, uint16_t time, bool same, struct timespec& out) {
        if (date == 0 && time == 0) return true;
        if (same) return true;  // a packed value read from the file is a valid one
        int64_t t = PackedToHostTime(date, time);
        if (t < 0) return false;
        out.tv_sec = static_cast<time_t>(t);
        out.tv_nsec = 0;
        return true;
    };
    const bool sameAccess =
        nowValid && now.fdateLastAccess == info.fdateLastAccess && now.ftimeLastAccess == info.ftimeLastAccess;
    const bool sameWrite =
        nowValid && now.fdateLastWrite == info.fdateLastWrite && now.ftimeLastWrite == info.ftimeLastWrite;
    if (!setStamp(info.fdateLastAccess, info.ftimeLastAccess, sameAccess, ts[0]) ||
        !setStamp(info.fdateLastWrite, info.ftimeLastWrite, sameWrite, ts[1]))
        return ERROR_INVALID_PARAMETER;
    // Attributes first: a file made read-only keeps taking time stamps, the other way round may not.
    if (int rc = SetAttributes(r.host, info.attrFile, haveStatus ? &known : nullptr)) return rc;
    if ((ts[0].tv_nsec != UTIME_OMIT || ts[1].tv_nsec != UTIME_OMIT) &&
        utimensat(AT_FDCWD, r.host.c_str(), ts, 0) != 0)
        return RcFromErrno(errno);
    return NO_ERROR;
}

int DosSetFileMode(std::string_view path, uint32_t attributes) {
    if (int rc = FaultCheck(HostService::SetFileMode)) return rc;
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    if (int rc = CheckWritable(r)) return rc;
    return SetAttributes(r.host, attributes);
}

int DosSetEntryMode(std::string_view path, uint32_t attributes) {
    if (int rc = FaultCheck(HostService::SetFileMode)) return rc;
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    if (int rc = CheckWritable(r)) return rc;
    struct stat sb;
    if (lstat(r.host.c_str(), &sb) != 0) return RcFromErrno(errno);
    if (S_ISLNK(sb.st_mode)) return NO_ERROR;
    Known known;
    known.mode = sb.st_mode;
    uint32_t stored = 0;
    char buf[32];
    const ssize_t n = lgetxattr(r.host.c_str(), "user.DOSATTRIB", buf, sizeof buf);
    known.storedValid = n > 0 && ParseDosAttrib(std::string_view(buf, static_cast<size_t>(n)), stored);
    known.stored = stored;
    return SetAttributes(r.host, attributes, &known, true);
}

int DosQueryEASize(std::string_view path, uint32_t& cbList) {
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    cbList = EaListSize(r.host.c_str());
    return NO_ERROR;
}

int DosGetEA(std::string_view path, std::string_view name, std::string& value, bool* found) {
    value.clear();
    if (found) *found = false;
    if (int rc = FaultCheck(HostService::GetEA)) return rc;
    if (name.empty()) return ERROR_INVALID_PARAMETER;
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    std::string key = "user." + std::string(name);
    for (int attempt = 0; attempt < 3; ++attempt) {
        ssize_t n = getxattr(r.host.c_str(), key.c_str(), nullptr, 0);
        if (n < 0) {
            if (errno == ENODATA || errno == ENOTSUP) return NO_ERROR;
            return RcFromErrno(errno);
        }
        value.resize(static_cast<size_t>(n));
        ssize_t got = getxattr(r.host.c_str(), key.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            if (found) *found = true;
            return NO_ERROR;
        }
        if (errno != ERANGE) return RcFromErrno(errno);
    }
    value.clear();
    return ERROR_GEN_FAILURE;
}

int DosSetEA(std::string_view path, std::string_view name, std::string_view value) {
    if (int rc = FaultCheck(HostService::SetEA)) return rc;
    if (name.empty()) return ERROR_INVALID_PARAMETER;
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    if (int rc = CheckWritable(r)) return rc;
    std::string key = "user." + std::string(name);
    if (value.empty()) {
        if (removexattr(r.host.c_str(), key.c_str()) != 0 && errno != ENODATA && errno != ENOTSUP)
            return RcFromErrno(errno);
        return NO_ERROR;
    }
    if (setxattr(r.host.c_str(), key.c_str(), value.data(), value.size(), 0) != 0) {
        if (errno == ENOTSUP) return ERROR_EAS_NOT_SUPPORTED;
        return RcFromErrno(errno);
    }
    return NO_ERROR;
}

int DosDeleteEA(std::string_view path, std::string_view name) { return DosSetEA(path, name, {}); }

int DosListEAs(std::string_view path, std::vector<EaEntry>& eas) {
    eas.clear();
    Resolved r;
    if (int rc = ResolveExisting(path, r)) return rc;
    ssize_t n = listxattr(r.host.c_str(), nullptr, 0);
    if (n <= 0) return (n < 0 && errno != ENOTSUP) ? RcFromErrno(errno) : NO_ERROR;
    std::string names(static_cast<size_t>(n) + 256, '\0');
    n = listxattr(r.host.c_str(), names.data(), names.size());
    if (n < 0) return RcFromErrno(errno);
    for (size_t i = 0; i < static_cast<size_t>(n);) {
        std::string full(names.data() + i);
        i += full.size() + 1;
        if (full.compare(0, 5, "user.") != 0 || full == "user.DOSATTRIB") continue;
        EaEntry e;
        e.name = full.substr(5);
        bool found = false;
        if (DosGetEA(path, e.name, e.value, &found) == 0 && found) eas.push_back(std::move(e));
    }
    return NO_ERROR;
}

}  // namespace host
