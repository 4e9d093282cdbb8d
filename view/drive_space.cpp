#include "view/drive_space.h"

#include "platform/dos.h"

bool CurrentDriveSpace(char& letter, uint64_t& freeBytes) {
    letter = '?';
    freeBytes = 0;
    int drive = 0;
    uint32_t mapped = 0;
    if (host::DosQueryCurrentDisk(drive, mapped) != 0 || drive < 1 || drive > 26) return false;
    letter = static_cast<char>('A' + drive - 1);
    host::FsAllocate info;
    if (host::DosQueryFSInfo(drive, info) == 0) freeBytes = info.FreeBytes();
    return true;
}
