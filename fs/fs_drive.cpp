// Drive and directory wrappers: IsRemove, DiskSize, DiskFree, ClusterSize, CurDrive, CurDir, SetDrive,
// ChangeDir.
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "platform/ascii.h"
#include "platform/terminal/exit_actions.h"

int IsRemove(int drive) {
    bool removable = false;
    int rc = host::DosQueryRemovable(drive, removable);
    // A drive that does not exist is reported as not removable instead of ending the program.
    if (rc == host::ERROR_INVALID_DRIVE) return 0;
    if (rc != 0) FatalError("IsRemove error, rc = %d\n", rc);
    return removable ? 1 : 0;
}

// Sizes are 64-bit: a volume above 4 GB is reported as it is, not wrapped.
int DiskSize(int drive, uint64_t& size) {
    host::FsAllocate fa;
    int rc = host::DosQueryFSInfo(drive, fa);
    // On failure size keeps its old value, so the caller must test the code first.
    if (rc == 0) size = fa.TotalBytes();
    return rc;
}

int DiskFree(int drive, uint64_t& freeBytes) {
    // drive counts from 1 while critDrive counts from 0: drive 3 is stored as 2, which CritError
    // shows as C.
    fsState.critDrive = drive - 1;
    host::FsAllocate fa;
    int rc = host::DosQueryFSInfo(drive, fa);
    if (rc == 0) freeBytes = fa.FreeBytes();
    return rc;
}

int FolderFree(std::string_view dosPath, uint64_t& freeBytes) {
    // Set before the query so that a later CritError names the drive of this folder.
    fsState.critDrive = CritDriveOf(dosPath);
    host::FsAllocate fa;
    int rc = host::DosQueryPathFSInfo(dosPath, fa);
    if (rc == 0) freeBytes = fa.FreeBytes();
    return rc;
}

int FolderSize(std::string_view dosPath, uint64_t& size) {
    host::FsAllocate fa;
    int rc = host::DosQueryPathFSInfo(dosPath, fa);
    if (rc == 0) size = fa.TotalBytes();
    return rc;
}

int ClusterSize(int drive, uint32_t& unit) {
    host::FsAllocate fa;
    int rc = host::DosQueryFSInfo(drive, fa);
    // Bytes per sector times sectors per unit: 512 * 8 gives 4096.
    if (rc == 0) unit = fa.cbSector * fa.cSectorUnit;
    return rc;
}

char CurDrive() {
    int drive = 0;
    uint32_t map = 0;
    int rc = host::DosQueryCurrentDisk(drive, map);
    if (rc != 0) FatalError("CurDrive error, rc = %d\n", rc);
    // CurDir relies on this side effect when it is called with drive 0.
    fsState.critDrive = drive - 1;
    return static_cast<char>('A' + drive - 1);
}

int CurDir(std::string& buffer, int drive) {
    if (drive > 0) fsState.critDrive = drive - 1;
    else CurDrive();
    int answer;
    do {
        fsState.lastRc = host::DosQueryCurrentDir(drive, buffer);
        // Keeps a failed query from leaving stale text. Only giving up answers 0; a skipped error
        // answers 1 with an empty buffer.
        if (fsState.lastRc != 0) buffer.clear();
        answer = CritError();
    } while (answer > 0);
    return answer == -1 ? 0 : 1;
}

void SetDrive(std::string_view path) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return;
    if (path.empty()) return;
    const char letter = AsciiUpper(path[0]);
    fsState.critDrive = letter - 'A';
    int rc = host::DosSetDefaultDisk(letter - 'A' + 1);
    // The failure is only stored; nothing is shown until CritError is called.
    if (rc != 0) fsState.lastRc = rc;
}

// Answers 0 when the whole path was entered. Otherwise it answers 1, enters the parent and
// rebuilds path: "C:\SRC\*.C" enters "C:\SRC" and comes back as "C:\SRC\*.C". A network path is
// refused unchanged.
int ChangeDir(std::string& path) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return 1;
    bool endsWithBackslash = !path.empty() && path.back() == '\\';
    if (host::DosSetCurrentDir(path) == 0) return 0;
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos) return 1;
    std::string tail = path.substr(cut + 1);
    path.erase(cut);
    // "C:" alone would mean the current directory of that drive, not its root.
    if (path.size() == 2 && path[1] == ':') path += '\\';
    bool rootFallback = false;
    if (host::DosSetCurrentDir(path) != 0) {
        // When the parent fails too, the first three characters, such as "C:\", are tried and the
        // tail is dropped.
        path = path.substr(0, 3);
        host::DosSetCurrentDir(path);
        rootFallback = true;
    }
    if (!endsWithBackslash && !rootFallback) {
        // A root already ends in a backslash, so none is added there.
        if (path.back() != '\\') path += '\\';
        path += tail;
    }
    return 1;
}
