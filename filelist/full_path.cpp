// Making a typed path absolute and canonical.
#include <string>

#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "platform/ascii.h"

// Each branch below turns one relative form into a path with its drive and root, and
// ResolveFullPath then finishes the result. A return of 1 from here means failure, and p may
// already have been changed by then.
int MakeFullPath(std::string& p) {
    size_t lead = p.find_first_not_of(' ');
    p.erase(0, lead == std::string::npos ? p.size() : lead);
    // Runs before the tests below, which look for backslashes only, so that //a/b is recognised as
    // a network path.
    for (char& c : p)
        if (c == '/') c = '\\';
    if (p.empty()) return 1;
    if (p.size() >= 2 && p[1] == ':') p[0] = AsciiUpper(p[0]);
    if (p.size() >= 2 && p[1] == ':' && !IsAsciiLetter(p[0])) return 1;  // a drive is a letter

    const bool network = p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
    const char drive = CurrentDriveLetter();

    // ..\X from the current drive: C:..\X
    if (p.size() >= 2 && p[0] == '.' && p[1] == '.' && (p.size() == 2 || !IsAsciiLetter(p[2]))) {
        if (!drive) return 1;
        p.insert(0, std::string(1, drive) + ":");
    }

    std::string cur;
    if (p == "\\") {
        if (!drive) return 1;
        p = std::string(1, drive) + ":\\";
    } else if (p == ".") {
        if (!drive || !DriveCurrentDir(drive, cur)) return 1;
        p = cur;
    } else if (p.size() >= 2 && p[1] == ':' && (p.size() == 2 || p[2] != '\\')) {
        // Drive-relative: that drive's current directory goes in between.
        if (!IsAsciiLetter(p[0]) || !DriveCurrentDir(p[0], cur)) return 1;
        std::string rest = p.substr(2);
        if (rest.size() >= 3 && rest[0] == '.' && rest[1] == '.' && rest[2] == '\\') {
            const size_t cut = cur.rfind('\\');
            if (cut != std::string::npos && cut > 2) cur.resize(cut);
            else cur.resize(3);
            rest.erase(0, 3);
        }
        if (!rest.empty() && cur.back() != '\\') cur.push_back('\\');
        p = cur + rest;
    } else if (p[0] == '\\' && !network) {
        if (!drive) return 1;
        p.insert(0, std::string(1, drive) + ":");
    } else if (!network && !(p.size() >= 3 && p[1] == ':' && p[2] == '\\')) {
        if (!drive || !DriveCurrentDir(drive, cur)) return 1;
        const size_t curCut = cur.rfind('\\');
        // With C:\Work current, Work gives C:\Work, or C:\Work\Work if that exists. The comparison
        // is case-sensitive, and a root has no name to match.
        const bool ownName = cur.size() > 3 && curCut != std::string::npos && cur.compare(curCut + 1, std::string::npos, p) == 0;
        if (cur.back() != '\\') cur.push_back('\\');
        // The current folder's own name means the folder itself, unless it has an entry of that name.
        if (ownName && !PathExists(cur + p)) {
            cur.pop_back();
            p = cur;
        } else {
            p = cur + p;
        }
    }
    if (p.size() > kPathMax) return 1;
    return ResolveFullPath(p, network);
}
