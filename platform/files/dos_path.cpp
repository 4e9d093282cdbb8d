// DOS paths to host paths: drives, shares, per-drive current directories, "." and "..", and name
// lookup without regard to case.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>

#include "platform/ascii.h"
#include "platform/files/dos_internal.h"

namespace host {
namespace detail {


// Adds the slash only where it is missing, so a host root of "/" gives "/NAME" and not "//NAME".
std::string JoinHost(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// dosRoot already ends in a backslash, so separators go only between the components and a root
// comes out as "C:\".
std::string Resolved::Dos() const {
    std::string out = dosRoot;
    for (size_t i = 0; i < comps.size(); ++i) {
        if (i) out += '\\';
        out += comps[i];
    }
    return out;
}

// Tries the spelling given before any folder search. On false, errno tells the caller why: ENOENT
// for a name absent in every case, or the error that stopped the lookup, which Resolve inspects
// for its last component.
bool LookupName(const std::string& dir, std::string_view name, std::string& stored) {
    struct stat st;
    std::string exact = JoinHost(dir, name);
    // Links are not followed, so a link whose target is gone still counts as an existing name.
    if (fstatat(AT_FDCWD, exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        stored.assign(name);
        return true;
    }
    if (errno != ENOENT) return false;
    const int found = LookupOtherCase(dir, name, stored);
    // A search that simply finds nothing returns 0 without an error of its own, so errno is set
    // here for the caller.
    if (found == 0) errno = ENOENT;
    return found == 1;
}

// Compares the listed names byte by byte. A stat would not do, since a file system that ignores
// case also reports success for another spelling.
bool FolderListsExactly(const std::string& dir, std::string_view name) {
    DIR* d = opendir(dir.c_str());
    if (!d) return true;  // cannot tell: take the name as there, which refuses rather than replaces
    bool found = false;
    while (const dirent* e = readdir(d)) {
        if (name == e->d_name) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

// Splits a DOS path into its root, stored in out, and the remainder, stored in rest. "." and ".."
// are left in rest, and repeated separators can occur there, so callers must handle both.
int ResolveRoot(std::string_view dosPath, Resolved& out, std::string& rest) {
    EnsureInit();
    HostState& st = State();
    out = Resolved{};
    if (dosPath.find('\0') != std::string_view::npos) return ERROR_INVALID_NAME;  // would cut the host path
    std::string p;
    p.reserve(dosPath.size() + 1);
    p = dosPath;
    for (char& c : p) if (c == '/') c = '\\';
    if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
        size_t serverEnd = p.find('\\', 2);
        size_t shareEnd = serverEnd == std::string::npos ? std::string::npos : p.find('\\', serverEnd + 1);
        // "\\SRV\PUB\DIR\A.TXT" gives the prefix "\\SRV\PUB" and the rest "\DIR\A.TXT". With
        // nothing after the share name, the whole string is the prefix and rest is empty.
        std::string prefix = p.substr(0, shareEnd);
        for (const ShareInfo& s : st.shares) {
            if (!NamesEqualNoCase(s.prefix, prefix)) continue;
            out.hostRoot = s.hostRoot;
            out.dosRoot = s.prefix + "\\";
            rest = shareEnd == std::string::npos ? std::string{} : p.substr(shareEnd);
            return NO_ERROR;
        }
        return ERROR_BAD_NET_NAME;
    }
    int drive = st.currentDrive;
    if (p.size() >= 2 && p[1] == ':') {
        const char letter = AsciiUpper(p[0]);
        if (letter < 'A' || letter > 'Z') return ERROR_INVALID_DRIVE;
        drive = letter - 'A';
        p.erase(0, 2);
    }
    const DriveInfo& d = st.drives[drive];
    if (!d.letter) return ERROR_INVALID_DRIVE;
    out.driveIndex = drive;
    out.drive = &d;
    out.hostRoot = d.hostRoot;
    out.dosRoot = std::string(1, d.letter) + ":\\";
    if (!p.empty() && p[0] == '\\') {
        rest = std::move(p);
    } else {
        // A path without a leading separator starts from that drive's own current directory: with
        // "WORK" current on C, "C:X" becomes "\WORK\X". An empty current directory leads to "\\X",
        // whose empty component the callers skip.
        rest = "\\" + st.curDirs[drive];
        if (!p.empty()) rest += "\\" + p;
    }
    // Comes after out is filled in, because DosPathDrive still reads driveIndex when the answer is
    // ERROR_NOT_READY.
    if (d.removable) {
        struct stat sb;
        if (stat(d.hostRoot.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return ERROR_NOT_READY;
    }
    return NO_ERROR;
}

// Builds the host path purely from the spelling given, without looking up any component, so
// success does not mean that the file exists. False is returned for the root itself and for paths
// holding ".", ".." or an inner empty component; host may then hold part of a path.
bool ExactHostPath(std::string_view dosPath, std::string& host) {
    Resolved root;
    std::string rest;
    if (ResolveRoot(dosPath, root, rest) != 0) return false;
    host = root.hostRoot;
    size_t start = 0;
    bool any = false;
    while (start < rest.size()) {
        size_t at = rest.find('\\', start);
        if (at == std::string::npos) at = rest.size();
        const std::string_view c(rest.data() + start, at - start);
        start = at + 1;
        if (c.empty() && !any) continue;  // the separators that start the path
        if (c.empty() || c == "." || c == ".." || c.size() > 255) return false;
        if (host.empty() || host.back() != '/') host += '/';
        host += c;
        any = true;
    }
    return any && host.size() <= kHostPathMax;
}

namespace {

// True when the folder named by comps under root exists, its names matched without regard to case.
bool FolderExists(const std::string& root, const std::vector<std::string>& comps) {
    std::string dir = root;
    for (const std::string& c : comps) dir = JoinHost(dir, c);
    struct stat sb;
    // One stat settles the usual case of names typed as stored. Only when it fails are the folders
    // walked one by one, with each name replaced by its stored spelling before the next is looked
    // up in it.
    if (stat(dir.c_str(), &sb) == 0) return S_ISDIR(sb.st_mode);
    dir = root;
    for (const std::string& c : comps) {
        std::string stored;
        if (!LookupName(dir, c, stored)) return false;
        dir = JoinHost(dir, stored);
    }
    return stat(dir.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

}  // namespace

// Turns a DOS path into host paths plus its DOS components. A missing last name is still a
// success, marked by lastExists being false, so that callers can create it; a missing folder on
// the way is ERROR_PATH_NOT_FOUND. The cheapest answers are tried first: a held listing, one statx
// of the whole path, a search of the last folder, then a walk from the root.
int Resolve(std::string_view dosPath, Resolved& out) {
    std::string rest;
    int rc = ResolveRoot(dosPath, out, rest);
    if (rc) return rc;
    out.comps.reserve(16);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t at = rest.find('\\', start);
        if (at == std::string::npos) at = rest.size();
        std::string_view c(rest.data() + start, at - start);
        // Skipping empty components makes "A\\B" and "A\B\" name the same things as "A\B" and
        // drops the separator at the start.
        if (c.empty() || c == ".") {
        } else if (c == "..") {
            // Leaving a folder needs the folder: "TYPO\.." and "FILE.TXT\.." name nothing.
            if (!out.comps.empty() && !FolderExists(out.hostRoot, out.comps)) return ERROR_PATH_NOT_FOUND;
            if (!out.comps.empty()) out.comps.pop_back();  // ".." above a root is the root
        } else {
            if (c.size() > 255) return ERROR_FILENAME_EXCED_RANGE;
            out.comps.emplace_back(c);
        }
        start = at + 1;
    }
    // Kept apart because the last component may be replaced below by its stored spelling, and
    // DosStoredName and DosTakesCaseTwin need what was typed.
    if (!out.comps.empty()) out.typedLast = out.comps.back();

    size_t total = out.hostRoot.size();
    // The extra one is for the slash before each name: a 6-byte root with "DIR" and "A.TXT" comes
    // to 6 + 4 + 6 = 16.
    for (const std::string& c : out.comps) total += c.size() + 1;
    if (total > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;

    std::string full;
    full.reserve(total + 1);
    full = out.hostRoot;
    for (const std::string& c : out.comps) {
        if (full.empty() || full.back() != '/') full += '/';
        full += c;
    }
    // A new name in a folder whose listing is held (every target of a copy after the first) is known
    // missing from the listing: no walk to a name that is not there.
    if (!out.comps.empty()) {
        const size_t slash = full.rfind('/');
        std::string parent = slash == 0 ? std::string("/") : full.substr(0, slash);
        // True means the folder is there and no spelling of the name is in it. False may only mean
        // that no listing is held, so it proves nothing and the statx below must decide.
        if (slash != std::string::npos && HeldListingLacks(parent, out.comps.back())) {
            out.lastExists = false;
            out.host = std::move(full);
            out.parentHost = std::move(parent);
            return NO_ERROR;
        }
    }
    // Describes a link itself rather than its target. The result is kept in out.st so that
    // FollowStat can often do without a second call.
    if (statx(AT_FDCWD, full.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &out.st) == 0) {
        out.statValid = true;
        out.host = std::move(full);
    } else {
        int err = errno;
        // Only a missing name or a non-folder on the way can be cured by another spelling, so
        // other errors end the lookup here.
        if (err != ENOENT && err != ENOTDIR) {
            if (err == ELOOP) return ERROR_PATH_NOT_FOUND;
            return RcFromErrno(err, ErrnoUse::Path);
        }
        if (out.comps.empty()) return out.drive && out.drive->removable ? ERROR_NOT_READY : ERROR_PATH_NOT_FOUND;
        // Usually only the last name is missing or spelled in another case (a new target): when the
        // folder holding it is there as spelled, the folders on the way need no lookup of their own.
        if (err == ENOENT) {
            const size_t slash = full.rfind('/');
            const std::string parent = slash == 0 ? std::string("/") : full.substr(0, slash);
            std::string stored;
            const int found = LookupOtherCase(parent, out.comps.back(), stored);
            if (found >= 0) {
                // With "README.TXT" on disk and "readme.txt" typed, the component and host take
                // the stored spelling while typedLast keeps the typed one. A negative result means
                // the folder could not be searched as spelled, and the walk below takes over.
                if (found == 1) out.comps.back() = stored;
                else out.lastExists = false;
                out.host = JoinHost(parent, out.comps.back());
                out.parentHost = parent;
                return NO_ERROR;
            }
        }
        std::string dir = out.hostRoot;
        for (size_t i = 0; i < out.comps.size(); ++i) {
            std::string stored;
            if (LookupName(dir, out.comps[i], stored)) {
                out.comps[i] = stored;
                dir = JoinHost(dir, stored);
            } else if (i + 1 == out.comps.size()) {
                // Relies on errno as LookupName left it: here the parent is not a folder, so the
                // last name could not be created in it either.
                if (errno == ENOTDIR) return ERROR_PATH_NOT_FOUND;
                out.lastExists = false;
                dir = JoinHost(dir, out.comps[i]);
            } else {
                return ERROR_PATH_NOT_FOUND;
            }
        }
        out.host = std::move(dir);
    }
    if (out.comps.empty()) {
        // A root has no parent within the drive or share, so it serves as its own.
        out.parentHost = out.hostRoot;
    } else {
        size_t slash = out.host.rfind('/');
        out.parentHost = slash == 0 ? std::string("/") : out.host.substr(0, slash);
    }
    return NO_ERROR;
}

// Gives what stat would give for the resolved path, following links. Returns 0, or -1 with errno
// set when the real stat fails.
int FollowStat(const Resolved& r, struct stat& out) {
    // The stored data describes the link itself, so a link needs a real stat, as does a result
    // that never reached a successful statx.
    if (!r.statValid || S_ISLNK(r.st.stx_mode)) return stat(r.host.c_str(), &out);
    const struct statx& x = r.st;
    out = {};
    // statx reports device numbers in two halves; they are joined so that st_dev compares equal to
    // one from an ordinary stat.
    out.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    out.st_ino = x.stx_ino;
    out.st_mode = x.stx_mode;
    out.st_nlink = x.stx_nlink;
    out.st_uid = x.stx_uid;
    out.st_gid = x.stx_gid;
    out.st_rdev = makedev(x.stx_rdev_major, x.stx_rdev_minor);
    out.st_size = static_cast<off_t>(x.stx_size);
    out.st_blksize = static_cast<blksize_t>(x.stx_blksize);
    out.st_blocks = static_cast<blkcnt_t>(x.stx_blocks);
    out.st_atim = {x.stx_atime.tv_sec, x.stx_atime.tv_nsec};
    out.st_mtim = {x.stx_mtime.tv_sec, x.stx_mtime.tv_nsec};
    out.st_ctim = {x.stx_ctime.tv_sec, x.stx_ctime.tv_nsec};
    return 0;
}

int CheckWritable(const Resolved& r) {
    return (r.drive && r.drive->readOnly) ? ERROR_WRITE_PROTECT : NO_ERROR;
}

// Write protection is reported before any fault in the name. On a drive with short names the name
// is changed to capitals in place, but only once it has passed the check, so callers must go on
// with the changed string.
int CheckNewName(const Resolved& r, std::string& name) {
    if (int rc = CheckWritable(r)) return rc;
    if (r.drive && r.drive->shortNames) {
        if (int rc = Check83(name)) return rc;
        name = UpperCaseName(name);
    }
    return NO_ERROR;
}

}  // namespace detail

// hostPath is written only on success, which includes a path whose last name does not exist yet.
int DosPathToHost(std::string_view dosPath, std::string& hostPath) {
    detail::Resolved r;
    int rc = detail::Resolve(dosPath, r);
    if (rc == 0) hostPath = r.host;
    return rc;
}

// canonicalDos is built from the resolved components, so "." and ".." are gone and any spelling
// corrected by the lookup is shown as stored.
int DosPathToHostEx(std::string_view dosPath, std::string& hostPath, std::string& canonicalDos) {
    detail::Resolved r;
    int rc = detail::Resolve(dosPath, r);
    if (rc == 0) {
        hostPath = r.host;
        canonicalDos = r.Dos();
    }
    return rc;
}

// Reads the parent folder itself, because Resolve keeps the typed spelling whenever statx accepts
// it, and a file system that ignores case accepts any.
int DosStoredName(std::string_view path, std::string& stored) {
    detail::Resolved r;
    if (int rc = detail::Resolve(path, r)) return rc;
    if (r.isRoot()) return ERROR_FILE_NOT_FOUND;
    DIR* d = opendir(r.parentHost.c_str());
    if (!d) return RcFromErrno(errno, ErrnoUse::Path);
    const std::string& typed = r.typedLast;
    bool found = false;
    stored.clear();
    while (const dirent* e = readdir(d)) {
        const std::string_view name(e->d_name);
        if (name == typed) {
            stored.assign(name);
            found = true;
            break;
        }
        // Among several spellings the smallest in byte order wins, whatever order the folder is
        // read in, as in LookupOtherCase: for "readme", "README" is taken before "Readme".
        if (NamesEqualNoCase(name, typed) && (!found || name < stored)) {
            stored.assign(name);
            found = true;
        }
    }
    closedir(d);
    return found ? NO_ERROR : ERROR_FILE_NOT_FOUND;
}

// True when the path reaches an existing entry only through a different spelling, with nothing
// present under the typed one.
bool DosTakesCaseTwin(std::string_view path) {
    detail::Resolved r;
    if (detail::Resolve(path, r) != 0 || r.isRoot() || !r.lastExists) return false;
    std::string stored;
    if (DosStoredName(path, stored) != 0 || stored == r.typedLast) return false;
    // A file system that ignores case finds the typed spelling too: there it is the same file.
    struct stat sb;
    return fstatat(AT_FDCWD, detail::JoinHost(r.parentHost, r.typedLast).c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == ENOENT;
}

char DosPathDrive(std::string_view dosPath) {
    detail::Resolved r;
    std::string rest;
    int rc = detail::ResolveRoot(dosPath, r, rest);
    // A removable drive with no medium still has a letter, so ERROR_NOT_READY counts as an answer;
    // index 2 gives 'C'. Other failures give 0.
    if ((rc == 0 || rc == ERROR_NOT_READY) && r.driveIndex >= 0) return static_cast<char>('A' + r.driveIndex);
    return 0;
}

}  // namespace host
