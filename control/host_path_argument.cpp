/*
 * Tells host paths such as "/home/x" from options that also start with "/", and turns them into
 * DOS paths. IsHostPathArgument makes the choice, and MapHostPath normalizes the path and converts
 * it. Both reach the file system through a HostPathProbe, so callers can supply other functions
 * than the real ones.
 */
#include "control/host_path_argument.h"

#include <vector>

#include "platform/ascii.h"
#include "platform/files/dos.h"
#include "sort/sort_keys.h"

namespace {

constexpr std::string_view kUserProf = "/USERPROF=";

bool HostExists(std::string_view hostPath) {
    const std::string clean = NormalizeHostPath(hostPath);
    if (host::HostPathExists(clean)) return true;
    // Names are found without regard to case inside the drives, so "/TMP" is there when "/tmp" is.
    std::string dos;
    // The root is left out of the search, as it has no entry name to look up.
    if (clean == "/" || !host::HostPathToDos(clean, dos)) return false;
    host::HDIR hdir = host::HDIR_CREATE;
    host::FileFindBuf3 buf;
    // Hidden, system and directory entries count as well as files.
    if (host::DosFindFirst(dos, hdir, 0x0016, buf) != 0) return false;
    host::DosFindClose(hdir);
    return true;
}

bool HostToDos(std::string_view hostPath, std::string& dosPath) { return host::HostPathToDos(hostPath, dosPath); }

}  // namespace

const HostPathProbe& RealHostPathProbe() {
    static const HostPathProbe probe{HostExists, HostToDos};
    return probe;
}

// Accepts key letters, each with an optional A or D behind it. An A or D right after a key letter
// is taken as its direction, not as a key. Empty text passes, so a bare "/S" is an option.
bool IsSortOrderText(std::string_view letters) {
    for (size_t i = 0; i < letters.size(); ++i) {
        if (SortKeyFromLetter(letters[i]) < 0) return false;
        if (i + 1 < letters.size()) {
            const char d = letters[i + 1];
            if (d == 'A' || d == 'a' || d == 'D' || d == 'd') ++i;
        }
    }
    return true;
}

bool IsExactOption(std::string_view arg) {
    const std::string upper = AsciiUpperCopy(arg);
    if (upper == "/D" || upper == "/T" || upper == "/PROFILE") return true;
    // The prefix is enough: without this test the second "/" in "/USERPROF=/home/x" would make it
    // a host path.
    if (upper.compare(0, kUserProf.size(), kUserProf) == 0) return true;
    return upper.compare(0, 2, "/S") == 0 && IsSortOrderText(std::string_view(upper).substr(2));
}

bool IsHostPathArgument(std::string_view arg, const HostPathProbe& probe) {
    if (arg.empty() || arg[0] != '/' || IsExactOption(arg)) return false;
    // A second "/" settles it without a lookup; a single name such as "/tmp" must exist.
    return arg.find('/', 1) != std::string_view::npos || (probe.exists && probe.exists(arg));
}

// Works on the text alone and expects a leading "/", as reading starts at index 1. "/a/./b/../c/"
// becomes "/a/c/", and "/a/.." becomes "/".
std::string NormalizeHostPath(std::string_view hostPath) {
    std::vector<std::string_view> parts;
    size_t start = 1;
    while (start <= hostPath.size()) {
        size_t end = hostPath.find('/', start);
        if (end == std::string_view::npos) end = hostPath.size();
        const std::string_view part = hostPath.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root is dropped, so the result never climbs above "/".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (std::string_view p : parts) {
        out += '/';
        out += p;
    }
    // A last part of "." or ".." or a trailing "/" names a folder: keep saying so.
    const bool folder = hostPath.size() > 1 &&
                        (hostPath.back() == '/' || hostPath.ends_with("/.") || hostPath.ends_with("/.."));
    if (out.empty() || folder) out += '/';
    return out;
}

// dosPath is written only when the answer is Mapped.
HostPathMapping MapHostPath(std::string_view hostPath, const HostPathProbe& probe, std::string& dosPath) {
    const std::string clean = NormalizeHostPath(hostPath);
    // A backslash separates folders in DOS paths, so a host name containing one cannot be
    // expressed.
    if (clean.find('\\') != std::string::npos) return HostPathMapping::NotNameable;
    std::string dos;
    if (!probe.toDos || !probe.toDos(clean, dos)) return HostPathMapping::NoDrive;
    // The drive table folds the trailing "/" away; the loader reads it as "the folder's contents".
    if (clean.size() > 1 && clean.back() == '/' && !dos.ends_with('\\')) dos += '\\';
    dosPath = dos;
    return HostPathMapping::Mapped;
}
