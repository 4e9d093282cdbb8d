#pragma once
// A copy over an existing file gives up the old file only once the new data are on the medium. One
// flush of the file system covers many files, where a flush per file costs milliseconds each, so
// the complete new copies wait unnamed (the old files untouched) and replace theirs together: every
// few hundred files or some tens of megabytes, before the program waits for the user, before a file
// still waiting is read, and when the run ends. A kill meanwhile leaves the old files as they were.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class PendingReplaces {
public:
    PendingReplaces();
    // Places what still waits (the run ended early).
    ~PendingReplaces();
    PendingReplaces(const PendingReplaces&) = delete;
    PendingReplaces& operator=(const PendingReplaces&) = delete;

    // The copy service kept the copy to target (CopyDetails::deferred) waiting: placed runs once it
    // replaced the old file; failed runs instead when it could not, and target is told by
    // TellFailed. Flushes at once when enough is waiting.
    void Add(const std::string& target, std::function<void()> placed, std::function<void()> failed);
    // Some copy waits.
    bool Waiting() const { return !waiting_.empty(); }
    // The copy to the DOS path target waits: its old file is still there.
    bool Holds(const std::string& target) const;
    // One flush, then every waiting copy replaces its old file.
    void Flush();
    // Names each target whose copy could not be placed since the last call, one message each.
    void TellFailed();

private:
    struct Item {
        std::string target;
        std::function<void()> placed, failed;
    };
    std::vector<Item> waiting_;
    std::unordered_set<std::string> targets_;  // upper-cased
    bool flushing_ = false;
    std::vector<std::string> failed_;  // targets not placed, not told yet
    void (*previousHook_)() = nullptr;
};
