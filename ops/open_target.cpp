#include "ops/open_target.h"

#include "console/messages.h"
#include "console/screen.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "menus/menu_catalogue.h"
#include "menus/pull_down.h"
#include "ops/make_path.h"

int OpenTarget(const std::string& t, int& askCreate, std::string_view longPath, host::HostFile& file) {
    file.Close();
    for (;;) {
        host::FileStatus3 info;
        int rc = host::DosQueryPathInfo(t, info);
        if (rc == 0) {
            if (info.attrFile & host::FILE_DIRECTORY) {
                ShowMessage(t);
                AskContinue("Target is a directory");
                return OpenFailed;
            }
            rc = host::DosOpen(t, host::OpenMode::ReadWrite, file);
            if (rc == 0) return kOpenReady;
            if (rc == host::ERROR_ACCESS_DENIED) return OpenAgain;
        } else if (rc == host::ERROR_FILE_NOT_FOUND) {
            return kOpenReady;
        } else if (rc == host::ERROR_PATH_NOT_FOUND) {
            return AskCreatePath(t, askCreate, longPath) ? OpenAgain : OpenFailed;
        }
        fsState.lastRc = rc;
        SetCritDriveOf(t);
        const int answer = CritError();
        if (answer <= 0) return OpenFailed;
    }
}

int CheckSpace(uint64_t freeBytes, uint64_t size, std::string_view target, bool existed) {
    if (freeBytes == UINT64_MAX) return 3;
    uint64_t available = freeBytes;
    if (existed) available += GetFileSize(target);
    if (size <= available) return 3;
    ShowMessage(std::string(target) + " will not fit, disk is near full!");
    return PullDown(Pos(12, 35), menu_lists::kTargetFull, 0);
}
