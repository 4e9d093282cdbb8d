/*
 * Decides, before a file is written, whether its target can be opened and whether it will fit.
 * OpenTarget looks the path up first and opens only what exists, so a missing file is not created
 * here. Both checks answer with a Step, where Again asks the caller to repeat its own sequence.
 */
#include "ops/open_target.h"

#include <algorithm>

#include "console/messages.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "menus/menu_catalogue.h"
#include "menus/pull_down.h"
#include "ops/make_path.h"
#include "ops/progress_box.h"

Step OpenTarget(const std::string& t, int& askCreate, std::string_view longPath, host::HostFile& file) {
    // A missing target returns with file closed, so a handle left from an earlier try must go
    // first.
    file.Close();
    for (;;) {
        host::FileStatus3 info;
        int rc = host::DosQueryPathInfo(t, info);
        if (rc == 0) {
            if (info.attrFile & host::FILE_DIRECTORY) {
                ShowMessage(t);
                AskContinue("Target is a directory");
                return Step::Skip;
            }
            rc = host::DosOpen(t, host::OpenMode::ReadWrite, file);
            if (rc == 0) return Step::GoOn;
            // No message here: the refusal may come from a read-only bit, which the caller asks
            // about.
            if (rc == host::ERROR_ACCESS_DENIED) return Step::Again;
        } else if (rc == host::ERROR_FILE_NOT_FOUND) {
            return Step::GoOn;
        } else if (rc == host::ERROR_PATH_NOT_FOUND) {
            return AskCreatePath(t, askCreate, longPath) ? Step::Again : Step::Skip;
        }
        fsState.lastRc = rc;
        SetCritDriveOf(t);
        const int answer = CritError();
        // A positive answer repeats the lookup as well as the open, as the disk may hold something
        // else now.
        if (answer <= 0) return Step::Skip;
    }
}

Step CheckSpace(uint64_t freeBytes, uint64_t size, std::string_view target, bool existed) {
    if (freeBytes == UINT64_MAX) return Step::GoOn;
    uint64_t available = freeBytes;
    // With 1000 bytes free and an old target of 500, a file of 1400 fits.
    if (existed) available += GetFileSize(target);
    if (size <= available) return Step::GoOn;
    ShowMessage(std::string(target) + " will not fit, disk is near full!");
    switch (PullDown(Pos(12, 35), menu_lists::kTargetFull, 0)) {
    case 0: return Step::Again;
    case 1: return Step::Skip;
    default: return Step::Stop;
    }
}

Step CheckRoom(ProgressRun& run, int entry, std::string_view target, bool existed) {
    // A sparse file's copy keeps its holes: it needs room for its data only.
    const Step space = CheckSpace(run.freeSpace, std::min(Size(entry), AllocSize(entry)), target, existed);
    if (space == Step::Again || space == Step::Skip) run.Redraw();
    return space;
}
