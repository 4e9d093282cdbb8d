#pragma once
// Pieces the host file services share among themselves; not for use outside platform/.
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos.h"

namespace host::detail {

// A device number as statuses keep it.
inline uint64_t DevOf(const struct statx& sx) { return uint64_t{sx.stx_dev_major} << 32 | sx.stx_dev_minor; }

// ---- fault injection ----------------------------------------------------------------------------
extern bool faultsArmed;
int FaultCheckSlow(HostService service);
// Answers the injected code for this call of the service, or 0. A single branch when nothing is armed.
inline int FaultCheck(HostService service) { return faultsArmed ? FaultCheckSlow(service) : 0; }

// ---- drive table and current directories -----------------------------------------------------------
struct HostState {
    bool initialised = false;
    std::array<DriveInfo, 26> drives{};   // letter 0 = unmapped
    std::array<std::string, 26> curDirs;  // per drive, stored names joined by '\', no leading '\'
    std::vector<ShareInfo> shares;
    int currentDrive = 2;                 // 0 = A
    std::string initError;
    unsigned temporaryNames = 0;        // hidden names the copy service has made for its copies
    bool emptyPathLinkRefused = false;  // the kernel refuses to link an open file by its descriptor
    // The clock short-lived memos are aged by, in milliseconds; null: the system's monotonic clock.
    // Tests set their own so that an age never depends on how fast they run.
    int64_t (*clockMs)() = nullptr;
    // The status DosOpen took of the file it last opened for reading, kept while that handle is
    // open: a copy that reads the file next needs no second look.
    struct OpenedStatus {
        int fd = -1;
        struct stat st {};
    } lastReadOpen;
    // Whether closing a file on the device last asked about can report an error of its own (a
    // network or user-space file system); a local one reports everything on the calls before.
    struct CloseReports {
        uint64_t dev = UINT64_MAX;
        bool reports = true;
    } closeReports;
};
HostState& State();
// Now on the clock of State().clockMs.
int64_t MonotonicMs();
// Initialises from the environment on first use.
void EnsureInit();

// ---- path resolution ---------------------------------------------------------------------------------
struct Resolved {
    int driveIndex = -1;           // 0 = A; -1 for a share
    const DriveInfo* drive = nullptr;
    std::string hostRoot;          // host root of the drive or share
    std::string dosRoot;           // "C:\" or "\\SERVER\SHARE\"
    std::vector<std::string> comps;  // stored names below the root (the last one as typed if missing)
    bool lastExists = true;        // false: the last component was not found (kept as typed)
    std::string host;              // full host path
    std::string parentHost;        // host path of the directory holding the last component
    std::string typedLast;         // the last component as the caller typed it (after . and ..)
    bool statValid = false;        // st holds the status of host (not following a link) from the lookup
    struct statx st {};
    bool isRoot() const { return comps.empty(); }
    std::string Dos() const;       // canonical DOS path
};
// Resolves a DOS path. Answers 0 or 3, 15, 21, 67, 123, 206.
int Resolve(std::string_view dosPath, Resolved& out);
// The status of a resolved name following a link, as stat gives it: taken from the lookup where the
// name is no link, else asked again. 0, or -1 with errno.
int FollowStat(const Resolved& r, struct stat& out);
// The host path a DOS path names when every name in it is spelled as stored (no lookup, no system
// call beyond the drive's own check). false for a path with "." or "..", empty or overlong names, or
// no name at all, and where the drive cannot be used.
bool ExactHostPath(std::string_view dosPath, std::string& host);
// Resolves only the drive or share of a DOS path (no component lookup): the root fields of out.
int ResolveRoot(std::string_view dosPath, Resolved& out, std::string& rest);
// Finds name in the host directory dir: exact match first, else the first case-insensitive match in
// byte order. Answers true and the stored name.
bool LookupName(const std::string& dir, std::string_view name, std::string& stored);
// True when reading the host directory dir shows an entry spelled exactly name (also when dir cannot
// be read). A file system that ignores case answers a lookup of any spelling; only its listing tells
// which spelling is stored.
bool FolderListsExactly(const std::string& dir, std::string_view name);
// The second half of LookupName, for a name not in dir as spelled: 1 found (stored receives the first
// case-insensitive match in byte order), 0 none, -1 dir is not a directory that can be read (errno).
int LookupOtherCase(const std::string& dir, std::string_view name, std::string& stored);
// True when LookupOtherCase holds a listing of the folder dir (asked under this path before) and
// it shows no name that equals name without regard to case: the name is surely missing, found with
// one look at the folder instead of a walk to the name. false means only "not known this way".
bool HeldListingLacks(const std::string& dir, std::string_view name);
// Forgets the folder listings LookupOtherCase keeps.
void ResetNameCache();
// Forgets the missing target DosSameFile keeps for the copy that follows it.
void ForgetMissingTarget();
// The test hook of HostSetPlaceHook (does nothing when none is set).
void CallPlaceHook(const std::string& hostTarget, bool placed);
// The key of the case-insensitive name comparison: NamesEqualNoCase(a, b) exactly when
// FoldedName(a) == FoldedName(b).
std::u32string FoldedName(std::string_view name);
// The same into out, whose room is kept from one call to the next.
void FoldName(std::string_view name, std::u32string& out);
// Joins a host directory and a name.
std::string JoinHost(const std::string& dir, std::string_view name);

// 0 for a valid 8.3 name, else 123 or 206.
int Check83(std::string_view name);
// Checks that a new name may be created on the drive: 19 on "ro", 206/123 for a name that is not
// 8.3 on "short" (stored then in upper case: name is changed in place).
int CheckNewName(const Resolved& r, std::string& name);
// 19 when the drive is write protected, else 0.
int CheckWritable(const Resolved& r);

// ---- attributes and dates ------------------------------------------------------------------------------
// Fills a FileStatus3 from a host stat record and the name (for the leading-dot hidden rule) and the
// stored DOSATTRIB (storedValid false: none). Dates use a cached local-time conversion.
struct StatInfo {
    uint32_t mode = 0;
    uint64_t size = 0, blocks = 0, dev = 0, ino = 0;
    int64_t atime = 0, mtime = 0;
    int64_t btime = -1;  // -1: the file system does not know the birth time
    uint32_t mtimeNsec = 0;
    bool symlink = false;
};
void FillStatus(const StatInfo& si, std::string_view name, bool storedValid, uint32_t stored,
                FileStatus3& out);
// Stats a host path following links; a broken link is reported as the link itself. Answers 0 or errno.
// maybeLink false: the caller knows the name is no symbolic link (one system call instead of two).
int StatHost(int dirfd, const char* path, StatInfo& si, bool maybeLink = true);
// The status of a resolved name, following a link, without a system call where the lookup's own
// status serves (the name is no link). false: use StatHost.
bool ResolvedStatus(const Resolved& r, StatInfo& si);
// Reads user.DOSATTRIB of a host path (fd >= 0: of the open file). false when absent or unreadable.
bool ReadStoredAttrib(const char* hostPath, uint32_t& stored);
// The same for a name relative to an open directory (one name lookup instead of a path walk where
// the kernel offers it).
bool ReadStoredAttribAt(int dirfd, const char* name, const char* hostPath, uint32_t& stored);
bool ReadStoredAttribFd(int fd, uint32_t& stored);
// Whether entries of an open directory's file system can carry a stored record at all (false only
// when it has no user attributes); dev receives the directory's device in StatInfo's encoding.
bool RecordsPossible(int dirfd, uint64_t& dev);
// The same, for a directory whose device the caller already has.
bool RecordsPossibleIn(int dirfd);
// The attribute word of a host file, the stored record included.
int QueryHostInfo(const std::string& hostPath, std::string_view name, FileStatus3& info);
// The same for a resolved name.
int QueryResolvedInfo(const Resolved& r, FileStatus3& info);
// The FEA2LIST size of a host file's user extended attributes (4 for none).
uint32_t EaListSize(const char* hostPath);

// ---- devices --------------------------------------------------------------------------------------------
// CON, PRN, LPT1, LPT2 without regard to case.
bool IsDeviceName(std::string_view name);
// A device name with its colon and nothing else ("PRN:"): always the device, never a file of that
// name in the current directory.
bool IsDevicePath(std::string_view path);
// name: a device name, with or without its colon.
int OpenDevice(std::string_view name, bool writes, HostFile& file);

// ---- durability ------------------------------------------------------------------------------------------
// False when VELTA_NO_FLUSH=1 (a benchmark aid): the flushes below then do nothing.
bool FlushesWanted();
// ---- file system kinds --------------------------------------------------------------------------------
// The local disk and memory file systems the kernel itself keeps (ext2/3/4, tmpfs, ramfs, xfs,
// btrfs, f2fs), by the type statfs gives: every change passes through this kernel, and every write
// error is reported when it happens.
bool KernelDiskFileSystem(unsigned long type);

// ---- waiting on another thread ------------------------------------------------------------------------
// One short pause of a spinning wait: the core's other thread, and its power, are spared meanwhile.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// A worker out of work waits awake, pausing, until ready() or for at most the given time: work that
// comes soon is taken at once, without a wake-up call from the thread that gave it.
template <class Ready>
void LingerAwake(std::chrono::microseconds most, Ready ready) {
    const auto until = std::chrono::steady_clock::now() + most;
    while (!ready() && std::chrono::steady_clock::now() < until) CpuRelax();
}

// ---- copies made ahead ------------------------------------------------------------------------------
// A copy of a small file made ahead, unnamed, in a folder (copy_ahead.cpp has the queue and its
// thread, dos_copy.cpp the copying).
constexpr uint64_t kAheadMaxBytes = uint64_t{1} << 20;  // bigger files are copied in turn, with their progress
struct AheadCopy {
    int staged = -1;          // the unnamed copy, open; -1 where none could be made
    struct stat source {};    // the source's status before its data were read, and still after
    bool modeSet = false;     // the copy has the source's permission bits
    bool noEas = true;        // the source had no extended attributes
    uint64_t dev = UINT64_MAX;  // the copy's device, where its status could be taken
};
// Makes the copy of the file at srcHost in the folder dir, with data, user attributes and
// modification time, as a new target's copy is made; nothing where it is no small plain file or any
// step fails (the copy is then made again in the usual way, which reports the failure).
void MakeAheadCopy(const std::string& srcHost, const std::string& dir, AheadCopy& out);
// Takes the copy made ahead into dir of the source whose status is ss, when one is there and the
// source has not changed since it was read. Its file belongs to the caller.
bool TakeAheadCopy(std::string_view fromDos, const std::string& dir, const struct stat& ss, AheadCopy& out);
// The status now of the source of a copy made ahead, taken at the host path it was read from
// (host), which its DOS name spells exactly; false where there is no such copy or that path is gone.
bool AheadSourceStatus(std::string_view fromDos, std::string& host, struct stat& st);
// After a new file was copied to dosTarget, the host folder it went to: copies ahead may go there.
void NoteCopyFolder(std::string_view dosTarget, const std::string& hostDir);
// Leaves the close of fd, a copy made ahead and named, whose close reports nothing, to the worker.
void CloseAfterward(int fd);
// Drops the copies made ahead (the room they take), the folders kept; true when any was held.
bool DropAheadCopies();

// Whether closing fd, a file on device dev, can report an error the calls before did not: true but
// on the local file systems, which report every write error when it happens.
bool CloseReportsErrors(int fd, uint64_t dev);
// The file's data on the medium before answering.
int FlushFileData(int fd);
// Everything written on the file system that holds the folder hostDir, data and names, on the medium.
int FlushFileSystemOf(const std::string& hostDir);
// Takes the open unnamed copy fd of a replaced target (bytes long) into the queue that
// DosPlaceDeferred empties; false, with fd still the caller's, when the queue is full.
bool DeferReplace(int fd, const std::string& target, uint64_t bytes);
// Renames the open unnamed file fd over the host path target in one step (a hidden name beside it
// is made for the rename).
int RenameUnnamedOver(int fd, const std::string& target);
// Closes every waiting copy: their targets stay the old files.
void DropDeferred();

// ---- volume usage for the size= emulation -------------------------------------------------------------
uint64_t TreeUsage(const std::string& hostRoot);
inline uint64_t RoundUp512(uint64_t n) { return (n + 511) / 512 * 512; }

}  // namespace host::detail
