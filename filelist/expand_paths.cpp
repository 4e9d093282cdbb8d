// A path token with packed lists of drives, directories, names and extensions, expanded into the
// paths it stands for, each made full and loaded.
#include <string>
#include <vector>

#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "platform/ascii.h"
#include "settings/settings_block.h"

namespace {

// Empty parts are kept: "A,,B" gives three parts, and an empty text gives one empty part, so the
// result holds at least one element. The parts are views into s, whose text must outlive them.
std::vector<std::string_view> SplitOn(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

// The result stops growing at kExpandedPathsMax + 1 paths. That one path too many is how
// ExpandSpec learns that the token stood for more than the limit, without the full product being
// built.
std::vector<std::string> ExpandCombinations(std::string_view token,
                                            bool (*dirExists)(std::string_view pattern)) {
    // 1. Drive list: "CD:\X" stands for C:\X and D:\X, "C:D:\X" too; "C:\X" and "C:,D:" are plain.
    std::string drives;
    std::string rest(token);
    for (bool first = true;; first = false) {
        const size_t colon = rest.find(':');
        if (colon == std::string::npos) break;
        // Only the first round may stop here. In "C:D:\X" the second round sees "D:\X", which
        // looks like a plain path but must still give its letter to the list.
        if (first && colon == 1 && rest.size() > 2 && (rest[2] == '\\' || rest[2] == ',')) break;
        for (size_t i = 0; i < colon; ++i) drives.push_back(AsciiUpper(rest[i]));
        rest.erase(0, colon + 1);
    }

    // 2. Directory list and name part.
    std::string dirList, namePart;
    const size_t lastSlash = rest.rfind('\\');
    if (lastSlash == std::string::npos) {
        namePart = rest;
    } else {
        dirList = rest.substr(0, lastSlash + 1);
        namePart = rest.substr(lastSlash + 1);
        if (lastSlash > 0 && rest[lastSlash - 1] == ',' && namePart == "*.?") {
            dirList += namePart;
            namePart.clear();
        }
    }
    // 3. Drive-relative directories inside the name part ("C:,D:*.C").
    const size_t nameColon = namePart.rfind(':');
    // "C:,D:*.C" has no backslash, so all of it arrives as the name part; cutting after the last
    // colon leaves "C:,D:" as directories and "*.C" as the name.
    if (nameColon != std::string::npos) {
        dirList += namePart.substr(0, nameColon + 1);
        namePart.erase(0, nameColon + 1);
    }
    // 4. Names and extensions.
    const size_t dot = namePart.find('.');
    const std::string nameList = namePart.substr(0, dot);
    const std::string extList = dot == std::string::npos ? std::string() : namePart.substr(dot);

    // 5. Every combination, each level starting from its parent's text.
    std::vector<std::string> out;
    const std::vector<std::string_view> dirs =
        dirList.empty() ? std::vector<std::string_view>{""} : SplitOn(dirList, ',');
    const std::vector<std::string_view> names =
        nameList.empty() ? std::vector<std::string_view>{""} : SplitOn(nameList, ',');
    // Without a drive list a single NUL stands for "no drive", so the loop below still runs once.
    const std::string driveLoop = drives.empty() ? std::string(1, '\0') : drives;
    std::string path;
    for (char d : driveLoop) {
        path.clear();
        if (d) {
            path.push_back(d);
            path.push_back(':');
        }
        const size_t driveLen = path.size();
        for (std::string_view dir : dirs) {
            path.resize(driveLen);
            path.append(dir);
            // A bare "C:" must stay without a backslash: "C:*.C" refers to the current folder of
            // the drive, "C:\*.C" to its root.
            if (path.size() > 2 && path.back() != '\\') path.push_back('\\');
            const size_t dirLen = path.size();
            for (std::string_view name : names) {
                path.resize(dirLen);
                path.append(name);
                const size_t nameLen = path.size();
                if (out.size() > kExpandedPathsMax) return out;
                if (extList.empty()) {
                    out.push_back(path);
                    continue;
                }
                if (extList.size() >= 2 && extList[1] == '.') {
                    out.push_back(path + "..");  // C:\WORK\.. names the parent
                    continue;
                }
                // Dropping the leading dot avoids an empty first extension. A lone "." leaves one
                // empty extension, so the path comes out ending in ".".
                const std::vector<std::string_view> exts = SplitOn(std::string_view(extList).substr(1), '.');
                for (size_t k = 0; k < exts.size() && out.size() <= kExpandedPathsMax; ++k) {
                    path.resize(nameLen);
                    path.push_back('.');
                    path.append(exts[k]);
                    if (k + 1 < exts.size()) {
                        // The remaining extensions might belong to one dotted name. For
                        // "C:\MY.OLD.DIR" the first round asks for "C:\MY.OLD.DIR\*"; if that
                        // exists it is the only path added, otherwise "C:\MY.OLD" and then
                        // "C:\MY.DIR" are.
                        std::string whole = path;
                        for (size_t j = k + 1; j < exts.size(); ++j) {
                            whole.push_back('.');
                            whole.append(exts[j]);
                        }
                        whole += "\\*";
                        if (dirExists && dirExists(whole)) {
                            out.push_back(whole);  // a directory whose name holds dots
                            break;
                        }
                    }
                    out.push_back(path);
                }
            }
        }
    }
    return out;
}

// Answers what LoadStartDirectory gave for the last path that reached it, or 0 when none did; a
// path refused or unresolved later on does not change the answer.
int ExpandSpec(std::string_view token, int atStart) {
    int result = 0;
    std::string t(token);
    for (char& c : t)
        if (c == '/') c = '\\';  // typed paths may use either separator
    const std::vector<std::string> paths = ExpandCombinations(t, &DirPatternExists);
    // Too many combinations refuse the whole token before anything is loaded, whereas a single bad
    // path below is reported and the others still go ahead.
    if (paths.size() > kExpandedPathsMax) {
        if (loadHooks.pathRefused) loadHooks.pathRefused(t, "Too many combinations");
        return 0;
    }
    for (std::string p : paths) {
        if (p.size() > kPathMax) {
            if (loadHooks.pathRefused) loadHooks.pathRefused(p, "Path too long");
            continue;
        }
        // MakeFullPath works on p itself, so the text as typed is kept for the message about a
        // path that cannot be resolved.
        const std::string typed = p;
        if (MakeFullPath(p) != 0) {
            if (loadHooks.pathUnresolved) loadHooks.pathUnresolved(typed);
            continue;
        }
        if (OptionIs(Opt::CHANGECURDIR, 'Y')) {
            loadState.chdirCount++;
            // With several paths the last one resolved stays here, while the counter tells how
            // many there were.
            loadState.chdirPath = p;
        }
        if (MakeFullPath(p) != 0) {
            if (loadHooks.pathUnresolved) loadHooks.pathUnresolved(typed);
            continue;
        }
        result = LoadStartDirectory(p, atStart);
        if (atStart && loadHooks.historyAdd) loadHooks.historyAdd("\"" + p + "\"");
    }
    return result;
}
