// Folder listings remembered for name lookup without regard to case. A name that is not in a folder
// exactly (every new target of a copy) would otherwise cost a read of the whole folder, so filling a
// folder took time growing with the square of its size. A listing is kept only where the kernel
// reports every change to the folder's names (inotify, on local file systems), and the reports are
// applied before each use: names made, renamed or removed by this program or by any other process
// since the folder was read are seen, so an answer is always the one a fresh read would give.
// Anything unusual (no inotify, a network or unknown file system, a watch refused, lost reports)
// falls back to reading the folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/files/dos_internal.h"

namespace host::detail {
namespace {

constexpr size_t kMaxListings = 32;
constexpr size_t kMaxNames = 200000;  // a bigger folder is read each time rather than held
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

// Names a DOS path can reach: "." and ".." and names holding '\' are never matched.
bool Reachable(std::string_view n) { return n != "." && n != ".." && n.find('\\') == std::string_view::npos; }

// File systems whose changes all pass through this kernel, so that a watch sees each of them.
bool WatchableFileSystem(int fd) {
    struct statfs sf;
    if (fstatfs(fd, &sf) != 0) return false;
    const auto type = static_cast<unsigned long>(sf.f_type);
    if (KernelDiskFileSystem(type)) return true;
    switch (type) {
    case 0x794C7630:  // overlay
    case 0x4D44:      // fat
    case 0x2011BAB0:  // exfat
        return true;
    default:
        return false;
    }
}

struct Listing {
    uint64_t dev = 0, ino = 0;
    std::string path;  // the folder's path when it was last used (checked against dev and ino)
    int wd = -1;
    uint64_t lastUse = 0;
    size_t count = 0;
    std::unordered_map<std::u32string, std::vector<std::string>> names;  // folded -> stored spellings

    void Add(std::string_view n) {
        if (!Reachable(n)) return;
        std::vector<std::string>& v = names[FoldedName(n)];
        if (std::find(v.begin(), v.end(), n) != v.end()) return;
        v.emplace_back(n);
        ++count;
    }
    void Remove(std::string_view n) {
        auto it = names.find(FoldedName(n));
        if (it == names.end()) return;
        std::vector<std::string>& v = it->second;
        auto at = std::find(v.begin(), v.end(), n);
        if (at == v.end()) return;
        v.erase(at);
        --count;
        if (v.empty()) names.erase(it);
    }
    bool Find(std::string_view name, std::string& stored) const {
        thread_local std::u32string key;  // asked for every new name a copy makes: no allocation each time
        FoldName(name, key);
        auto it = names.find(key);
        if (it == names.end()) return false;
        stored = *std::min_element(it->second.begin(), it->second.end());
        return true;
    }
};

struct NameCache {
    int fd = -1;             // the inotify instance
    bool unavailable = false;  // inotify refused once: not tried again
    uint64_t clock = 0;
    std::vector<Listing> listings;
};

NameCache& Cache() {
    static NameCache cache;
    return cache;
}

void Forget(NameCache& c, size_t i, bool removeWatch) {
    if (removeWatch) inotify_rm_watch(c.fd, c.listings[i].wd);
    c.listings[i] = std::move(c.listings.back());
    c.listings.pop_back();
}

Listing* ByWatch(NameCache& c, int wd) {
    for (Listing& l : c.listings)
        if (l.wd == wd) return &l;
    return nullptr;
}

// Applies every change reported since the last call.
void Drain(NameCache& c) {
    if (c.fd < 0) return;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = read(c.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                // Reports were lost: no listing can be trusted.
                while (!c.listings.empty()) Forget(c, c.listings.size() - 1, true);
                continue;
            }
            Listing* l = ByWatch(c, ev->wd);
            if (!l) continue;
            if (ev->mask & (IN_IGNORED | IN_UNMOUNT)) {
                Forget(c, static_cast<size_t>(l - c.listings.data()), false);
                continue;
            }
            const std::string_view name(ev->name, strnlen(ev->name, ev->len));
            if (ev->mask & (IN_CREATE | IN_MOVED_TO)) l->Add(name);
            else if (ev->mask & (IN_DELETE | IN_MOVED_FROM)) l->Remove(name);
            if (l->count > kMaxNames) Forget(c, static_cast<size_t>(l - c.listings.data()), true);
        }
        // A read that left room for the largest report took all there were: no second read needed.
        if (static_cast<size_t>(n) <= sizeof buf - (sizeof(inotify_event) + NAME_MAX + 1)) return;
    }
}

// Reads the folder dir (whose identity ds was just taken) into a new watched listing; nullptr where
// the folder cannot be watched.
Listing* Build(NameCache& c, const std::string& dir, const struct stat& ds) {
    if (c.unavailable) return nullptr;
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat fs;
    if (fstat(fd, &fs) != 0 || fs.st_dev != ds.st_dev || fs.st_ino != ds.st_ino || !WatchableFileSystem(fd)) {
        close(fd);
        return nullptr;
    }
    if (c.fd < 0) {
        c.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (c.fd < 0) {
            c.unavailable = true;
            close(fd);
            return nullptr;
        }
    }
    // The watch goes on the very folder about to be read, and before the read: a change made while
    // it is read is reported too, and applying it again later changes nothing.
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    const int wd = inotify_add_watch(c.fd, proc, kWatchMask);
    if (wd < 0) {
        close(fd);
        return nullptr;
    }
    if (Listing* old = ByWatch(c, wd)) Forget(c, static_cast<size_t>(old - c.listings.data()), false);
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        inotify_rm_watch(c.fd, wd);
        return nullptr;
    }
    Listing l;
    l.path = dir;
    l.dev = static_cast<uint64_t>(ds.st_dev);
    l.ino = static_cast<uint64_t>(ds.st_ino);
    l.wd = wd;
    errno = 0;
    while (dirent* e = readdir(d)) {
        l.Add(e->d_name);
        if (l.count > kMaxNames) break;
    }
    const bool complete = errno == 0 && l.count <= kMaxNames;
    closedir(d);
    if (!complete) {
        inotify_rm_watch(c.fd, wd);
        return nullptr;
    }
    if (c.listings.size() >= kMaxListings) {
        size_t oldest = 0;
        for (size_t i = 1; i < c.listings.size(); ++i)
            if (c.listings[i].lastUse < c.listings[oldest].lastUse) oldest = i;
        Forget(c, oldest, true);
    }
    c.listings.push_back(std::move(l));
    return &c.listings.back();
}

// The listing held for the folder with this identity, if any.
Listing* Held(NameCache& c, const struct stat& ds) {
    for (Listing& x : c.listings)
        if (x.dev == static_cast<uint64_t>(ds.st_dev) && x.ino == static_cast<uint64_t>(ds.st_ino)) return &x;
    return nullptr;
}

// The plain way: reads the whole folder.
int ScanFor(const std::string& dir, std::string_view name, std::string& stored) {
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    bool found = false;
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (!Reachable(n) || !NamesEqualNoCase(n, name)) continue;
        if (!found || n < std::string_view(stored)) stored.assign(n);
        found = true;
    }
    closedir(d);
    return found ? 1 : 0;
}

}  // namespace

int LookupOtherCase(const std::string& dir, std::string_view name, std::string& stored) {
    struct stat ds;
    if (stat(dir.c_str(), &ds) != 0) return -1;
    if (!S_ISDIR(ds.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    NameCache& c = Cache();
    // The folder's identity is taken before the reports are applied: a folder removed and another
    // made under the same number is reported gone before its successor can be mistaken for it.
    Drain(c);
    Listing* l = Held(c, ds);
    if (!l) l = Build(c, dir, ds);
    if (!l) return ScanFor(dir, name, stored);
    l->lastUse = ++c.clock;
    if (l->path != dir) l->path = dir;
    return l->Find(name, stored) ? 1 : 0;
}

bool HeldListingLacks(const std::string& dir, std::string_view name) {
    NameCache& c = Cache();
    // Only a folder already held under this path is asked about: anything else costs nothing here.
    bool held = false;
    for (const Listing& x : c.listings)
        if (x.path == dir) held = true;
    if (!held) return false;
    struct stat ds;
    if (stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) return false;
    Drain(c);
    Listing* l = Held(c, ds);
    if (!l) return false;
    l->lastUse = ++c.clock;
    std::string stored;
    return !l->Find(name, stored);
}

void ResetNameCache() {
    NameCache& c = Cache();
    if (c.fd >= 0) close(c.fd);
    c = NameCache{};
}

}  // namespace host::detail
