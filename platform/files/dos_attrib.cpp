// Host file status to the program's file records: attribute word, packed dates, stored DOS attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/files/dos_internal.h"

namespace host {
namespace {

constexpr char kDosAttribName[] = "user.DOSATTRIB";
constexpr uint32_t kStoredBits = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t yy = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Local-time conversion is the hot spot of a big directory search; the offset from UTC is cached per
// half hour of UTC and reused when it is the same at both ends of that half hour.
struct OffsetSlot {
    int64_t key = INT64_MIN;
    int64_t offset = 0;
    bool stable = false;
};
OffsetSlot offsetCache[256];

int64_t GmtOffset(int64_t t) {
    time_t tt = static_cast<time_t>(t);
    struct tm tmv;
    if (!localtime_r(&tt, &tmv)) return 0;
    return tmv.tm_gmtoff;
}

// Local broken-down time of t: y, m, d, hh, mm, ss.
void LocalFields(int64_t t, int& y, int& mo, int& d, int& hh, int& mi, int& ss) {
    int64_t key = t >= 0 ? t / 1800 : (t - 1799) / 1800;
    OffsetSlot& slot = offsetCache[static_cast<uint64_t>(key) & 255];
    if (slot.key != key) {
        slot.key = key;
        slot.offset = GmtOffset(key * 1800);
        slot.stable = GmtOffset(key * 1800 + 1799) == slot.offset;
    }
    int64_t offset = slot.stable ? slot.offset : GmtOffset(t);
    int64_t local = t + offset;
    int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    int64_t secs = local - days * 86400;
    CivilFromDays(days, y, mo, d);
    hh = static_cast<int>(secs / 3600);
    mi = static_cast<int>(secs / 60 % 60);
    ss = static_cast<int>(secs % 60);
}

}  // namespace

void HostTimeToPacked(int64_t seconds, uint16_t& date, uint16_t& time) {
    int y, mo, d, hh, mi, ss;
    LocalFields(seconds, y, mo, d, hh, mi, ss);
    if (y < 1980) {
        y = 1980; mo = 1; d = 1; hh = 0; mi = 0; ss = 0;
    } else if (y > 2107) {
        y = 2107; mo = 12; d = 31; hh = 23; mi = 59; ss = 58;
    }
    date = static_cast<uint16_t>(d | mo << 5 | (y - 1980) << 9);
    time = static_cast<uint16_t>(ss / 2 | mi << 5 | hh << 11);
}

int64_t PackedToHostTime(uint16_t date, uint16_t time) {
    int d = date & 0x1F, mo = (date >> 5) & 0x0F, y = (date >> 9) + 1980;
    int ss = (time & 0x1F) * 2, mi = (time >> 5) & 0x3F, hh = time >> 11;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || hh > 23 || mi > 59 || ss > 59) return -1;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return -1;
    struct tm tmv {};
    tmv.tm_year = y - 1900;
    tmv.tm_mon = mo - 1;
    tmv.tm_mday = d;
    tmv.tm_hour = hh;
    tmv.tm_min = mi;
    tmv.tm_sec = ss;
    tmv.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tmv));
}

bool PackedTimeExists(uint16_t date, uint16_t time) {
    const int64_t t = PackedToHostTime(date, time);
    if (t < 0) return false;
    // A time the clocks skip comes back from the conversion moved by the skip.
    const time_t tt = static_cast<time_t>(t);
    struct tm back;
    if (!localtime_r(&tt, &back)) return false;
    const int d = date & 0x1F, mo = (date >> 5) & 0x0F, y = (date >> 9) + 1980;
    const int mi = (time >> 5) & 0x3F, hh = time >> 11;
    return back.tm_year == y - 1900 && back.tm_mon == mo - 1 && back.tm_mday == d && back.tm_hour == hh &&
           back.tm_min == mi;
}

void TimeZoneChanged() {
    tzset();
    for (OffsetSlot& slot : offsetCache) slot = OffsetSlot{};
}

std::string FormatDosAttrib(uint32_t attributes) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", attributes);
    return text;
}

bool ParseDosAttrib(std::string_view text, uint32_t& attributes) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    uint32_t v = 0;
    for (char c : text.substr(2)) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        v = v << 4 | static_cast<uint32_t>(digit);
    }
    attributes = v;
    return true;
}

namespace detail {

namespace {

void FromStatx(const struct statx& sx, StatInfo& si) {
    si.mode = sx.stx_mode;
    si.size = sx.stx_size;
    si.blocks = sx.stx_blocks;
    si.dev = DevOf(sx);
    si.ino = sx.stx_ino;
    si.atime = sx.stx_atime.tv_sec;
    si.mtime = sx.stx_mtime.tv_sec;
    si.btime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : -1;
    si.mtimeNsec = sx.stx_mtime.tv_nsec;
}

}  // namespace

int StatHost(int dirfd, const char* path, StatInfo& si, bool maybeLink) {
    struct statx sx;
    // Only what a file record shows: a network file system need not fetch the rest.
    constexpr unsigned mask =
        STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_ATIME | STATX_MTIME | STATX_BTIME;
    if (statx(dirfd, path, maybeLink ? AT_SYMLINK_NOFOLLOW : 0, mask, &sx) != 0) return errno;
    si.symlink = false;
    if (S_ISLNK(sx.stx_mode)) {
        si.symlink = true;
        struct statx target;
        if (statx(dirfd, path, 0, mask, &target) == 0) sx = target;  // a broken link stays itself
    }
    FromStatx(sx, si);
    return 0;
}

bool ResolvedStatus(const Resolved& r, StatInfo& si) {
    if (!r.statValid || S_ISLNK(r.st.stx_mode)) return false;
    si.symlink = false;
    FromStatx(r.st, si);
    return true;
}

void FillStatus(const StatInfo& si, std::string_view name, bool storedValid, uint32_t stored,
                FileStatus3& out) {
    bool dir = S_ISDIR(si.mode);
    uint32_t attr = dir ? FILE_DIRECTORY : 0;
    if (!(si.mode & S_IWUSR)) attr |= FILE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= FILE_HIDDEN;
    if (storedValid) attr |= stored & kStoredBits;
    else if (!dir) attr |= FILE_ARCHIVED;
    out.attrFile = attr;
    out.cbFile = dir ? 0 : si.size;
    out.cbFileAlloc = dir ? 0 : si.blocks * 512;
    HostTimeToPacked(si.mtime, out.fdateLastWrite, out.ftimeLastWrite);
    if (si.atime == si.mtime) {
        out.fdateLastAccess = out.fdateLastWrite;
        out.ftimeLastAccess = out.ftimeLastWrite;
    } else {
        HostTimeToPacked(si.atime, out.fdateLastAccess, out.ftimeLastAccess);
    }
    if (si.btime < 0 || si.btime == si.mtime) {
        out.fdateCreation = out.fdateLastWrite;
        out.ftimeCreation = out.ftimeLastWrite;
    } else {
        HostTimeToPacked(si.btime, out.fdateCreation, out.ftimeCreation);
    }
    out.symlink = si.symlink;
}

bool ReadStoredAttrib(const char* hostPath, uint32_t& stored) {
    char buf[32];
    ssize_t n = getxattr(hostPath, kDosAttribName, buf, sizeof buf);
    return n > 0 && ParseDosAttrib(std::string_view(buf, static_cast<size_t>(n)), stored);
}

bool ReadStoredAttribAt(int dirfd, const char* name, const char* hostPath, uint32_t& stored) {
    // getxattrat (Linux 6.13) looks up one name below the open directory; older kernels walk the path.
    // Searches read records on two threads: the flag is shared.
    static std::atomic<bool> noGetxattrat{false};
    char buf[32];
    if (!noGetxattrat.load(std::memory_order_relaxed)) {
        struct {
            uint64_t value;
            uint32_t size;
            uint32_t flags;
        } args{reinterpret_cast<uintptr_t>(buf), sizeof buf, 0};
        constexpr long kGetxattrat = 464;
        long n = syscall(kGetxattrat, dirfd, name, 0, kDosAttribName, &args, sizeof args);
        if (n >= 0) return n > 0 && ParseDosAttrib(std::string_view(buf, static_cast<size_t>(n)), stored);
        const int err = errno;
        if (err == ENODATA || err == ENOTSUP || err == EOPNOTSUPP) return false;  // the file has none
        // An older kernel, or a sandbox that refuses calls it does not know: the path-based call
        // answers from now on. Any other failure is left to the path-based call to judge too.
        if (err == ENOSYS || err == EPERM) noGetxattrat.store(true, std::memory_order_relaxed);
    }
    return ReadStoredAttrib(hostPath, stored);
}

bool ReadStoredAttribFd(int fd, uint32_t& stored) {
    char buf[32];
    ssize_t n = fgetxattr(fd, kDosAttribName, buf, sizeof buf);
    return n > 0 && ParseDosAttrib(std::string_view(buf, static_cast<size_t>(n)), stored);
}

bool RecordsPossibleIn(int dirfd) {
    char buf[32];
    if (fgetxattr(dirfd, kDosAttribName, buf, sizeof buf) >= 0) return true;
    return errno != ENOTSUP && errno != EOPNOTSUPP;
}

bool RecordsPossible(int dirfd, uint64_t& dev) {
    struct statx sx;
    if (statx(dirfd, "", AT_EMPTY_PATH, STATX_TYPE, &sx) != 0) return true;
    dev = DevOf(sx);
    return RecordsPossibleIn(dirfd);
}

int QueryHostInfo(const std::string& hostPath, std::string_view name, FileStatus3& info) {
    StatInfo si;
    if (int err = StatHost(AT_FDCWD, hostPath.c_str(), si)) return RcFromErrno(err);
    uint32_t stored = 0;
    bool valid = ReadStoredAttrib(hostPath.c_str(), stored);
    FillStatus(si, name, valid, stored, info);
    return NO_ERROR;
}

int QueryResolvedInfo(const Resolved& r, FileStatus3& info) {
    StatInfo si;
    if (!ResolvedStatus(r, si)) return QueryHostInfo(r.host, r.comps.empty() ? std::string_view{} : r.comps.back(), info);
    uint32_t stored = 0;
    bool valid = ReadStoredAttrib(r.host.c_str(), stored);
    FillStatus(si, r.comps.empty() ? std::string_view{} : r.comps.back(), valid, stored, info);
    return NO_ERROR;
}

uint32_t EaListSize(const char* hostPath) {
    // Most files have few attribute names; a longer list is read again into a buffer of its size
    // (it may grow in between, hence the loop) rather than counted as no EAs.
    std::vector<char> names(4096);
    ssize_t n;
    while ((n = listxattr(hostPath, names.data(), names.size())) < 0 && errno == ERANGE) {
        const ssize_t need = listxattr(hostPath, nullptr, 0);
        if (need < 0) return 4;
        names.resize(static_cast<size_t>(need) + 256);
    }
    if (n <= 0) return 4;
    uint64_t total = 4;
    uint64_t lastPad = 0;
    for (ssize_t i = 0; i < n;) {
        std::string_view name(names.data() + i);
        i += static_cast<ssize_t>(name.size()) + 1;
        if (name.substr(0, 5) != "user." || name == kDosAttribName) continue;
        ssize_t v = getxattr(hostPath, std::string(name).c_str(), nullptr, 0);
        if (v < 0) continue;
        uint64_t entry = 8 + (name.size() - 5) + 1 + static_cast<uint64_t>(v);
        uint64_t padded = (entry + 3) / 4 * 4;
        total += padded;
        lastPad = padded - entry;
    }
    total -= lastPad;  // the last entry is not padded
    return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

}  // namespace detail
}  // namespace host
