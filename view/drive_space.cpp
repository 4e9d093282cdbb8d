#include "view/drive_space.h"

#include "fs/fs_services.h"

bool CurrentDriveSpace(char& letter, uint64_t& freeBytes) {
    letter = CurDrive();
    freeBytes = 0;
    if (letter < 'A' || letter > 'Z') {
        letter = '?';
        return false;
    }
    // A drive whose free space cannot be read (a removed diskette) shows 0.
    if (DiskFree(letter - 'A' + 1, freeBytes) != 0) freeBytes = 0;
    return true;
}
