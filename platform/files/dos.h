#pragma once
// Host file services: the file, directory, device and extended-attribute services the program uses,
// under their own names and with their own return codes, implemented on POSIX/Linux.
//
// Paths given to these services are DOS paths: "C:\DIR\NAME", "C:NAME" (relative to the drive's current
// directory), "\DIR" (root of the current drive), "NAME" (current directory of the current drive) or
// "\\SERVER\SHARE\DIR". A '/' anywhere is taken as '\'. Name lookup ignores case and keeps it: an exact
// match wins, else the first case-insensitive match in byte order. Host paths never leave this layer
// except through DosPathToHost (for children and tests).
//
// Every service answers 0 or one of the return codes below. Sizes are 64-bit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// ---- return codes ---------------------------------------------------------------------------
constexpr int NO_ERROR = 0;
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr int ERROR_ACCESS_DENIED = 5;
constexpr int ERROR_INVALID_HANDLE = 6;
constexpr int ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int ERROR_INVALID_DRIVE = 15;
constexpr int ERROR_CURRENT_DIRECTORY = 16;
constexpr int ERROR_NOT_SAME_DEVICE = 17;
constexpr int ERROR_NO_MORE_FILES = 18;
constexpr int ERROR_WRITE_PROTECT = 19;
constexpr int ERROR_NOT_READY = 21;
constexpr int ERROR_GEN_FAILURE = 31;
constexpr int ERROR_SHARING_VIOLATION = 32;
constexpr int ERROR_BAD_NET_NAME = 67;
constexpr int ERROR_FILE_EXISTS = 80;
constexpr int ERROR_INVALID_PARAMETER = 87;
constexpr int ERROR_DISK_FULL = 112;
constexpr int ERROR_INVALID_NAME = 123;
constexpr int ERROR_DIR_NOT_EMPTY = 145;
constexpr int ERROR_FILENAME_EXCED_RANGE = 206;
constexpr int ERROR_EAS_NOT_SUPPORTED = 282;
constexpr int ERROR_OPERATION_ABORTED = 995;

// ---- attribute bits -------------------------------------------------------------------------
constexpr uint32_t FILE_NORMAL = 0x00;
constexpr uint32_t FILE_READONLY = 0x01;
constexpr uint32_t FILE_HIDDEN = 0x02;
constexpr uint32_t FILE_SYSTEM = 0x04;
constexpr uint32_t FILE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ARCHIVED = 0x20;
// Search masks: the low byte lets hidden/system/directory entries in (normal files always match);
// the "must have" byte (mask >> 8) requires those bits.
constexpr uint32_t MUST_HAVE_READONLY = 0x0100;
constexpr uint32_t MUST_HAVE_HIDDEN = 0x0200;
constexpr uint32_t MUST_HAVE_SYSTEM = 0x0400;
constexpr uint32_t MUST_HAVE_DIRECTORY = 0x1000;
constexpr uint32_t MUST_HAVE_ARCHIVED = 0x2000;

// Longest host path the layer builds; a longer one answers ERROR_FILENAME_EXCED_RANGE.
constexpr size_t kHostPathMax = 4095;

// ---- records --------------------------------------------------------------------------------
// Dates and times packed as the file system keeps them:
// date = day | month << 5 | (year - 1980) << 9; time = seconds / 2 | minutes << 5 | hours << 11.
struct FileStatus3 {
    uint16_t fdateCreation = 0, ftimeCreation = 0;
    uint16_t fdateLastAccess = 0, ftimeLastAccess = 0;
    uint16_t fdateLastWrite = 0, ftimeLastWrite = 0;
    uint64_t cbFile = 0;       // size in bytes
    uint64_t cbFileAlloc = 0;  // allocated bytes (blocks x 512)
    uint32_t attrFile = 0;
    // Host extension: the name is a symbolic link (the fields describe what it points to, or the
    // link itself when that is missing). Subtree walks and tree deletion must not go through it.
    bool symlink = false;
};

// Level 1 directory-search record.
struct FileFindBuf3 : FileStatus3 {
    std::string achName;  // the host name's bytes (UTF-8 or not), no path
};
// Level 2 record: also the size the FEA2LIST of the file's extended attributes would have (4 for none).
struct FileFindBuf4 : FileFindBuf3 {
    uint32_t cbList = 0;
};

// Allocation information; 64-bit so big volumes are not wrapped.
struct FsAllocate {
    uint32_t idFileSystem = 0;
    uint32_t cSectorUnit = 0;  // sectors per allocation unit
    uint64_t cUnit = 0;        // total units
    uint64_t cUnitAvail = 0;   // free units
    uint32_t cbSector = 0;     // bytes per sector
    uint64_t TotalBytes() const { return cUnit * cSectorUnit * cbSector; }
    uint64_t FreeBytes() const { return cUnitAvail * cSectorUnit * cbSector; }
};

struct DateTime {
    int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    int day = 1, month = 1, year = 1980;
    int weekday = 0;  // 0 Sunday
};

// ---- directory search -----------------------------------------------------------------------
using HDIR = uint32_t;
constexpr HDIR HDIR_CREATE = 0xFFFFFFFFu;  // ask DosFindFirst for a new handle

// Opens a search for pattern (directory part plus a name that may hold * and ?; "*.*" matches every
// name) and returns the first match. hdir: HDIR_CREATE for a new handle (written back), or an open
// handle, which is reused. Answers 0, ERROR_NO_MORE_FILES (no match; the handle is then closed and
// hdir is not valid), 2/3/15/21/67 and the like. "." and ".." come first in a directory that is not
// a drive root (when directories are asked for and the pattern matches them). Host names holding a
// backslash cannot be addressed by a DOS path and are never reported.
int DosFindFirst(std::string_view pattern, HDIR& hdir, uint32_t attrMask, FileFindBuf3& buf);
int DosFindFirst(std::string_view pattern, HDIR& hdir, uint32_t attrMask, FileFindBuf4& buf);
// Next match: 0, or ERROR_NO_MORE_FILES (the handle stays open until DosFindClose), or
// ERROR_INVALID_HANDLE.
int DosFindNext(HDIR hdir, FileFindBuf3& buf);
int DosFindNext(HDIR hdir, FileFindBuf4& buf);
int DosFindClose(HDIR hdir);
// Open search handles (tests check that nothing leaks).
int HostOpenSearchCount();
// Searches read the statuses of a directory's names ahead on a second thread while the caller takes
// the matches; the answers are the same either way. On by default where the machine has two cores or
// more, unless VELTA_LOAD_SERIAL is set (benchmarks compare both); tests turn it on and off here.
void HostSetStatusAhead(bool on);
// Statuses read by the second thread and used by a search since start (tests check that it took part).
uint64_t HostStatusReadsAhead();
// Tests: the second thread stops on the first name it takes of every block until the block ends,
// so that the search always finds it slow and reads that name again itself.
void HostHoldStatusWorker(bool on);
// Statuses a search read again itself because the second thread was slow with them, since start.
uint64_t HostStatusReadsAgain();
// The folder (a DOS path, its names spelled as stored) the next search is likely to be in: with
// statuses read ahead, the second thread opens it and reads its first names once it has nothing
// else to do, and that search starts from them. A search in any other folder drops them; an empty
// path drops them too.
void HostSearchAhead(std::string_view dosDir);
// Searches that started from a folder read ahead, since start (tests check that it took part).
uint64_t HostFoldersReadAhead();
// Tests: waits until the folder asked for ahead has been read (or dropped).
void HostWaitFolderAhead();
// Tests: called with ask true and the host directory each HostSearchAhead asks for (empty when it
// asks for none), and with ask false and the directory each wildcard search starts in. null: none.
void HostSetSearchAheadHook(void (*hook)(bool ask, std::string_view hostDir));
// Tests: called with the host directory (ending with '/') after each block of names is read from a
// directory and before any of their statuses is read, so that a test can make files vanish in
// between. null: none.
void HostSetDirectoryReadHook(void (*hook)(std::string_view hostDir));
// Tests: called with the host path a copy or a move is about to give its file (placed false) and
// once the file has it (placed true), so that a test can make a name appear or a file change in
// between. null: none.
void HostSetPlaceHook(void (*hook)(std::string_view hostTarget, bool placed));

// ---- path and file information --------------------------------------------------------------
int DosQueryPathInfo(std::string_view path, FileStatus3& info);
// Sets the three dates (a date and time both 0 leave that stamp alone; the creation stamp cannot be
// set on the host and is ignored) and the attribute word (read-only, hidden, system, archive; the
// directory bit is ignored). Size fields are ignored.
int DosSetPathInfo(std::string_view path, const FileStatus3& info);
// Sets only the attributes (read-only, hidden, system, archive).
int DosSetFileMode(std::string_view path, uint32_t attributes);
// The same on the entry the path names itself, never through a symbolic link: a link has no
// attributes of its own (it shows its destination's), so it and its destination are left as they
// are and the answer is 0. For getting past a read-only entry that is about to be replaced or deleted.
int DosSetEntryMode(std::string_view path, uint32_t attributes);
// The size the FEA2LIST of the file's extended attributes would have (4 for none).
int DosQueryEASize(std::string_view path, uint32_t& cbList);

// ---- extended attributes (EA N is the host attribute "user." + N) ----------------------
// A missing attribute answers 0 with an empty value and *found false.
int DosGetEA(std::string_view path, std::string_view name, std::string& value, bool* found = nullptr);
// An empty value deletes the attribute, as a zero-length FEA does.
int DosSetEA(std::string_view path, std::string_view name, std::string_view value);
// Deleting a missing attribute answers 0.
int DosDeleteEA(std::string_view path, std::string_view name);
struct EaEntry {
    std::string name;   // without the "user." prefix
    std::string value;
};
int DosListEAs(std::string_view path, std::vector<EaEntry>& eas);

// ---- files ----------------------------------------------------------------------------------
enum class OpenMode {
    Read,                // existing file, read only
    ReadWrite,           // existing file, read and write, no truncation
    CreateTruncate,      // read and write; created or truncated
    CreateNew,           // read and write; fails with ERROR_FILE_EXISTS when the name exists
    Append,              // write at the end; created when missing
};

// An open file; closes itself. Opening a FIFO, socket or device never blocks.
class HostFile {
public:
    HostFile() = default;
    ~HostFile();
    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Reads up to n bytes; got = 0 at the end. Answers 0 or a return code.
    int Read(void* data, size_t n, size_t& got);
    // Writes all n bytes unless the volume fills (ERROR_DISK_FULL, written tells how many went out).
    int Write(const void* data, size_t n, size_t& written);
    // whence: 0 start, 1 current, 2 end. newPos receives the resulting offset.
    int Seek(int64_t offset, int whence, uint64_t& newPos);
    int Sync();
    // Forces the file's data (not its times) to the medium before answering.
    int SyncData();
    // Cuts a regular file to length bytes (its position stays). Answers 0 or a return code.
    int Truncate(uint64_t length);
    int Close();

    // Internal to the host layer.
    int Fd() const { return fd_; }
    // maxEnd: the file may not grow past this offset (size= emulation); UINT64_MAX for no limit.
    // child: a printer command writing the handle's data, waited for on Close.
    // type: the handle type DosQueryHType answers, where the opener already knows it (-1 not known).
    void Adopt(int fd, uint64_t maxEnd, int child = -1, int type = -1);
    int KnownType() const { return type_; }

private:
    int fd_ = -1;
    uint64_t maxEnd_ = UINT64_MAX;
    int child_ = -1;
    int type_ = -1;
};

// The names CON, PRN, LPT1 and LPT2 (any case, in any directory, when no file of that name is there)
// are devices: CON is the terminal; the printers take data only, written to the printer command
// ($VELTA_PRINTER run by /bin/sh, default "lpr").
int DosOpen(std::string_view path, OpenMode mode, HostFile& file);
int DosQueryFileInfo(const HostFile& file, FileStatus3& info);
// Handle type: 0 disk file, 1 character device, 2 pipe (FIFOs and sockets). devAttr 0.
int DosQueryHType(const HostFile& file, uint32_t& type, uint32_t& devAttr);
// Whole-file helpers on top of DosOpen.
int HostReadFile(std::string_view path, std::string& contents, size_t maxBytes = SIZE_MAX);
int HostWriteFile(std::string_view path, std::string_view contents);

// ---- names and directories -------------------------------------------------------------------
// Renames without ever replacing: an existing target answers 5, unless it is the same file under a
// different case (a case change, which succeeds). Across drives 17.
int DosMove(std::string_view from, std::string_view to);
// Host extension: the same, but an existing plain file under the target's name is replaced in one
// step, so that at every moment the name holds either the old file or the new one whole. A target
// that is read-only, a directory or anything but a plain file answers 5; a source that is not a plain
// file answers 5 when a target exists. Counted and failed as DosMove.
int DosMoveReplacing(std::string_view from, std::string_view to);
// Host extension: as DosMove, but the target is made under its last name exactly as typed beside a
// file whose name differs from it only in case (a case twin), which stays as it is.
int DosMoveCaseTwin(std::string_view from, std::string_view to);
constexpr uint32_t DCPY_EXISTING = 0x01;  // replace an existing target
constexpr uint32_t DCPY_APPEND = 0x02;    // append the source to the existing target
constexpr uint32_t DCPY_FAILEAS = 0x04;   // fail when the EAs cannot be carried
constexpr uint32_t DCPY_DATAONLY = 0x08;  // host extension: the data only (no EAs, the time of copying)
// Copies a file's data, user extended attributes and last-write time. Nothing appears under the
// target's name before the copy is complete: a new target is written as an unnamed or hidden file
// beside it and linked into place (never over a name that appeared meanwhile); an existing target is
// replaced (DCPY_EXISTING) through a copy beside it renamed over it once the copy's data are on the
// medium, or, when the volume has no room for both, rewritten in place only when the caller allows it
// (CopyDetails::inPlace) and the new data fit (else 112 with the old target untouched).
// A failed append gives the target its old length back. A source that changes size while it is
// copied answers 32 and leaves no copy. Without DCPY_EXISTING an existing target answers 5; the
// source itself, a read-only target and directories answer 5.
// Host extension, for copying many files: what the caller already holds, and what the copy learnt.
struct CopyDetails {
    // In: the source already open for reading (from still names it); it is read from its start.
    const HostFile* source = nullptr;
    // In: DosSameFile has just found the target missing: its lookup is not made again.
    bool targetJustLookedUp = false;
    // In: the target is made under its last name exactly as typed, beside a file whose name differs
    // from it only in case (a case twin), which stays as it is; an existing file under that exact
    // name, or one the file system takes for it, is never replaced (5).
    bool caseTwin = false;
    // In: the user agreed that an old target is rewritten in place when the volume has no room for
    // the new copy beside it (its old data are then lost if the copy fails or is stopped).
    bool inPlace = false;
    // Out: the copy answered 112 only because the new data fit in place of the old target's and
    // nowhere else; the old target is untouched. The caller may ask and copy again with inPlace.
    bool onlyInPlace = false;
    // In: told now and then how many bytes of the source are copied so far, for a display of how
    // far one large file has come; null for none. Answering false stops the copy: it fails with
    // ERROR_OPERATION_ABORTED and leaves the target as it was (a target rewritten in place, for
    // want of room, is never stopped half way).
    bool (*progress)(uint64_t copied, uint64_t total) = nullptr;
    // In: a replaced target may wait for DosPlaceDeferred instead of a flush of its own: its complete
    // copy stays open and unnamed, the old target untouched, until one flush covers many files.
    bool mayDefer = false;
    // Out: the copy is complete and waits for DosPlaceDeferred; the target is still the old file.
    bool deferred = false;
    // Out: the attribute word the target has now, where the copy knows it without asking.
    bool attributesKnown = false;
    uint32_t attributes = 0;
};
int DosCopy(std::string_view from, std::string_view to, uint32_t options, CopyDetails* details = nullptr);
// Host extension: small files about to be copied as new files into a folder DosCopy already made a
// new file in (since the last drop) are copied there ahead, on a second core, as unnamed files;
// DosCopy then only names the one made of its source, and only when the source has not changed
// since. source: the DOS path of a next file of the run; targetFolder: the DOS folder it will go to
// (ending in '\\'). Answers false when it takes no more for now: its queue is full, or no new file
// went to that folder yet.
bool DosCopyAhead(std::string_view source, std::string_view targetFolder);
// Whether a copy of source was made ahead (waiting for one under way): DosCopy will then take it
// unless the source changed since, and the caller need not open the source for it.
bool DosCopyAheadMade(std::string_view source);
// Drops the copies made ahead that were not used: at the end of a run.
void DosCopyAheadDrop();
// Tests: waits until every copy asked for ahead is made; how many were used since the start.
void HostCopyAheadWait();
uint64_t HostCopyAheadUsed();
// Tests: on, a copy asked for ahead is always waited for, never made again in turn, so that the
// copies made ahead are used however the two threads are scheduled.
void HostCopyAheadPatient(bool on);
// Tests: on, the worker stops once it has taken a file to copy ahead, until it is let go (off);
// HostCopyAheadWaitHeld waits until it has so stopped.
void HostCopyAheadHold(bool on);
void HostCopyAheadWaitHeld();
// same: a and b name one host file (through other drive letters, case or links). Missing names are
// not the same as anything. bMissing (when given) is set when b was found missing in a folder that
// exists (what DosQueryPathInfo would answer with 2).
int DosSameFile(std::string_view a, std::string_view b, bool& same, bool* bMissing = nullptr);
// Host extension: everything written so far on the file system that holds the folder path (the
// files' data and their names) reaches the medium before it answers, so that an old copy may be
// given up. One call covers any number of files. VELTA_NO_FLUSH=1 in the environment turns this and
// the copy service's own flushes off: a benchmark aid that shows what they cost, never for use.
int DosFlushVolume(std::string_view path);
// Host extension: the replaces DosCopy kept waiting (CopyDetails::mayDefer), how many and their bytes.
size_t DosDeferredCount();
uint64_t DosDeferredBytes();
// Flushes each file system the waiting copies are on once, then renames every copy over its target,
// oldest first. rcs receives each one's result: 0 placed; otherwise the copy is gone and its old
// target stays as it was. VELTA_NO_FLUSH=1 leaves the flush out.
void DosPlaceDeferred(std::vector<int>& rcs);
// Gives up every waiting copy: their targets stay as they were.
void DosDropDeferred();
// A read-only file answers 5 (the attribute protects it, whoever the host user is).
int DosDelete(std::string_view path);
int DosCreateDir(std::string_view path);
int DosDeleteDir(std::string_view path);

// ---- drives, volumes and current directories --------------------------------------------------
// driveNumber: 0 the current drive, 1 A, 2 B ... level 1 only.
int DosQueryFSInfo(int driveNumber, FsAllocate& info);
// The same for the file system that holds a folder (a mount below the drive's folder answers for
// itself); a folder not made yet answers for the nearest one above it.
int DosQueryPathFSInfo(std::string_view dosPath, FsAllocate& info);
// The current drive (1 = A) and the bit map of mapped drives (bit 0 = A).
int DosQueryCurrentDisk(int& driveNumber, uint32_t& logicalDrives);
// The drive's current directory, without drive letter and without leading backslash ("" at the root).
int DosQueryCurrentDir(int driveNumber, std::string& dir);
int DosSetDefaultDisk(int driveNumber);
// Makes path the current directory of its drive (the current drive unless the path names one). The
// process's working directory follows the current drive's current directory.
int DosSetCurrentDir(std::string_view path);
// The removable-media query of the device IOCtl: ERROR_INVALID_DRIVE for an unmapped drive.
// driveIndex: 0 = A.
int DosQueryRemovable(int driveIndex, bool& removable);
int DosGetDateTime(DateTime& dt);

// ---- the drive table --------------------------------------------------------------------------
struct DriveInfo {
    char letter = 0;             // 'A'..'Z'
    std::string hostRoot;        // absolute host directory, no trailing '/' except for "/"
    bool shortNames = false;     // "short": 8.3 names only, stored in upper case
    bool removable = false;      // "removable": a missing hostRoot answers ERROR_NOT_READY
    bool readOnly = false;       // "ro": writes answer ERROR_WRITE_PROTECT
    uint64_t sizeLimit = 0;      // "size=BYTES": emulated capacity, 0 none
};
struct ShareInfo {
    std::string prefix;          // "\\SERVER\SHARE", as given
    std::string hostRoot;
};

// Builds the table from VELTA_DRIVES / VELTA_SHARES texts (null = unset) and the host working
// directory: unset drives mean "C=/"; when no drive holds the working directory, the first free letter
// from C maps to "/". The current drive becomes the one holding the working directory. Answers 0, or
// ERROR_INVALID_PARAMETER with a one-line reason in error (bad letter, relative dir, unknown flag,
// bad size, duplicate letter); the table is then left as it was.
int HostDrivesInit(const char* drivesText, const char* sharesText, std::string* error = nullptr);
// Reads the environment variables and calls HostDrivesInit.
int HostDrivesInitFromEnv(std::string* error = nullptr);
// The drive of a letter (either case), or null when unmapped. Initialises from the environment on
// first use.
const DriveInfo* HostDrive(char letter);
std::vector<DriveInfo> HostDrives();
std::vector<ShareInfo> HostShares();

// Maps a DOS path to its host path through the drive table and the per-drive current directories,
// resolving "." and ".." within the drive (never above its root) and matching each existing
// component without regard to case. A last component that does not exist stays as typed. Answers 0,
// 3 (a directory on the way is missing), 15 (unmapped drive), 21 (removable drive not present),
// 67 (unmapped share), 206 (too long), 123 (empty component in a share name).
int DosPathToHost(std::string_view dosPath, std::string& hostPath);
// The same, also giving the canonical DOS path (drive letter, backslashes, names as stored).
int DosPathToHostEx(std::string_view dosPath, std::string& hostPath, std::string& canonicalDos);
// Host extension: the name path's last component is stored under in its folder, read from the
// folder's listing: the name as typed when it is there, else the first name equal to it without
// regard to case in byte order. Unlike a lookup, this tells the stored spelling also on a file
// system that finds a file under any spelling of its name. 0, or 2 when no such name is stored.
int DosStoredName(std::string_view path, std::string& stored);
// Host extension: whether a file can be made under path's last name exactly as typed while its folder
// holds a name that differs from it only in case (a case twin): false where the typed spelling is
// stored already, where nothing of that name is there, and where the file system takes both
// spellings for one file.
bool DosTakesCaseTwin(std::string_view path);
// Maps a host path back to a DOS path through the drive with the longest root holding it; false when
// no drive holds it.
bool HostPathToDos(std::string_view hostPath, std::string& dosPath);
// Whether a host path names an existing file or folder (any kind, links followed), matching a last
// part that holds * or ? against its folder's names; case counts, as it does on the host.
bool HostPathExists(std::string_view hostPath);
// The drive letter a DOS path lands on ('A'..'Z'), or 0 for a share or an unmapped drive.
char DosPathDrive(std::string_view dosPath);

// ---- name helpers (shared with the program's logic) -----------------------------------------------
// * and ? matching without regard to case; "*.*" matches every name, a trailing "." in the pattern
// matches a name without extension.
bool WildMatch(std::string_view pattern, std::string_view name);
// Equality without regard to case (ASCII and the common Latin, Greek and Cyrillic letters in UTF-8).
bool NamesEqualNoCase(std::string_view a, std::string_view b);
// The case folding of name lookup and of the name sort keys, one code point: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic capitals to small letters. A folded letter keeps its UTF-8 length.
char32_t FoldCase(char32_t c);
// The other way: the capital of a letter FoldCase folds, one code point; and a whole UTF-8 name.
char32_t UpperCase(char32_t c);
std::string UpperCaseName(std::string_view name);
// An 8.3 name: 1-8 characters, optionally a dot and 1-3 characters, no second dot, none of
// " * + , / : ; < = > ? [ \ ] | and no blank or control byte. "." and ".." are valid.
bool IsValid83Name(std::string_view name);

// ---- dates ------------------------------------------------------------------------------------
// Host seconds since the epoch to packed local date and time, clamped to 1980-01-01 00:00:00 ..
// 2107-12-31 23:59:58.
void HostTimeToPacked(int64_t seconds, uint16_t& date, uint16_t& time);
// Packed local date and time to host seconds (-1 for an impossible date).
int64_t PackedToHostTime(uint16_t date, uint16_t time);
// Whether a packed local date and time is one the local clock shows: false for an impossible date
// and for a time skipped when the clocks go forward.
bool PackedTimeExists(uint16_t date, uint16_t time);
// To be called after TZ changes: the local time of host seconds is looked up afresh.
void TimeZoneChanged();

// ---- stored attributes ------------------------------------------------------------------------------
// The DOSATTRIB text for a stored attribute word ("0x%x") and back; false for text that is not one.
std::string FormatDosAttrib(uint32_t attributes);
bool ParseDosAttrib(std::string_view text, uint32_t& attributes);

// ---- errors -----------------------------------------------------------------------------------
enum class ErrnoUse {
    File,  // ENOENT is 2 (the named file is missing)
    Path,  // ENOENT is 3 (a directory on the way is missing)
    Name,  // EINVAL is 123 (an invalid name)
};
// errno to return code: ENOENT 2/3, ENOTDIR 3, EACCES/EPERM 5, EROFS 19, EBUSY/ETXTBSY 32,
// ENOSPC/EDQUOT/EFBIG 112, EXDEV 17, EEXIST 80, EINVAL 123 on a name (else 87), ENAMETOOLONG 206,
// EIO 31, ENOTEMPTY 145, EMFILE/ENFILE 4, ENOMEM 8, ENOTSUP/EOPNOTSUPP 282, others 31.
int RcFromErrno(int err, ErrnoUse use = ErrnoUse::File);

// ---- fault injection (tests) ------------------------------------------------------------------------
enum class HostService {
    FindFirst, FindNext, QueryPathInfo, SetPathInfo, SetFileMode, GetEA, SetEA, Open, Read, Write,
    Move, Copy, Delete, CreateDir, DeleteDir, QueryFSInfo, QueryCurrentDisk, QueryCurrentDir,
    SetDefaultDisk, SetCurrentDir, QueryHType, QueryFileInfo, GetDateTime, Count
};
// The nth call (1 = the next one) of the service from now fails with rc, without touching anything.
void HostInjectFault(HostService service, int nth, int rc);
// The same by name: "DosFindFirst" or "FindFirst" etc. Answers false for an unknown name.
bool HostInjectFault(std::string_view serviceName, int nth, int rc);
void HostClearFaults();
// Injected faults that have not fired yet.
int HostPendingFaults();
// Counting the calls of every service (the points where a fault could be injected), so that a test
// can run an operation once and then fail each of its calls in turn. On: every count starts from 0.
// Off costs nothing beyond the one branch the fault switch takes anyway.
void HostCountCalls(bool on);
uint64_t HostCallCount(HostService service);
const char* HostServiceName(HostService service);

// Tests: forget the drive table, current directories, open searches and faults; the next use
// initialises again from the environment.
void HostResetForTests();

}  // namespace host
