/*
 * Opens a file and, when that fails, turns the return code into one line of text for the user, so
 * that callers see only success or -1 and never the code itself.
 */
#include "ops/open_report.h"


#include "console/messages.h"
#include "console/screen.h"
#include "fs/fs_state.h"

std::string_view OpenErrorMessage(int rc) {
    switch (rc) {
    case host::ERROR_FILE_EXISTS:
        return "Error, opening file - EEXIST";
    // Codes are grouped by what they mean to the user: a write-protected disk or a file in use
    // elsewhere reads as refused access.
    case host::ERROR_ACCESS_DENIED:
    case host::ERROR_WRITE_PROTECT:
    case host::ERROR_SHARING_VIOLATION:
        return "Error, opening file - EACCESS";
    case host::ERROR_TOO_MANY_OPEN_FILES:
        return "Error, opening file - EMFILE";
    case host::ERROR_INVALID_PARAMETER:
    case host::ERROR_INVALID_NAME:
    case host::ERROR_FILENAME_EXCED_RANGE:
        return "Error, opening file - EINVAL";
    case host::ERROR_FILE_NOT_FOUND:
    case host::ERROR_PATH_NOT_FOUND:
        return "Error, opening file - ENOENT";
    default:
        return "Error, opening file - EOS2ERR";
    }
}

int OpenReport(std::string_view path, host::OpenMode mode, host::HostFile& file) {
    fsState.lastRc = 0;
    const int rc = host::DosOpen(path, mode, file);
    if (rc == 0) return 0;
    // The error's own line covers row 2: the path goes on the message line, where it stays visible.
    ShowMessage(path);
    AskContinue(OpenErrorMessage(rc));
    return -1;
}
