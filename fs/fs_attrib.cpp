// Attribute and date wrappers: GetAttrib, PutAttrib, PutEntryAttrib, SetTD, GetTD, GetSysTD.
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "platform/terminal/exit_actions.h"

int GetAttrib(std::string_view name) {
    for (;;) {
        host::FileStatus3 info;
        const int rc = host::DosQueryPathInfo(name, info);
        if (rc == 0) return static_cast<int>(info.attrFile & 0xFFFF);
        if (IsNameNotThere(rc)) return -1;
        if (!IsMediaError(rc)) FatalError("GetAttrib error, rc = %d\n", rc);
        if (!RetryAfterMediaError(rc, name)) return -1;
    }
}

int PutAttrib(std::string_view name, uint32_t attributes) {
    host::FileStatus3 info;
    int rc = host::DosQueryPathInfo(name, info);
    // A medium that is not ready or is locked fails this file like a refused change; the caller
    // reports it. Anything else still means the program has lost track of its files.
    if (rc != 0 && IsMediaError(rc)) {
        fsState.lastRc = rc;
        return rc;
    }
    if (rc != 0) FatalError("PutAttrib (DosQueryPathInfo) error, rc = %d\n", rc);
    info.attrFile = attributes;
    rc = host::DosSetPathInfo(name, info);
    if (rc == host::ERROR_SHARING_VIOLATION) rc = host::DosSetFileMode(name, attributes) & 0xFFFF;
    if (rc != 0) fsState.lastRc = rc;
    return rc;
}

int PutEntryAttrib(std::string_view name, uint32_t attributes) {
    const int rc = host::DosSetEntryMode(name, attributes);
    if (rc != 0) fsState.lastRc = rc;
    return rc;
}

int SetTD(std::string_view name, uint32_t time, uint32_t date) {
    for (;;) {
        host::FileStatus3 info;
        int rc = host::DosQueryPathInfo(name, info);
        if (rc == 0) {
            info.fdateLastWrite = static_cast<uint16_t>(date);
            info.ftimeLastWrite = static_cast<uint16_t>(time);
            rc = host::DosSetPathInfo(name, info);
            if (rc == 0) return 0;
            if (!IsMediaError(rc)) FatalError("Error in SetTD (DosSetPathInfo) rc = %d\n", rc);
        } else if (!IsMediaError(rc)) {
            FatalError("Error in SetTD (DosQueryPathInfo) rc = %d\n", rc);
        }
        // A write-protected or missing medium is the user's to mend: Retry, or go on without the date.
        if (!RetryAfterMediaError(rc, name)) return rc;
    }
}

void GetTD(const host::HostFile& file, uint32_t& time, uint32_t& date) {
    host::FileStatus3 info;
    int rc = host::DosQueryFileInfo(file, info);
    if (rc != 0) FatalError("Error in GetTD rc = %d\n", rc);
    time = info.ftimeLastWrite;
    date = info.fdateLastWrite;
}

void GetSysTD(uint32_t& time, uint32_t& date) {
    host::DateTime dt;
    int rc = host::DosGetDateTime(dt);
    if (rc != 0) FatalError("GetSysTD error, rc = %d\n", rc);
    time = static_cast<uint32_t>(dt.hours << 11 | dt.minutes << 5 | dt.seconds / 2);
    date = static_cast<uint32_t>((dt.year - 1980) << 9 | dt.month << 5 | dt.day);
}
