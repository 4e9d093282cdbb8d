// The drive table: VELTA_DRIVES and VELTA_SHARES, and where the program starts.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/ascii.h"
#include "platform/files/dos_internal.h"
#include "platform/files/status_ahead.h"

namespace host {
namespace detail {

// The table is built on first use, so static objects in other files can reach it whatever their
// order of construction. The returned reference stays valid when HostDrivesInit assigns a new
// table into it.
HostState& State() {
    static HostState state;
    return state;
}

// A clock installed in clockMs takes precedence. Otherwise seconds and nanoseconds are joined into
// milliseconds: 5 s and 250000000 ns give 5250. The coarse clock is cheap to read but advances
// only with the kernel tick.
int64_t MonotonicMs() {
    if (State().clockMs) return State().clockMs();
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Runs at most once per table: HostDrivesInit marks the state initialised on failure too, so bad
// variables are not parsed again at every call. The error text is then found in initError.
void EnsureInit() {
    if (!State().initialised) HostDrivesInitFromEnv(nullptr);
}

void CloseAllSearches();

}  // namespace detail

namespace {

using detail::HostState;

// Removes repeated and trailing slashes; "/" stays "/".
std::string CleanHostDir(std::string_view dir) {
    // Works on the text alone: links and ".." are left as they are, and an empty name stays empty.
    std::string out;
    for (char c : dir) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Empty parts are kept and the result has at least one part, so callers may read the first without
// a check: "a;;b" gives three parts, "" gives one. The parts are views into s and must not outlive
// it.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// A disk size in bytes: a positive multiple of the 512-byte sector.
bool ParseSize(std::string_view text, uint64_t& value) {
    // Nineteen digits at most keep the sum below 10^19, which fits in 64 bits, so the loop cannot
    // overflow.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value > 0 && value % 512 == 0;
}

// Fills st entry by entry and stops at the first error, leaving st partly filled. HostDrivesInit
// therefore parses into a local table and drops it on failure.
bool ParseDrives(std::string_view text, HostState& st, std::string& error) {
    for (std::string_view entry : Split(text, ';')) {
        // Blank entries are skipped, so a trailing ';' does no harm.
        if (entry.find_first_not_of(" \t") == std::string_view::npos) continue;
        size_t eq = entry.find('=');
        // Exactly one character must stand before '='. This also refuses an entry without '=' and
        // one with a space before its letter.
        if (eq != 1) {
            error = "VELTA_DRIVES: \"" + std::string(entry) + "\" is not LETTER=DIRECTORY";
            return false;
        }
        const char letter = AsciiUpper(entry[0]);
        if (letter < 'A' || letter > 'Z') {
            error = "VELTA_DRIVES: \"" + std::string(entry) + "\" does not start with a drive letter";
            return false;
        }
        DriveInfo& d = st.drives[letter - 'A'];
        if (d.letter) {
            error = std::string("VELTA_DRIVES: drive ") + letter + " is given twice";
            return false;
        }
        // The text after "C=" is the directory, then the flags. As ';' and ',' are separators, a
        // directory name cannot contain either.
        auto items = Split(entry.substr(2), ',');
        if (items[0].empty() || items[0][0] != '/') {
            error = std::string("VELTA_DRIVES: the directory of drive ") + letter + " must be absolute";
            return false;
        }
        d.letter = letter;
        d.hostRoot = CleanHostDir(items[0]);
        struct stat sb;
        // Only something that exists and is not a directory is refused. A missing directory is
        // accepted, so a drive can be mapped before its folder is there.
        if (stat(d.hostRoot.c_str(), &sb) == 0 && !S_ISDIR(sb.st_mode)) {
            error = std::string("VELTA_DRIVES: the directory of drive ") + letter + " is a file";
            return false;
        }
        for (size_t i = 1; i < items.size(); ++i) {
            std::string_view f = items[i];
            if (f.empty()) continue;  // "C=/x," and "C=/x,,ro": an empty flag is no flag
            if (f == "short") d.shortNames = true;
            else if (f == "removable") d.removable = true;
            else if (f == "ro") d.readOnly = true;
            else if (f.substr(0, 5) == "size=") {
                if (!ParseSize(f.substr(5), d.sizeLimit)) {
                    error = std::string("VELTA_DRIVES: \"") + std::string(f) + "\" for drive " + letter +
                            ": the size must be a positive multiple of 512 bytes";
                    return false;
                }
            } else {
                error = std::string("VELTA_DRIVES: unknown or bad flag \"") + std::string(f) + "\" for drive " + letter;
                return false;
            }
        }
    }
    return true;
}

// Turns each entry into a prefix with backslashes and a clean host directory. As in ParseDrives,
// st may be partly filled when this answers false.
bool ParseShares(std::string_view text, HostState& st, std::string& error) {
    for (std::string_view entry : Split(text, ';')) {
        if (entry.find_first_not_of(" \t") == std::string_view::npos) continue;
        size_t eq = entry.find('=');
        // Without '=' the prefix is empty and fails the test below, so that case needs no message
        // of its own.
        std::string prefix(entry.substr(0, eq == std::string_view::npos ? 0 : eq));
        for (char& c : prefix) if (c == '/') c = '\\';
        while (prefix.size() > 2 && prefix.back() == '\\') prefix.pop_back();
        // \\SERVER\SHARE: two leading backslashes, a server, one more backslash, a share.
        bool ok = prefix.size() > 4 && prefix[0] == '\\' && prefix[1] == '\\';
        size_t sep = ok ? prefix.find('\\', 2) : std::string::npos;
        // For \\SRV\DATA the separator is at 5: above 2, so the server has a name, and not last,
        // so the share has one. A further backslash would make it a path inside a share, which is
        // refused.
        ok = ok && sep != std::string::npos && sep > 2 && sep + 1 < prefix.size() &&
             prefix.find('\\', sep + 1) == std::string::npos;
        std::string_view dir = eq == std::string_view::npos ? std::string_view{} : entry.substr(eq + 1);
        if (!ok || dir.empty() || dir[0] != '/') {
            error = "VELTA_SHARES: \"" + std::string(entry) + "\" is not \\\\SERVER\\SHARE=DIRECTORY";
            return false;
        }
        st.shares.push_back({prefix, CleanHostDir(dir)});
    }
    return true;
}

// The part of path below root, or false when root does not hold path.
bool Below(const std::string& root, const std::string& path, std::string& rest) {
    // The root directory needs its own case: its slash is already the separator, so the general
    // test would look for a second one.
    if (root == "/") {
        rest = path.substr(1);
        return true;
    }
    if (path == root) {
        rest.clear();
        return true;
    }
    // The character after the root must be a slash: "/home" holds "/home/u" with rest "u", but not
    // "/homework".
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
        rest = path.substr(root.size() + 1);
        return true;
    }
    return false;
}

// The drive whose root holds the host directory, longest root first; -1 when none. rest gets the part
// below the root.
int DriveHolding(const HostState& st, const std::string& dir, std::string& rest) {
    int best = -1;
    size_t bestLen = 0;
    for (int i = 0; i < 26; ++i) {
        const DriveInfo& d = st.drives[i];
        if (!d.letter) continue;
        // Each root is tried as written and with its links resolved, because getcwd reports a
        // resolved path that a root given through a link would not match. A root that realpath
        // cannot resolve is compared as written only.
        std::string candidates[2] = {d.hostRoot, {}};
        char real[PATH_MAX];
        if (realpath(d.hostRoot.c_str(), real)) candidates[1] = real;
        for (const std::string& root : candidates) {
            std::string r;
            if (root.empty() || !Below(root, dir, r)) continue;
            // Strictly longer, so of two drives with equally long roots the lower letter wins.
            if (best < 0 || root.size() > bestLen) {
                best = i;
                bestLen = root.size();
                rest = r;
            }
        }
    }
    return best;
}

}  // namespace

// Builds the whole table in st and installs it only at the end, so a failed call leaves a table
// already in use as it was. Null or empty drivesText means "C=/"; null sharesText means no shares.
int HostDrivesInit(const char* drivesText, const char* sharesText, std::string* error) {
    HostState st;
    std::string err;
    std::string_view drives = (drivesText && *drivesText) ? drivesText : "C=/";
    if (!ParseDrives(drives, st, err) || (sharesText && !ParseShares(sharesText, st, err))) {
        if (error) *error = err;
        HostState& cur = detail::State();
        if (!cur.initialised) {
            // No usable table: every drive is unmapped rather than guessing a mapping of the host.
            cur.initialised = true;
            cur.initError = err;
        }
        return ERROR_INVALID_PARAMETER;
    }
    char cwd[PATH_MAX];
    std::string dir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    std::string rest;
    int holder = DriveHolding(st, dir, rest);
    if (holder < 0) {
        for (int i = 2; i < 26; ++i) {
            if (st.drives[i].letter) continue;
            st.drives[i].letter = static_cast<char>('A' + i);
            st.drives[i].hostRoot = "/";
            holder = i;
            rest = dir.substr(1);
            break;
        }
    }
    if (holder >= 0) {
        st.currentDrive = holder;
        std::string dos;
        // A backslash inside a host name would read as a separator in a DOS path, so the drive
        // then starts at its root.
        bool usable = rest.find('\\') == std::string::npos;
        for (char c : rest) dos += (c == '/') ? '\\' : c;
        st.curDirs[holder] = usable ? dos : std::string{};
    } else {
        // No letter from C: to Z: was free: start on the first mapped drive, at its root.
        for (int i = 0; i < 26; ++i) {
            if (st.drives[i].letter) {
                st.currentDrive = i;
                break;
            }
        }
    }
    st.initialised = true;
    st.clockMs = detail::State().clockMs;  // a new drive table is no new clock
    // Searches are closed while the table they were opened under is still in place.
    detail::CloseAllSearches();
    detail::State() = std::move(st);
    return NO_ERROR;
}

int HostDrivesInitFromEnv(std::string* error) {
    return HostDrivesInit(std::getenv("VELTA_DRIVES"), std::getenv("VELTA_SHARES"), error);
}

// Accepts either case; null means not a letter or not mapped. The pointer leads into the live
// table, so don't keep it across a HostDrivesInit.
const DriveInfo* HostDrive(char letter) {
    detail::EnsureInit();
    letter = AsciiUpper(letter);
    if (letter < 'A' || letter > 'Z') return nullptr;
    const DriveInfo& d = detail::State().drives[letter - 'A'];
    return d.letter ? &d : nullptr;
}

// Copies in letter order, which a later change of the table does not affect.
std::vector<DriveInfo> HostDrives() {
    detail::EnsureInit();
    std::vector<DriveInfo> out;
    for (const DriveInfo& d : detail::State().drives)
        if (d.letter) out.push_back(d);
    return out;
}

std::vector<ShareInfo> HostShares() {
    detail::EnsureInit();
    return detail::State().shares;
}

// The longest root decides: with C=/ and D=/data, /data/x becomes D:\x. The name need not exist.
// On false dosPath is untouched.
bool HostPathToDos(std::string_view hostPath, std::string& dosPath) {
    detail::EnsureInit();
    const HostState& st = detail::State();
    std::string clean = CleanHostDir(hostPath);
    if (clean.empty() || clean[0] != '/') return false;
    std::string rest;
    int drive = DriveHolding(st, clean, rest);
    if (drive < 0 || rest.find('\\') != std::string::npos) return false;
    dosPath = std::string(1, st.drives[drive].letter) + ":\\";
    for (char c : rest) dosPath += (c == '/') ? '\\' : c;
    return true;
}

// Puts the host layer's shared state back to its start. The fresh HostState is uninitialised, so
// the next drive call reads the environment again, and unlike HostDrivesInit this drops an
// installed clock.
void HostResetForTests() {
    detail::CloseAllSearches();
    detail::ResetStatusAhead();
    detail::ResetNameCache();
    detail::ForgetMissingTarget();
    detail::DropDeferred();
    HostCopyAheadHold(false);
    DosCopyAheadDrop();
    HostCopyAheadPatient(false);
    HostSetDirectoryReadHook(nullptr);
    HostSetPlaceHook(nullptr);
    detail::State() = detail::HostState{};
    HostClearFaults();
    HostCountCalls(false);
}

}  // namespace host
