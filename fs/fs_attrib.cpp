// Attribute and date wrappers: GetAttrib, PutAttrib, SetTD, GetTD, GetSysTD.
#include "fs/fs_services.h"
#include "platform/exit_actions.h"

int GetAttrib(std::string_view name) {
    host::FileStatus3 info;
    int rc = host::DosQueryPathInfo(name, info);
    if (rc == 0) return static_cast<int>(info.attrFile & 0xFFFF);
    // A name that cannot exist (no such drive or share, an invalid or too long name) is "not there"
    // rather than a reason to end the program.
    if (rc == host::ERROR_FILE_NOT_FOUND || rc == host::ERROR_PATH_NOT_FOUND || rc == host::ERROR_INVALID_DRIVE ||
        rc == host::ERROR_BAD_NET_NAME || rc == host::ERROR_INVALID_NAME || rc == host::ERROR_FILENAME_EXCED_RANGE)
        return -1;
    FatalError("GetAttrib error, rc = %d\n", rc);
}

int PutAttrib(std::string_view name, uint32_t attributes) {
    host::FileStatus3 info;
    int rc = host::DosQueryPathInfo(name, info);
    if (rc != 0) FatalError("PutAttrib (DosQueryPathInfo) error, rc = %d\n", rc);
    info.attrFile = attributes;
    rc = host::DosSetPathInfo(name, info);
    if (rc == host::ERROR_SHARING_VIOLATION) rc = host::DosSetFileMode(name, attributes) & 0xFFFF;
    if (rc != 0) fsState.lastRc = rc;
    return rc;
}

int SetTD(std::string_view name, uint32_t time, uint32_t date) {
    host::FileStatus3 info;
    int rc = host::DosQueryPathInfo(name, info);
    if (rc != 0) FatalError("Error in SetTD (DosQueryPathInfo) rc = %d\n", rc);
    info.fdateLastWrite = static_cast<uint16_t>(date);
    info.ftimeLastWrite = static_cast<uint16_t>(time);
    rc = host::DosSetPathInfo(name, info);
    if (rc != 0) FatalError("Error in SetTD (DosSetPathInfo) rc = %d\n", rc);
    return 0;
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
