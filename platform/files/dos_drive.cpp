// Drives and volumes: DosQueryFSInfo, current drive and directories, the removable query, the clock.
#include <ftw.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/files/dos_internal.h"

namespace host {

using namespace detail;

namespace detail {

// Answers questions about drives from the shared HostState: size and free space, current drive,
// current directories and presence of media. Most queries turn a drive number into a table index
// through DriveIndex, refuse a removable drive whose root folder is missing, and only then read
// the state or the host file system. The process's own working directory is kept in step with the
// current drive's directory, so the two setters change both. Both space queries end in FillFsInfo,
// which measures the tree when the drive has a set size.
bool KernelDiskFileSystem(unsigned long type) {
    switch (type) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
        return true;
    default:
        return false;
    }
}

namespace {
// nftw hands its callback no context pointer, so the running sum has to live outside it. Two walks
// must not overlap.
uint64_t usageTotal = 0;
// Returning 0 keeps the walk going; any other value would end it and leave the sum short. A file
// of 513 bytes counts as 1024.
int AddUsage(const char*, const struct stat* sb, int type, struct FTW*) {
    if (type == FTW_F && S_ISREG(sb->st_mode)) usageTotal += RoundUp512(static_cast<uint64_t>(sb->st_size));
    return 0;
}
}  // namespace

// What an emulated volume holds: every regular file's size in whole 512-byte sectors (links are not
// followed, directories take no room).
uint64_t TreeUsage(const std::string& hostRoot) {
    usageTotal = 0;
    // FTW_MOUNT keeps the walk on the root's own file system, and 32 caps the directories held
    // open at once. A root that cannot be walked adds nothing, so the result is then 0.
    nftw(hostRoot.c_str(), AddUsage, 32, FTW_PHYS | FTW_MOUNT);
    return usageTotal;
}

}  // namespace detail

namespace {

// Drive index (0 = A) of a drive number (0 = current, 1 = A), or -1 for an unmapped drive.
int DriveIndex(int driveNumber) {
    // The range test must come before the table is read, because callers pass numbers unchecked: 3
    // gives index 2 (C), while 27 gives 26 and is refused.
    EnsureInit();
    HostState& st = State();
    int idx = driveNumber == 0 ? st.currentDrive : driveNumber - 1;
    if (idx < 0 || idx >= 26 || !st.drives[idx].letter) return -1;
    return idx;
}

// A removable drive counts as loaded while its host root exists and is a directory, so removing
// that folder acts like taking the disk out.
bool MediaPresent(const DriveInfo& d) {
    struct stat sb;
    return stat(d.hostRoot.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

}  // namespace

namespace {

// The figures of the file system that holds hostDir; a drive with a set size answers for its whole
// tree from that size.
int FillFsInfo(uint64_t sizeLimit, const std::string& hostRoot, const std::string& hostDir, FsAllocate& info) {
    struct statvfs vs;
    if (statvfs(hostDir.c_str(), &vs) != 0) return RcFromErrno(errno, ErrnoUse::Path);
    info = FsAllocate{};
    info.idFileSystem = static_cast<uint32_t>(vs.f_fsid);
    info.cbSector = 512;
    // A limit of 0 means no set size. With 1474560 bytes and 1024 in use, the answer is 2880 units
    // of one sector, 2878 of them free. A tree that has outgrown its limit reports 0 free, since
    // the unsigned subtraction would wrap.
    if (sizeLimit) {
        uint64_t used = TreeUsage(hostRoot);
        info.cSectorUnit = 1;
        info.cUnit = sizeLimit / 512;
        info.cUnitAvail = used < sizeLimit ? (sizeLimit - used) / 512 : 0;
        return NO_ERROR;
    }
    uint64_t frsize = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
    // Units are counted in 512-byte sectors, so 4096-byte blocks give 8 sectors a unit. Smaller
    // blocks cannot fill one sector and are converted by total size: 1000 blocks of 256 bytes
    // become 500 units.
    if (frsize >= 512) {
        info.cSectorUnit = static_cast<uint32_t>(frsize / 512);
        info.cUnit = vs.f_blocks;
        info.cUnitAvail = vs.f_bavail;
    } else {
        info.cSectorUnit = 1;
        info.cUnit = vs.f_blocks * frsize / 512;
        info.cUnitAvail = vs.f_bavail * frsize / 512;
    }
    return NO_ERROR;
}

}  // namespace

int DosQueryFSInfo(int driveNumber, FsAllocate& info) {
    if (int rc = FaultCheck(HostService::QueryFSInfo)) return rc;
    int idx = DriveIndex(driveNumber);
    if (idx < 0) return ERROR_INVALID_DRIVE;
    const DriveInfo& d = State().drives[idx];
    if (d.removable && !MediaPresent(d)) return ERROR_NOT_READY;
    return FillFsInfo(d.sizeLimit, d.hostRoot, d.hostRoot, info);
}

int DosQueryPathFSInfo(std::string_view dosPath, FsAllocate& info) {
    if (int rc = FaultCheck(HostService::QueryFSInfo)) return rc;
    // A folder still to be made is on the file system of the nearest one above it that exists.
    std::string path(dosPath);
    Resolved r;
    int rc;
    // Each round drops the last component and tries again: "C:\a\b\c" becomes "C:\a\b", then
    // "C:\a", then "C:\". The root keeps its backslash, hence the minimum length of 3, and a path
    // that is already that short ends the loop with the error.
    while ((rc = Resolve(path, r)) == ERROR_PATH_NOT_FOUND) {
        while (path.size() > 3 && path.back() == '\\') path.pop_back();
        const size_t cut = path.rfind('\\');
        if (cut == std::string::npos || path.size() <= 3) break;
        path.resize(cut < 3 ? 3 : cut);
    }
    if (rc != 0) return rc;
    if (r.drive && r.drive->removable && !MediaPresent(*r.drive)) return ERROR_NOT_READY;
    // Resolve can succeed with the last component missing; statvfs needs something that exists, so
    // the parent folder is asked instead.
    return FillFsInfo(r.drive ? r.drive->sizeLimit : 0, r.hostRoot, r.lastExists ? r.host : r.parentHost, info);
}

int DosQueryCurrentDisk(int& driveNumber, uint32_t& logicalDrives) {
    if (int rc = FaultCheck(HostService::QueryCurrentDisk)) return rc;
    EnsureInit();
    HostState& st = State();
    driveNumber = st.currentDrive + 1;
    logicalDrives = 0;
    // Bit 0 stands for A, so drives A and C together give 5.
    for (int i = 0; i < 26; ++i)
        if (st.drives[i].letter) logicalDrives |= 1u << i;
    return NO_ERROR;
}

int DosQueryCurrentDir(int driveNumber, std::string& dir) {
    if (int rc = FaultCheck(HostService::QueryCurrentDir)) return rc;
    int idx = DriveIndex(driveNumber);
    if (idx < 0) return ERROR_INVALID_DRIVE;
    const DriveInfo& d = State().drives[idx];
    if (d.removable && !MediaPresent(d)) return ERROR_NOT_READY;
    dir = State().curDirs[idx];
    return NO_ERROR;
}

int DosSetDefaultDisk(int driveNumber) {
    if (int rc = FaultCheck(HostService::SetDefaultDisk)) return rc;
    // DriveIndex would take 0 as the current drive, but a drive to switch to has to be named, so 0
    // is refused here.
    if (driveNumber < 1) return ERROR_INVALID_DRIVE;
    int idx = DriveIndex(driveNumber);
    if (idx < 0) return ERROR_INVALID_DRIVE;
    HostState& st = State();
    const DriveInfo& d = st.drives[idx];
    if (d.removable && !MediaPresent(d)) return ERROR_NOT_READY;
    // The process follows the drive's current directory; one that has gone falls back to the root.
    std::string host;
    std::string dos = std::string(1, d.letter) + ":\\" + st.curDirs[idx];
    if (DosPathToHost(dos, host) != 0 || chdir(host.c_str()) != 0) {
        st.curDirs[idx].clear();
        if (chdir(d.hostRoot.c_str()) != 0) return RcFromErrno(errno, ErrnoUse::Path);
    }
    // Set only after a chdir has succeeded, so a failed switch leaves the old drive current.
    st.currentDrive = idx;
    return NO_ERROR;
}

int DosSetCurrentDir(std::string_view path) {
    if (int rc = FaultCheck(HostService::SetCurrentDir)) return rc;
    Resolved r;
    if (int rc = Resolve(path, r)) return rc;
    if (r.driveIndex < 0 || !r.lastExists) return ERROR_PATH_NOT_FOUND;
    struct stat sb;
    if (stat(r.host.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return ERROR_PATH_NOT_FOUND;
    HostState& st = State();
    // Only the current drive's directory is the process's working directory. For another drive the
    // path is just stored, and DosSetDefaultDisk enters it on a later switch.
    if (r.driveIndex == st.currentDrive && chdir(r.host.c_str()) != 0) return RcFromErrno(errno, ErrnoUse::Path);
    std::string dir;
    // The stored form has neither drive nor leading backslash: "C:\a\b" is kept as "a\b" and the
    // root as an empty string. DosSetDefaultDisk puts "C:\" in front again.
    for (size_t i = 0; i < r.comps.size(); ++i) {
        if (i) dir += '\\';
        dir += r.comps[i];
    }
    st.curDirs[r.driveIndex] = dir;
    return NO_ERROR;
}

// Takes an index counted from 0 (0 = A), unlike the drive numbers of the other calls, where 0
// means the current drive.
int DosQueryRemovable(int driveIndex, bool& removable) {
    EnsureInit();
    if (driveIndex < 0 || driveIndex >= 26 || !State().drives[driveIndex].letter) return ERROR_INVALID_DRIVE;
    removable = State().drives[driveIndex].removable;
    return NO_ERROR;
}

int DosGetDateTime(DateTime& dt) {
    if (int rc = FaultCheck(HostService::GetDateTime)) return rc;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tmv;
    if (!localtime_r(&ts.tv_sec, &tmv)) return ERROR_GEN_FAILURE;
    dt.hours = tmv.tm_hour;
    dt.minutes = tmv.tm_min;
    dt.seconds = tmv.tm_sec;
    // Whole hundredths, cut off and not rounded: 999999999 nanoseconds give 99, so the value never
    // reaches 100.
    dt.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
    dt.day = tmv.tm_mday;
    dt.month = tmv.tm_mon + 1;
    dt.year = tmv.tm_year + 1900;
    dt.weekday = tmv.tm_wday;
    return NO_ERROR;
}

}  // namespace host
