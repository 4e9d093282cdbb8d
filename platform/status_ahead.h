#pragma once
// Status reads ahead of a directory search: while the caller takes the matches of one block of a
// directory, a second thread reads the statuses and stored records of the names still ahead.
// Not for use outside platform/.
//
// The reads are the same calls the search makes by itself, on the same names, after the same
// directory read: only when they happen moves. The search takes the answers in name order; an
// answer nobody has started yet it reads itself, so neither thread waits for the other for long.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_internal.h"

namespace host::detail {

// What the file system answered about one name of an open directory.
struct EntryStatus {
    int err = 0;          // StatHost's answer; nonzero: the name vanished or cannot be read
    StatInfo si;
    bool storedValid = false;
    uint32_t stored = 0;
};

// The directory the names are read in.
struct StatusDir {
    int fd = -1;
    // The same directory opened a second time for the worker: calls relative to one open file from
    // two threads make both cores fight over its reference count.
    int aheadFd = -1;
    std::string host;     // ends with '/'
    bool noRecords = false;
    uint64_t dev = 0;
};

// One name to describe: the name's bytes stay valid while its batch runs.
struct StatusName {
    const char* name = nullptr;
    bool maybeLink = true;
};

// The per-name reads: status (following a link) and, for files and directories that can carry
// one, the stored attribute record. Safe to call on any thread.
// fd: dir.fd, or dir.aheadFd on the worker.
void ReadEntryStatus(const StatusDir& dir, int fd, const StatusName& n, EntryStatus& out);

// The answers for one block of names.
class StatusBatch {
public:
    StatusBatch();
    ~StatusBatch();
    StatusBatch(const StatusBatch&) = delete;
    StatusBatch& operator=(const StatusBatch&) = delete;

    // Offers the names to the second thread; the caller then takes every answer in order with Take.
    void Start(const StatusDir* dir, const std::vector<StatusName>* names);
    // The answer for names[i]: read ahead, or read now.
    const EntryStatus& Take(size_t i);
    // The second thread leaves the batch; after this the names and the directory may change.
    void Stop();
    bool Running() const { return running_; }

    struct Shared;  // what both threads see

private:
    std::unique_ptr<Shared> shared_;
    bool running_ = false;
};

// Whether searches read ahead on a second thread (default: when the machine has more than one
// core and VELTA_LOAD_SERIAL is unset or empty).
bool StatusAheadEnabled();
// Blocks with fewer names are read in line: handing them over costs more than it saves.
constexpr size_t kStatusAheadMin = 32;
// Tests: back to the default decision.
void ResetStatusAhead();

}  // namespace host::detail
