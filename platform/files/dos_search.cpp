// Directory search: DosFindFirst, DosFindNext, DosFindClose.
//
// A search keeps the directory open and reads it with getdents64 in large blocks; each match costs one
// statx relative to the open directory (two for a symbolic link) and, for files and directories, one
// read of the stored attribute record. Names are matched in the order the directory returns them;
// "." and ".." come first. Where the machine has a second core, the statuses of a block's names are
// read ahead on it while the caller takes the matches, and the folder a tree load names as its next
// (HostSearchAhead) is opened and its first block read there meanwhile (status_ahead.h).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/files/dos_internal.h"
#include "platform/files/status_ahead.h"

namespace host {
namespace {

using namespace detail;

constexpr size_t kDentsBuffer = 128 * 1024;
// The first read of a directory is short, so that the second thread has names to work on soon; the
// rest is read while it works (a block ahead).
constexpr size_t kFirstDentsRead = 4 * 1024;

void (*directoryReadHook)(std::string_view hostDir) = nullptr;
void (*searchAheadHook)(bool ask, std::string_view hostDir) = nullptr;

struct Search {
    StatusDir dir;             // the open directory (fd) and its host path, ending with '/'
    std::string pattern;
    bool matchAll = false;
    uint32_t mask = 0;
    std::string pathScratch;   // dir.host + name, reused
    std::shared_ptr<char[]> dents;
    std::shared_ptr<char[]> spare;  // the block read ahead, while the names of dents are described
    ssize_t spareBytes = -1;        // its getdents64 answer; -1: none read ahead
    bool firstRead = true;
    std::vector<StatusName> names;  // the matching names of the block read last
    size_t next = 0;                // the next of them to describe
    StatusBatch ahead;              // their statuses, when read ahead
    bool eof = false;
    int dotsPending = 0;       // 2: "." and ".." still to report, 1: "..", 0: none
    std::shared_ptr<SharedFd> aheadFd;  // the directory opened again for the worker
    ~Search() {
        ahead.Stop();  // a worker still inside keeps what it uses
        if (dir.fd >= 0) close(dir.fd);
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

// Fills buf for a name of the search's directory from what the file system answered; false when the
// entry vanished or is filtered.
bool Describe(Search& s, const char* name, const EntryStatus& st, FileFindBuf3& buf, uint32_t* cbList) {
    if (st.err != 0) return false;
    FillStatus(st.si, name, st.storedValid, st.stored, buf);
    if (!PassesMask(buf.attrFile, s.mask)) return false;
    buf.achName.assign(name);
    if (cbList) {
        s.pathScratch.resize(s.dir.host.size());
        s.pathScratch += name;
        *cbList = EaListSize(s.pathScratch.c_str());
    }
    return true;
}

// Whether a directory entry can match at all: its name, and for a search that asks only for
// directories, its type where the directory told it (no status read for what cannot qualify).
bool Candidate(const Search& s, const struct dirent64* d) {
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) return false;
    // A host name with a backslash cannot be named by a DOS path: it is not reported.
    if (std::strchr(name, '\\')) return false;
    if ((s.mask & MUST_HAVE_DIRECTORY) && d->d_type != DT_DIR && d->d_type != DT_LNK &&
        d->d_type != DT_UNKNOWN)
        return false;
    return s.matchAll || WildMatch(s.pattern, name);
}

std::shared_ptr<char[]> NewBlock() { return std::shared_ptr<char[]>(new char[kDentsBuffer]); }

// One getdents64 into the search's block buffer, or the block read ahead.
ssize_t ReadDents(Search& s) {
    if (s.spareBytes >= 0) {
        std::swap(s.dents, s.spare);
        const ssize_t n = s.spareBytes;
        s.spareBytes = -1;
        return n;
    }
    const size_t size = s.firstRead && StatusAheadEnabled() ? kFirstDentsRead : kDentsBuffer;
    s.firstRead = false;
    return getdents64(s.dir.fd, s.dents.get(), size);
}

// Reads the next block of the directory into s.names; false at the end.
bool ReadBlock(Search& s) {
    // A block the worker is still reading a name of stays its own: the search goes on in a new one.
    if (s.ahead.Stop()) s.dents = NewBlock();
    s.names.clear();
    s.next = 0;
    while (s.names.empty()) {
        if (s.eof) return false;
        ssize_t n = ReadDents(s);
        if (n <= 0) {
            s.eof = true;
            return false;
        }
        for (size_t pos = 0; pos < static_cast<size_t>(n);) {
            auto* d = reinterpret_cast<struct dirent64*>(s.dents.get() + pos);
            pos += d->d_reclen;
            if (Candidate(s, d)) s.names.push_back({d->d_name, d->d_type == DT_LNK || d->d_type == DT_UNKNOWN});
        }
        if (directoryReadHook) directoryReadHook(s.dir.host);
    }
    if (s.names.size() >= kStatusAheadMin && StatusAheadEnabled()) {
        if (!s.aheadFd)
            s.aheadFd = std::make_shared<SharedFd>(openat(s.dir.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // Without a second descriptor (no descriptors left) the names are read in line.
        if (s.aheadFd->fd >= 0) {
            s.ahead.Start(s.dir, s.aheadFd, s.dents, s.names);
            // The next block is read while the second thread reads these statuses.
            if (!s.spare) s.spare = NewBlock();
            s.spareBytes = getdents64(s.dir.fd, s.spare.get(), kDentsBuffer);
            if (s.spareBytes < 0) s.spareBytes = 0;  // read as the end, as an error in line is
        }
    }
    return true;
}

int NextMatch(Search& s, FileFindBuf3& buf, uint32_t* cbList) {
    EntryStatus st;
    while (s.dotsPending > 0) {
        const char* name = s.dotsPending == 2 ? "." : "..";
        --s.dotsPending;
        if (!s.matchAll && !WildMatch(s.pattern, name)) continue;
        ReadEntryStatus(s.dir, s.dir.fd, {name, false}, st);
        if (Describe(s, name, st, buf, cbList)) return NO_ERROR;
    }
    while (true) {
        if (s.next >= s.names.size() && !ReadBlock(s)) return ERROR_NO_MORE_FILES;
        const size_t i = s.next++;
        const StatusName& n = s.names[i];
        if (s.ahead.Running()) {
            if (Describe(s, n.name, s.ahead.Take(i), buf, cbList)) return NO_ERROR;
        } else {
            ReadEntryStatus(s.dir, s.dir.fd, n, st);
            if (Describe(s, n.name, st, buf, cbList)) return NO_ERROR;
        }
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
    const bool wild = name.find_first_of("*?") != std::string::npos;
    int rc = Resolve(dirPart, dir);
    if (rc == 0 && !dir.lastExists) rc = ERROR_PATH_NOT_FOUND;
    if (rc == 0 && dir.host.size() + 1 + name.size() > kHostPathMax) rc = ERROR_FILENAME_EXCED_RANGE;
    if (rc != 0) {
        // A folder read ahead is for the next wildcard search, which this one was.
        if (wild && StatusAheadEnabled()) DropFolderAhead();
        return rc;
    }

    if (!wild) {
        struct stat sb;
        if (stat(dir.host.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return ERROR_PATH_NOT_FOUND;
        rc = FindSingle(dir, name, mask, buf, cbList);
        if (rc == 0) {
            auto s = std::make_unique<Search>();
            s->eof = true;  // a plain name has exactly one match
            hdir = Store(std::move(s));
        }
        return rc;
    }
    auto s = std::make_unique<Search>();
    if (searchAheadHook) searchAheadHook(false, dir.host);
    FolderAhead ahead;
    if (StatusAheadEnabled() && TakeFolderAhead(dir.host, dir.statValid ? DevOf(dir.st) : 0, dir.statValid ? dir.st.stx_ino : 0, ahead)) {
        // Opened and read a moment ago on the second thread, and still the folder the path names.
        s->dir.fd = ahead.fd;
        s->dir.noRecords = ahead.noRecords;
        s->dir.dev = ahead.dev;
        s->spare = std::move(ahead.block);
        s->spareBytes = ahead.bytes < 0 ? 0 : ahead.bytes;  // an error ends the search, as in line
        s->firstRead = false;
    } else {
        s->dir.fd = open(dir.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (s->dir.fd < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
        s->dir.noRecords = !RecordsPossible(s->dir.fd, s->dir.dev);
    }
    s->pattern = name;
    s->matchAll = name == "*" || name == "*.*";
    s->mask = mask;
    s->dir.host = dir.host;
    if (s->dir.host.back() != '/') s->dir.host += '/';
    s->pathScratch = s->dir.host;
    s->dents = NewBlock();
    s->dotsPending = dir.isRoot() ? 0 : 2;
    rc = NextMatch(*s, buf, cbList);
    if (rc != 0) return rc;
    hdir = Store(std::move(s));
    return NO_ERROR;
}

int FindNextImpl(HDIR hdir, FileFindBuf3& buf, uint32_t* cbList) {
    if (int rc = FaultCheck(HostService::FindNext)) return rc;
    Search* s = Lookup(hdir);
    if (!s) return ERROR_INVALID_HANDLE;
    if (s->dir.fd < 0) return ERROR_NO_MORE_FILES;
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

void HostSearchAhead(std::string_view dosDir) {
    if (!StatusAheadEnabled()) return;
    // The folder's names come from a listing, spelled as stored: no lookup on this thread. A path
    // that names nothing, or not a folder, fails on the second thread, and its search reads alone.
    std::string host;
    if (dosDir.empty() || !ExactHostPath(dosDir, host)) {
        if (searchAheadHook) searchAheadHook(true, {});
        DropFolderAhead();
        return;
    }
    if (searchAheadHook) searchAheadHook(true, host);
    // A whole block: the directory read is then off the caller's core too.
    AskFolderAhead(std::move(host), NewBlock(), kDentsBuffer);
}

void HostSetDirectoryReadHook(void (*hook)(std::string_view hostDir)) { directoryReadHook = hook; }

void HostSetSearchAheadHook(void (*hook)(bool ask, std::string_view hostDir)) { searchAheadHook = hook; }

}  // namespace host
