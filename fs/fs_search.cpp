// Directory-search wrappers: FindFirstDirs, FindFirst, FindNext, FindClose, GetFileSize, QueryEASize.
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "platform/ascii.h"
#include "platform/terminal/exit_actions.h"

int FindFirstDirs(std::string_view pattern, host::FileFindBuf3& record) {
    host::HDIR h = host::HDIR_CREATE;
    int rc = host::DosFindFirst(pattern, h, host::FILE_DIRECTORY, record);
    if (rc != 0) return 0;
    host::DosFindClose(h);  // only asks whether something is there
    return 1;
}

int FindFirst(std::string_view pattern, host::FileFindBuf3& record) {
    host::HDIR& slot = DepthSlot();
    if (slot) {
        host::DosFindClose(slot);  // a search of this level left open by an abandoned walk
        if (fsState.searchHandle == slot) fsState.searchHandle = 0;
        slot = 0;
    }
    host::HDIR h = host::HDIR_CREATE;
    int rc = host::DosFindFirst(pattern, h, 0x37, record);
    if (rc == 0) {
        slot = h;
        fsState.searchHandle = h;
        return 0;
    }
    if (rc == host::ERROR_NO_MORE_FILES) return rc;
    fsState.lastRc = rc;
    // The report names the drive searched, which is the current one only for a relative pattern.
    SetCritDriveOf(pattern);
    return rc;
}

int FindNext(host::FileFindBuf3& record) {
    host::HDIR& slot = DepthSlot();
    fsState.searchHandle = slot;
    if (!slot) return host::ERROR_NO_MORE_FILES;
    int rc = host::DosFindNext(slot, record);
    if (rc == 0) return 0;
    if (rc == host::ERROR_NO_MORE_FILES) {
        host::DosFindClose(slot);
        slot = 0;
        fsState.searchHandle = 0;
        return rc;
    }
    FatalError("FindNext error, rc = %d\n", rc);
}

void FindClose() {
    if (!fsState.searchHandle) return;
    host::DosFindClose(fsState.searchHandle);
    for (host::HDIR& h : fsState.depthHandles)
        if (h == fsState.searchHandle) h = 0;
    fsState.searchHandle = 0;
}

uint64_t GetFileSize(std::string_view name) {
    for (;;) {
        host::HDIR h = host::HDIR_CREATE;
        host::FileFindBuf3 record;
        const int rc = host::DosFindFirst(name, h, 0x37, record);
        if (rc == 0) {
            host::DosFindClose(h);
            return record.cbFile;
        }
        // Not there answers 0, for the same names GetAttrib answers -1 for.
        if (rc == host::ERROR_NO_MORE_FILES || IsNameNotThere(rc)) return 0;
        if (!IsMediaError(rc)) FatalError("Error in GetFileSize rc = %d\n", rc);
        if (!RetryAfterMediaError(rc, name)) return 0;
    }
}

int QueryEASize(std::string_view name, host::FileFindBuf4& record) {
    host::HDIR h = host::HDIR_CREATE;
    int rc = host::DosFindFirst(name, h, 0x37, record);
    if (rc == 0) host::DosFindClose(h);
    if (rc != host::ERROR_NO_MORE_FILES) fsState.lastRc = rc;
    return rc;
}
