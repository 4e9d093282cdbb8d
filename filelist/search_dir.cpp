// Loading one full path: the pattern split off, the directory searched, subtrees on request.
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/load_progress.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"

namespace {

bool IsDots(const std::string& n) { return n == "." || n == ".."; }

// A pattern that every name matches: the first pass then already saw every subdirectory.
bool MatchesAll(const std::string& pattern) {
    // The patterns start with a backslash because SplitPattern cuts in front of it; an empty one
    // means that the path had no wildcard.
    return pattern.empty() || pattern == "\\*" || pattern == "\\*.*";
}

}  // namespace

void TrimBackslash(std::string& p) {
    // One backslash at most goes, so "C:\" becomes "C:" and SearchDir can join "\*" to it without
    // doubling the separator.
    if (!p.empty() && p.back() == '\\') p.pop_back();
}

// Leaves the directory in q and the pattern in loadState.searchPattern: "C:\SRC\*.C" gives
// "C:\SRC" and "\*.C". Answers 0 when both are usable and 1 when the path cannot be searched.
int SplitPattern(std::string& q) {
    const bool network = q.size() >= 2 && q[0] == '\\' && q[1] == '\\';
    if (network && q.size() > 3) {
        size_t slashes = 0;
        for (size_t i = 2; i < q.size(); ++i) slashes += q[i] == '\\';
        // "\\SRV\SHARE" has one backslash after the leading pair, so it becomes "\\SRV\SHARE\*"
        // and the share itself is later split off as the directory.
        if (slashes < 2) q += "\\*";
    }
    if (q.size() > 3) {
        DirSearch s;
        host::FileFindBuf3 rec;
        const FindResult r = s.First(q, rec);
        if (r == FindResult::GiveUp || r == FindResult::Skip) return 1;
        const bool isDir = r == FindResult::Found && (rec.attrFile & host::FILE_DIRECTORY);
        // A name that is not a directory is taken as a prefix: "C:\SRC\MAIN" becomes
        // "C:\SRC\MAIN*".
        if (!isDir && q.find('*') == std::string::npos) q.push_back('*');
    }
    loadState.searchPattern.clear();
    const size_t wild = q.find_first_of("*?");
    if (wild == std::string::npos) return 0;
    const size_t slash = q.rfind('\\', wild);
    if (slash != std::string::npos) {
        loadState.searchPattern = q.substr(slash);
        q.resize(slash);
        // A path such as "\*.C" leaves nothing before its backslash, so the root of the current
        // drive is meant.
        if (q.empty()) {
            const char d = CurrentDriveLetter();
            if (!d) return 1;
            q = std::string(1, d) + ":";
        }
    } else {
        // A bare pattern such as "*.C" applies to the current directory, which has to be asked for
        // by drive.
        loadState.searchPattern = "\\" + q;
        const char d = CurrentDriveLetter();
        std::string cur;
        if (!d || !DriveCurrentDir(d, cur)) return 1;
        TrimBackslash(cur);
        q = cur;
    }
    return 0;
}

// Answers 0 to stop the whole load and 1 to go on, even if this folder was skipped. The parameter
// after names the folder that follows this subtree and serves only as a read-ahead hint.
int SearchDir(const std::string& d, const std::string& after) {
    const std::string& pattern = loadState.searchPattern;
    const std::string text = d + (pattern.empty() ? std::string("\\*") : pattern);
    // "C:" with "\*" makes four characters: a drive root, where a ".." entry is dropped.
    const bool root = text.size() == 4 || (text.size() == 5 && text[4] == ' ');
    if (text.size() > kPathMax) {
        if (loadHooks.pathRefused) loadHooks.pathRefused(text, "Path too long");
        return 1;  // too deep to name: this branch is left out, the rest goes on
    }
    const bool tree = loadState.subtreeSearch != 0;
    const bool collect = tree && MatchesAll(pattern);
    std::vector<std::string> subdirs;

    NoteLoadFolder(d);
    host::FileFindBuf3 rec;
    {
        // The inner scope ends this search before the recursion starts, so nested levels do not
        // each hold one open.
        DirSearch s;
        FindResult r = s.First(text, rec);
        if (r == FindResult::GiveUp) return 0;
        if (r == FindResult::Skip) {
            loadState.skippedDirs++;
            return 1;
        }
        // The folder searched next, while this one is listed: the one after this subtree unless a
        // subdirectory turns up.
        if (collect) host::HostSearchAhead(after);
        TextRef sharedPath = 0;
        for (; r == FindResult::Found; r = s.Next(rec)) {
            const std::string& n = rec.achName;
            if (n == ".") continue;
            if (n == ".." && root) continue;
            if (!AddEntry(d, EntryFromRecord(rec), sharedPath)) return 0;
            NoteLoadEntry();
            // Symbolic links are listed but not entered, which keeps a link to a parent folder
            // from making the walk endless.
            if (collect && (rec.attrFile & host::FILE_DIRECTORY) && !rec.symlink && !IsDots(n)) {
                subdirs.push_back(n);
                if (subdirs.size() == 1) host::HostSearchAhead(d + "\\" + n);
            }
        }
        if (r == FindResult::GiveUp) return 0;
    }
    if (!tree) return 1;

    // A pattern such as "\*.C" hides most subdirectories from the first pass, so a second one
    // lists directories under every name. If it is skipped, the folder simply has no subtrees to
    // visit.
    if (!collect) {
        DirSearch s;
        FindResult r = s.First(d + "\\*", rec, DirSearch::kDirsOnly);
        if (r == FindResult::GiveUp) return 0;
        for (; r == FindResult::Found; r = s.Next(rec)) {
            if ((rec.attrFile & host::FILE_DIRECTORY) && !rec.symlink && !IsDots(rec.achName))
                subdirs.push_back(rec.achName);
        }
        if (r == FindResult::GiveUp) return 0;
    }
    for (size_t k = 0; k < subdirs.size(); ++k) {
        loadState.searchDepth++;
        // With subdirectories A and B, A is told that B follows, and B, the last, inherits this
        // folder's own successor.
        const int ok = SearchDir(d + "\\" + subdirs[k], k + 1 < subdirs.size() ? d + "\\" + subdirs[k + 1] : after);
        // The depth is restored before the result is tested, so it stays balanced when the load
        // stops early.
        loadState.searchDepth--;
        if (!ok) return 0;
    }
    return 1;
}

int LoadStartDirectory(std::string_view fullPath, int atStart) {
    LoadProgressScope progress;
    std::string q(fullPath);
    TrimBackslash(q);
    if (SplitPattern(q) != 0) return 0;
    const int before = fileList.entryCount;
    // The result is not used: entries added before a stop still count. The answer is 1 whenever
    // the list holds anything, including entries from earlier paths.
    SearchDir(q);
    host::HostSearchAhead({});
    if (fileList.entryCount > before && loadHooks.entriesAdded) loadHooks.entriesAdded();
    if (fileList.entryCount > 0) return 1;
    if (loadHooks.noFiles) loadHooks.noFiles(fullPath, atStart);
    return 0;
}
