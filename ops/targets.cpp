/*
 * Most functions here rewrite the caller's string in place and answer whether the result can be
 * used. CheckTargetDir is the longest route: a device name leaves early, then MakeFullPath or,
 * when that fails, AbsolutePathText makes the path absolute, DirectoryExists asks the disk, and
 * AskCreatePath is reached only when FileInTheWay finds no file on the path. The disk helpers put
 * their return code in fsState.lastRc before calling CritError, and a positive answer from it
 * repeats the query.
 */
#include "ops/targets.h"

#include <vector>

#include "console/messages.h"
#include "filelist/loader.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "ops/date_parse.h"
#include "ops/make_path.h"
#include "ops/rename_name.h"
#include "platform/ascii.h"

namespace {

// The drive's current directory through the critical-error reporter; false when it cannot be read.
bool ReadDriveDir(int drive, std::string& dir) {
    // critDrive counts from 0 and drive from 1, so C: arrives as 3 and is stored as 2.
    fsState.critDrive = drive - 1;
    int rc, answer;
    do {
        rc = host::DosQueryCurrentDir(drive, dir);
        fsState.lastRc = rc;
        answer = CritError();
    } while (answer > 0);
    return rc == 0;
}

// 1 the directory exists, 0 it does not, -1 the user gave up on a media error.
int DirectoryExists(const std::string& dir) {
    host::FileStatus3 info;
    int answer, rc;
    do {
        rc = host::DosQueryPathInfo(dir, info);
        // A missing file or path is an ordinary answer here, so it is stored as 0 and not reported
        // as a drive error.
        const bool plain = rc == 0 || rc == host::ERROR_FILE_NOT_FOUND || rc == host::ERROR_PATH_NOT_FOUND;
        fsState.lastRc = plain ? 0 : rc;
        if (!plain) SetCritDriveOf(dir);
        answer = CritError();
    } while (answer > 0);
    if (answer == -1) return -1;
    return rc == 0 && (info.attrFile & host::FILE_DIRECTORY) ? 1 : 0;
}

// The first part of dir (ending in "\\"), from the whole path up, that exists and is a file; empty
// when the first existing part is a directory or nothing can be read.
std::string FileInTheWay(const std::string& dir) {
    std::string part = dir;
    if (!part.empty() && part.back() == '\\') part.pop_back();
    // Three characters cover "C:\", which is never queried itself. "C:\A\B\" is tried as "C:\A\B",
    // then "C:\A"; the next cut leaves "C:", which is shorter than root and ends the loop.
    const size_t root = part.size() >= 2 && part[1] == ':' ? 3 : 0;
    while (part.size() > root) {
        host::FileStatus3 info;
        const int rc = host::DosQueryPathInfo(part, info);
        if (rc == 0) return info.attrFile & host::FILE_DIRECTORY ? std::string() : part;
        // Any other error says nothing about a file in the way, so the search ends with an empty
        // answer.
        if (rc != host::ERROR_FILE_NOT_FOUND && rc != host::ERROR_PATH_NOT_FOUND) return {};
        const size_t slash = part.rfind('\\');
        if (slash == std::string::npos) break;
        part.resize(slash);
    }
    return {};
}

}  // namespace

void StripQuotes(std::string& text) {
    // Only a leading quote starts the removal: "a b"\c becomes a b\c, while a"b stays as it is.
    if (text.empty() || text[0] != '"') return;
    std::erase(text, '"');
}

void UpperDriveLetter(std::string& text) {
    const size_t colon = text.find(':');
    if (colon != std::string::npos && colon > 0) text[colon - 1] = AsciiUpper(text[colon - 1]);
}

bool RefuseWildCards(std::string_view text) {
    if (!HasWildCards(text)) return false;
    AskContinue("Wild cards not allowed");
    return true;
}

bool IsDeviceWord(std::string_view name) {
    for (const char* device : {"prn", "con", "lpt1", "lpt2"})
        if (host::NamesEqualNoCase(name, device)) return true;
    return false;
}

int IsDeviceName(std::string& text) {
    // The colon is required: "prn:" is cut to "prn" and answers 1, but a bare "prn" answers 0 and
    // is not changed.
    if (text.empty() || text.back() != ':' || !IsDeviceWord(std::string_view(text).substr(0, text.size() - 1)))
        return 0;
    text.pop_back();
    return 1;
}

void CompleteTarget(std::string& text) {
    if (text.size() < 2 || text.back() == ':' || text.back() == '\\') return;
    // The colon is added as a trial, because IsDeviceName accepts a device only with one. "prn"
    // becomes "prn:", is stripped and gets its colon back; "docs" becomes "docs:", is refused, and
    // the trial colon is overwritten to give "docs\".
    text.push_back(':');
    if (IsDeviceName(text))
        text.push_back(':');
    else
        text.back() = '\\';
}

int DriveTarget(std::string& text, int drive) {
    std::string dir;
    // The range test comes first, so the drive is queried, and the letter below computed, only for
    // 1 to 26 (A to Z).
    if (drive < 1 || drive > 26 || !ReadDriveDir(drive, dir)) {
        AskContinue("Drive does not exist");
        return 0;
    }
    text = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\" + dir;
    // In a root directory dir is empty and the text already ends in a backslash; a second one must
    // not follow.
    if (text.back() != '\\') text.push_back('\\');
    return 1;
}

bool AbsolutePathText(std::string& text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    std::string prefix;
    std::string rest = text;
    // The slashes were turned just before, so "//srv/x" is recognised here too and comes back as
    // "\\srv\x", with its dots unresolved.
    if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '\\') return true;  // a share: as it stands
    int driveNo = 0;
    uint32_t map = 0;
    if (rest.size() >= 2 && rest[1] == ':') {
        if (!IsAsciiLetter(rest[0])) return false;
        prefix = std::string(1, AsciiUpper(rest[0])) + ":";
        rest.erase(0, 2);
    } else {
        if (host::DosQueryCurrentDisk(driveNo, map) != 0) return false;
        prefix = std::string(1, static_cast<char>('A' + driveNo - 1)) + ":";
    }
    // A path without a leading backslash is relative to its own drive's current directory: "D:SUB"
    // with WORK current on D: gives "\WORK\SUB".
    if (rest.empty() || rest[0] != '\\') {
        std::string dir;
        if (host::DosQueryCurrentDir(prefix[0] - 'A' + 1, dir) != 0) return false;
        rest = "\\" + dir + (dir.empty() ? "" : "\\") + rest;
    }
    std::vector<std::string> parts;
    // Starting at 1 steps over the leading backslash. Empty pieces from doubled backslashes are
    // dropped, and ".." at the root stays there: "\A\..\..\B" on C: ends as "C:\B".
    size_t i = 1;
    while (i <= rest.size()) {
        size_t j = rest.find('\\', i);
        if (j == std::string::npos) j = rest.size();
        std::string part = rest.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    text = prefix + "\\";
    for (size_t k = 0; k < parts.size(); ++k) text += (k ? "\\" : "") + parts[k];
    // A typed trailing backslash is kept, but the bare root "C:\" already has its own.
    if (rest.size() > 1 && rest.back() == '\\' && text.back() != '\\') text.push_back('\\');
    return true;
}

int CheckTargetDir(std::string& text, int& askCreate) {
    if (IsDeviceName(text)) {
        text.push_back(':');
        return 1;
    }
    // A single letter names a drive: its root.
    if (text.size() == 1 && IsAsciiLetter(text[0])) text = std::string(1, AsciiUpper(text[0])) + ":\\";
    // The fallback starts again from the typed text, whatever the failed MakeFullPath left in
    // text.
    const std::string typed = text;
    if (MakeFullPath(text) != 0) {
        // A directory on the way is missing: the path is made absolute by name, so that it can be
        // created; a drive that cannot be read is told.
        text = typed;
        if (!AbsolutePathText(text)) {
            AskContinue("Drive does not exist");
            return 0;
        }
        // AbsolutePathText does not read a drive when the path is already absolute, so the drive
        // is tried here. Its letter is upper case by now, which makes the subtraction give 1 to
        // 26. Shares have no letter and pass by.
        if (text.size() >= 2 && text[1] == ':') {
            std::string dir;
            if (!ReadDriveDir(text[0] - 'A' + 1, dir)) {
                AskContinue("Drive does not exist");
                return 0;
            }
        }
    }
    if (text.size() > kPathMax) {
        AskContinue("Path too long");
        return 0;
    }
    // The query below gets "C:\" for a drive but "C:\A" without its trailing backslash for
    // anything deeper.
    if (text.size() == 1) text = std::string(1, AsciiUpper(text[0])) + ":\\";
    else if (text.size() == 2) text.push_back('\\');
    else if (text.size() > 3 && text.back() == '\\') text.pop_back();
    const int exists = DirectoryExists(text);
    if (exists < 0) return 0;
    if (text.back() != '\\') text.push_back('\\');
    if (exists == 1) return 1;
    // A file where a directory should be cannot be made one: say so instead of offering to.
    const std::string file = FileInTheWay(text);
    if (!file.empty()) {
        fsState.lastRc = 0;
        ShowMessage(file);
        AskContinue("Target is a file, not a directory");
        return 0;
    }
    return AskCreatePath(text, askCreate, "");
}

int AskSinceDate(std::string& text, uint32_t& date) {
    if (!text.empty()) {
        const size_t blank = text.find(' ');
        const std::string word = text.substr(0, blank);
        const int answer = ParseDate(word, date);
        // The first word is used up even when it is no valid date; the blanks after it go too, so
        // text starts at the next word or is empty.
        if (blank == std::string::npos) {
            text.clear();
        } else {
            const size_t next = text.find_first_not_of(' ', blank);
            text = next == std::string::npos ? std::string() : text.substr(next);
        }
        return answer;
    }
    AskDate(text);
    if (text.empty()) {
        uint32_t time = 0;
        GetSysTD(time, date);
        return 1;
    }
    const int answer = ParseDate(text, date);
    // The answer is cleared so that the caller does not take it for text following the date.
    text.clear();
    return answer;
}
