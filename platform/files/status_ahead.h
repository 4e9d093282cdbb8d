#pragma once
// Status reads ahead of a directory search: while the caller takes the matches of one block of a
// directory, a second thread reads the statuses and stored records of the names still ahead.
// Not for use outside platform/.
//
// The reads are the same calls the search makes by itself, on the same names, after the same
// directory read: only when they happen moves. The search takes the answers in name order; an
// answer nobody has started yet it reads itself, and one the second thread is slow with (it may
// have lost its core) it reads again, so the caller never waits on the second thread.
//
// Between blocks the same thread can open the folder a tree search goes to next and read its first
// block of names. The search that comes for that folder starts from them only if its path still
// names the folder that was opened (same device and inode); else it reads the folder itself.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/files/dos_internal.h"

namespace host::detail {

// What the file system answered about one name of an open directory.
struct EntryStatus {
    int err = 0;          // StatHost's answer; nonzero: the name vanished or cannot be read
    StatInfo si;
    bool storedValid = false;
    uint32_t stored = 0;
    bool byWorker = false;  // read on the second thread
};

// The directory the names are read in.
struct StatusDir {
    int fd = -1;
    std::string host;     // ends with '/'
    bool noRecords = false;
    uint64_t dev = 0;
};

// One name to describe: the name's bytes stay valid while its batch runs.
struct StatusName {
    const char* name = nullptr;
    bool maybeLink = true;
};

// A descriptor closed when its last holder lets go.
struct SharedFd {
    int fd = -1;
    explicit SharedFd(int f) : fd(f) {}
    ~SharedFd();
    SharedFd(const SharedFd&) = delete;
    SharedFd& operator=(const SharedFd&) = delete;
};

// The per-name reads: status (following a link) and, for files and directories that can carry
// one, the stored attribute record, relative to fd (dir.fd or the worker's own). Any thread.
void ReadEntryStatus(const StatusDir& dir, int fd, const StatusName& n, EntryStatus& out);

// The answers for one block of names.
class StatusBatch {
public:
    StatusBatch();
    ~StatusBatch();
    StatusBatch(const StatusBatch&) = delete;
    StatusBatch& operator=(const StatusBatch&) = delete;

    // Offers the names to the second thread, which reads them through aheadFd (the same directory
    // opened again: two threads calling relative to one open file fight over its reference count).
    // block holds the names' bytes; the batch keeps it, and aheadFd, for as long as the thread
    // works on it. The caller then takes every answer in order with Take.
    void Start(const StatusDir& dir, std::shared_ptr<SharedFd> aheadFd, std::shared_ptr<char[]> block,
               const std::vector<StatusName>& names);
    // The answer for names[i]: read ahead, or read now.
    const EntryStatus& Take(size_t i);
    // Ends the batch without waiting: a second thread still inside finishes its one name alone.
    // True when it was still inside: the block and descriptor given to Start are then still its.
    bool Stop();
    bool Running() const { return running_; }

    struct Shared;  // what both threads see

private:
    std::shared_ptr<Shared> shared_;
    int callerFd_ = -1;  // the directory as the caller opened it
    std::vector<bool> readHere_;  // names the caller read itself
    bool running_ = false;
};

// A folder opened and its first block read on the second thread, for a search likely to come next.
struct FolderAhead {
    int fd = -1;                 // the taker's to close
    uint64_t dev = 0, ino = 0;   // the folder the descriptor is open on
    bool noRecords = false;      // RecordsPossibleIn's answer
    std::shared_ptr<char[]> block;
    ssize_t bytes = -1;          // getdents64's answer
};
// Asks the second thread to open host and read up to bytes of its names into block once it has no
// names left to read. Replaces what was asked before.
void AskFolderAhead(std::string host, std::shared_ptr<char[]> block, size_t bytes);
// The folder read ahead, when it is host and still the one with this identity; whatever else was
// asked or read is dropped. Only a read of host itself, under way, is waited for.
bool TakeFolderAhead(const std::string& host, uint64_t dev, uint64_t ino, FolderAhead& out);
// Drops what was asked or read (waiting for a read under way to end).
void DropFolderAhead();

// Whether searches read ahead on a second thread (default: when the machine has more than one
// core and VELTA_LOAD_SERIAL is unset or empty).
bool StatusAheadEnabled();
// Blocks with fewer names are read in line: handing them over costs more than it saves.
constexpr size_t kStatusAheadMin = 32;
// Tests: back to the default decision.
void ResetStatusAhead();

}  // namespace host::detail
