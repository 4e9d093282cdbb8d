// Directory search: DosFindFirst, DosFindNext, DosFindClose.
//
// A search keeps the directory open and reads it with getdents64 in large blocks; each match costs one
// statx relative to the open directory (two for a symbolic link) and, for files and directories, one
// read of the stored attribute record. Names are matched in the order the directory returns them; "." and ".." come first.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/dos_internal.h"

namespace host {
namespace {

using namespace detail;

constexpr size_t kDentsBuffer = 128 * 1024;

struct Search {
    int fd = -1;
    std::string pattern;
    bool matchAll = false;
    uint32_t mask = 0;
    std::string dirHost;       // host directory, for the attribute reads by path
    std::string pathScratch;   // dirHost + "/" + name, reused
    std::unique_ptr<char[]> dents;
    size_t pos = 0, len = 0;
    bool eof = false;
    int dotsPending = 0;       // 2: "." and ".." still to report, 1: "..", 0: none
    bool noRecords = false;    // the directory's file system has no user attributes
    uint64_t dirDev = 0;       // the directory's device, to tell which entries share its file system
    ~Search() {
        if (fd >= 0) close(fd);
    }
};

// Handle numbers are never reused, so a stale handle can never close somebody else's search.
struct SearchTable {
    std::unordered_map<HDIR, std::unique_ptr<Search>> open;
    HDIR next = 1;
};
SearchTable& Table() {
    static SearchTable table;
    return table;
}

Search* Lookup(HDIR h) {
    auto& t = Table().open;
    auto it = t.find(h);
    return it == t.end() ? nullptr : it->second.get();
}

HDIR Store(std::unique_ptr<Search> s) {
    SearchTable& t = Table();
    if (t.next == HDIR_CREATE || t.next == 0) t.next = 1;
    HDIR h = t.next++;
    t.open[h] = std::move(s);
    return h;
}

bool PassesMask(uint32_t attr, uint32_t mask) {
    uint32_t excluded = (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY) & ~mask;
    if (attr & excluded) return false;
    uint32_t must = (mask >> 8) & 0x37;
    return (attr & must) == must;
}

// Fills buf for name found in the search's directory; false when the entry vanished or is filtered.
bool Describe(Search& s, const char* name, bool maybeLink, FileFindBuf3& buf, uint32_t* cbList) {
    StatInfo si;
    if (StatHost(s.fd, name, si, maybeLink) != 0) return false;
    s.pathScratch.resize(s.dirHost.size());
    s.pathScratch += name;
    uint32_t stored = 0;
    // Every file and directory may carry a stored record, whatever touched it since it was set; only
    // entries on the directory's own file system, when that has no user attributes at all, are
    // spared the read.
    bool valid = false;
    if ((S_ISREG(si.mode) || S_ISDIR(si.mode)) && !(s.noRecords && si.dev == s.dirDev))
        valid = ReadStoredAttribAt(s.fd, name, s.pathScratch.c_str(), stored);
    FillStatus(si, name, valid, stored, buf);
    if (!PassesMask(buf.attrFile, s.mask)) return false;
    buf.achName.assign(name);
    if (cbList) *cbList = EaListSize(s.pathScratch.c_str());
    return true;
}

int NextMatch(Search& s, FileFindBuf3& buf, uint32_t* cbList) {
    while (s.dotsPending > 0) {
        const char* name = s.dotsPending == 2 ? "." : "..";
        --s.dotsPending;
        if ((s.matchAll || WildMatch(s.pattern, name)) && Describe(s, name, false, buf, cbList)) return NO_ERROR;
    }
    while (true) {
        if (s.pos >= s.len) {
            if (s.eof) return ERROR_NO_MORE_FILES;
            ssize_t n = getdents64(s.fd, s.dents.get(), kDentsBuffer);
            if (n <= 0) {
                s.eof = true;
                return ERROR_NO_MORE_FILES;
            }
            s.pos = 0;
            s.len = static_cast<size_t>(n);
        }
        auto* d = reinterpret_cast<struct dirent64*>(s.dents.get() + s.pos);
        s.pos += d->d_reclen;
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        // A host name with a backslash cannot be named by a DOS path: it is not reported.
        if (std::strchr(name, '\\')) continue;
        if (!s.matchAll && !WildMatch(s.pattern, name)) continue;
        bool maybeLink = d->d_type == DT_LNK || d->d_type == DT_UNKNOWN;
        if (Describe(s, name, maybeLink, buf, cbList)) return NO_ERROR;
    }
}

// The one entry a pattern without wildcards names, looked up without regard to case.
int FindSingle(const Resolved& dir, const std::string& name, uint32_t mask, FileFindBuf3& buf, uint32_t* cbList) {
    std::string stored;
    if (name == "." || name == "..") {
        if (dir.isRoot()) return ERROR_NO_MORE_FILES;
        stored = name;
    } else if (!LookupName(dir.host, name, stored)) {
        return ERROR_NO_MORE_FILES;
    }
    std::string path = JoinHost(dir.host, stored);
    StatInfo si;
    if (StatHost(AT_FDCWD, path.c_str(), si) != 0) return ERROR_NO_MORE_FILES;
    uint32_t attr = 0;
    bool valid = ReadStoredAttrib(path.c_str(), attr);
    FillStatus(si, stored, valid, attr, buf);
    if (!PassesMask(buf.attrFile, mask)) return ERROR_NO_MORE_FILES;
    buf.achName = stored;
    if (cbList) *cbList = EaListSize(path.c_str());
    return NO_ERROR;
}

int FindFirstImpl(std::string_view pattern, HDIR& hdir, uint32_t mask, FileFindBuf3& buf, uint32_t* cbList) {
    if (int rc = FaultCheck(HostService::FindFirst)) return rc;
    if (hdir != HDIR_CREATE && Lookup(hdir)) DosFindClose(hdir);
    std::string p(pattern);
    for (char& c : p) if (c == '/') c = '\\';
    size_t cut = p.rfind('\\');
    std::string dirPart, name;
    if (cut != std::string::npos) {
        dirPart = p.substr(0, cut + 1);
        name = p.substr(cut + 1);
    } else if (p.size() >= 2 && p[1] == ':') {
        dirPart = p.substr(0, 2);
        name = p.substr(2);
    } else {
        name = p;
    }
    if (name.empty()) return ERROR_FILE_NOT_FOUND;
    if (name.size() > 255) return ERROR_FILENAME_EXCED_RANGE;
    Resolved dir;
    if (int rc = Resolve(dirPart, dir)) return rc;
    if (!dir.lastExists) return ERROR_PATH_NOT_FOUND;
    if (dir.host.size() + 1 + name.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;

    bool wild = name.find_first_of("*?") != std::string::npos;
    if (!wild) {
        struct stat sb;
        if (stat(dir.host.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return ERROR_PATH_NOT_FOUND;
        int rc = FindSingle(dir, name, mask, buf, cbList);
        if (rc == 0) {
            auto s = std::make_unique<Search>();
            s->eof = true;  // a plain name has exactly one match
            hdir = Store(std::move(s));
        }
        return rc;
    }
    auto s = std::make_unique<Search>();
    s->fd = open(dir.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (s->fd < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    s->noRecords = !RecordsPossible(s->fd, s->dirDev);
    s->pattern = name;
    s->matchAll = name == "*" || name == "*.*";
    s->mask = mask;
    s->dirHost = dir.host;
    if (s->dirHost.back() != '/') s->dirHost += '/';
    s->pathScratch = s->dirHost;
    s->dents.reset(new char[kDentsBuffer]);
    s->dotsPending = dir.isRoot() ? 0 : 2;
    int rc = NextMatch(*s, buf, cbList);
    if (rc != 0) return rc;
    hdir = Store(std::move(s));
    return NO_ERROR;
}

int FindNextImpl(HDIR hdir, FileFindBuf3& buf, uint32_t* cbList) {
    if (int rc = FaultCheck(HostService::FindNext)) return rc;
    Search* s = Lookup(hdir);
    if (!s) return ERROR_INVALID_HANDLE;
    if (s->fd < 0) return ERROR_NO_MORE_FILES;
    return NextMatch(*s, buf, cbList);
}

}  // namespace

namespace detail {
void CloseAllSearches() { Table().open.clear(); }
}  // namespace detail

int DosFindFirst(std::string_view pattern, HDIR& hdir, uint32_t attrMask, FileFindBuf3& buf) {
    return FindFirstImpl(pattern, hdir, attrMask, buf, nullptr);
}

int DosFindFirst(std::string_view pattern, HDIR& hdir, uint32_t attrMask, FileFindBuf4& buf) {
    return FindFirstImpl(pattern, hdir, attrMask, buf, &buf.cbList);
}

int DosFindNext(HDIR hdir, FileFindBuf3& buf) { return FindNextImpl(hdir, buf, nullptr); }

int DosFindNext(HDIR hdir, FileFindBuf4& buf) { return FindNextImpl(hdir, buf, &buf.cbList); }

int DosFindClose(HDIR hdir) {
    return Table().open.erase(hdir) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

int HostOpenSearchCount() { return static_cast<int>(Table().open.size()); }

}  // namespace host
