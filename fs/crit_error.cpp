/*
 * Turns a stored error code into a message and an answer that tells the calling loop to repeat,
 * skip or give up. A caller puts the code in fsState.lastRc, names the path through SetCritDriveOf
 * if there is one, and calls CritError. That consumes both, answers codes 0 and 2 itself and hands
 * the others to the installed handler. The count of repeated code 2 stays in fsState between
 * calls, so a loop must also report its successes to reset it.
 */
#include "fs/crit_error.h"

#include <cstdio>
#include <utility>

#include "fs/fs_state.h"
#include "platform/files/dos.h"

namespace {

CritErrorHandler handler = nullptr;

// A code 2 that persists is retried silently this many times, then the file is skipped.
constexpr int kNotFoundRetries = 3;

}  // namespace

int CritDriveOf(std::string_view path) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return -1;
    char d = path.size() >= 2 && path[1] == ':' ? path[0] : 0;
    if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 32);
    if (d < 'A' || d > 'Z') {
        int drive = 0;
        uint32_t map = 0;
        // The host counts drives from 1, so 3 gives 'C' here and index 2 below. If the query fails
        // or the number is out of range, the answer is -1.
        d = host::DosQueryCurrentDisk(drive, map) == 0 && drive >= 1 && drive <= 26 ? static_cast<char>('A' + drive - 1)
                                                                                    : 0;
    }
    return d ? d - 'A' : -1;
}

void SetCritDriveOf(std::string_view path) {
    fsState.critPath.assign(path);
    fsState.critDrive = CritDriveOf(path);
}

std::string CritErrorMessage(int rc, char driveLetter) {
    // The leading blank is part of the text, so drive A shows as "[ A:]"; without a letter a
    // question mark stands in.
    char drive[4] = {' ', driveLetter ? driveLetter : '?', ':', 0};
    char text[96];
    switch (rc) {
    case 3: return "Path not Found";
    case 5: return "Access Denied";
    case 8: return "Out of Disk Space";
    case 11: return "Unknown Format on Diskette";
    case 12: return "Invalid Access";
    case 15: return "Invalid Drive";
    case 19: return "Disk is write protected";
    case 21: return "No diskette in drive, please insert a diskette";
    case 23: case 25: case 26: case 27: case 31: return "Disk may be defective or may need formatting";
    case 28: return "Out of Paper";
    case 32: return "Sharing Violation, file is in use";
    case 33: return "Lock Violation, file is locked";
    case 65: return "Network access denied, can't retry";
    case 67: return "Bad Network Name, can't retry";
    case 107: return "There is no B: drive, can't retry";
    case 108:
        std::snprintf(text, sizeof text, "Drive is locked [%s]", drive);
        return text;
    default:
        std::snprintf(text, sizeof text, "Critical Error %d [%s]", rc, drive);
        return text;
    }
}

bool IsNameNotThere(int rc) {
    return rc == host::ERROR_FILE_NOT_FOUND || rc == host::ERROR_PATH_NOT_FOUND || rc == host::ERROR_INVALID_DRIVE ||
           rc == host::ERROR_BAD_NET_NAME || rc == host::ERROR_INVALID_NAME ||
           rc == host::ERROR_FILENAME_EXCED_RANGE;
}

// The range takes in sharing violation 32 and lock violation 33, so a file in use can be retried
// as well.
bool IsMediaError(int rc) { return (rc >= 19 && rc <= 33) || rc == 108; }

bool RetryAfterMediaError(int rc, std::string_view path) {
    fsState.lastRc = rc;
    SetCritDriveOf(path);
    // Answers -1 and -2 both become false, so the caller cannot tell giving up from skipping.
    return CritError() > 0;
}

bool CritOffersFormat(int rc) { return rc == 23 || rc == 25 || rc == 26 || rc == 27 || rc == 31; }

bool CritRetryRefused(int rc) { return rc == 65 || rc == 67 || rc == 107; }

int DefaultCritErrorHandler(int rc, char driveLetter) {
    std::fprintf(stderr, "%s (rc = %d)\n", CritErrorMessage(rc, driveLetter).c_str(), rc);
    std::fflush(stderr);
    return -2;
}

void SetCritErrorHandler(CritErrorHandler h) { handler = h; }

int CritError() {
    int rc = fsState.lastRc;
    // The path belongs to this error alone: a later one without its own names no file.
    const std::string path = std::move(fsState.critPath);
    fsState.critPath.clear();
    if (rc == 0) {
        fsState.notFoundRepeats = 0;
        return 0;
    }
    fsState.critType = rc;
    // Cleared so that the same error is not reported again by the next call; critType keeps the
    // code.
    fsState.lastRc = 0;
    const char letter =
        fsState.critDrive >= 0 && fsState.critDrive < 26 ? static_cast<char>('A' + fsState.critDrive) : 0;
    if (rc == 2) {
        // Retried silently; a file that stays missing is skipped instead of retried for ever.
        if (++fsState.notFoundRepeats <= kNotFoundRetries) return 2;
        fsState.notFoundRepeats = 0;
        return -2;
    }
    fsState.notFoundRepeats = 0;
    fsState.critPath = path;  // for the handler to name
    // A null handler means the default one, so errors are reported even before a screen handler is
    // installed.
    fsState.critAnswer = (handler ? handler : DefaultCritErrorHandler)(rc, letter);
    fsState.critPath.clear();
    return fsState.critAnswer;
}
