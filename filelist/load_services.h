#pragma once
// The file services the loader uses, with the retry rule of media errors applied: a failing service
// is repeated while the critical-error reporter asks for a retry.
#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/file_list.h"
#include "platform/files/dos.h"

// Answer of a search step.
enum class FindResult { Found, NoMore, GiveUp, Skip };

// One open directory search; closes itself. Every level of a subtree search owns one, so depth is
// limited only by the path length.
class DirSearch {
public:
    DirSearch() = default;
    ~DirSearch() { Close(); }
    DirSearch(const DirSearch&) = delete;
    DirSearch& operator=(const DirSearch&) = delete;

    // All names, all attributes; kDirsOnly: directories only (the others cost no status read).
    static constexpr uint32_t kAll = 0x37;
    static constexpr uint32_t kDirsOnly = 0x37 | host::MUST_HAVE_DIRECTORY;
    FindResult First(std::string_view pattern, host::FileFindBuf3& rec, uint32_t mask = kAll);
    FindResult Next(host::FileFindBuf3& rec);
    void Close();

private:
    host::HDIR hdir_ = host::HDIR_CREATE;
    bool open_ = false;
    std::string pattern_;
};

// True when pattern finds a normal file or directory (hidden and system entries not counted).
bool DirPatternExists(std::string_view pattern);
// Why a typed path could not be made full: "Invalid Drive" when it names a drive that is not
// there, else "Path not Found".
const char* UnresolvedReason(std::string_view path);
// True when something (a file or a folder) answers to path.
bool PathExists(std::string_view path);
// The current drive's letter, or 0 when it cannot be read.
char CurrentDriveLetter();
// The current directory of a drive ("C:" + "\" + dir); false when the user gave up on an error.
bool DriveCurrentDir(char letter, std::string& full);
// Makes a full path canonical ("." and ".." resolved, names as stored); 0 success, 1 failure.
int ResolveFullPath(std::string& p, bool network);
// Makes loadState.chdirPath's drive and directory current; 0 when the user gave up on the drive.
int ChangeToChdirPath();

// Reports a media error of a load step (rc, the path concerned). Answers 1 retry, -1 give up, -2 skip.
int ReportLoadError(int rc, std::string_view path);
// Where media errors go instead of the interactive reporter (vlist: standard error, never a question).
struct LoadErrorSink {
    int (*report)(int rc, std::string_view path) = nullptr;
};
extern LoadErrorSink loadErrorSink;

// What AddEntry takes from one search match (the name points into the record).
EntryData EntryFromRecord(const host::FileFindBuf3& r);
// The same from a status read, with the name given apart.
EntryData EntryFromStatus(const host::FileStatus3& r, std::string_view name);
