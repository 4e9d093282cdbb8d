#pragma once
// A move to another drive gives up each source only once its copy is on the medium. One flush of
// the target's file system covers many files, where a flush per file costs milliseconds each, so
// the sources wait here and go together: every few hundred files or some tens of megabytes, before
// the program waits for the user, and when the run ends. A kill meanwhile leaves a source beside its
// whole copy, never neither.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SourceDeletes {
public:
    // target: the folder the copies are made in; its file system is the one flushed.
    explicit SourceDeletes(std::string target);
    ~SourceDeletes();
    SourceDeletes(const SourceDeletes&) = delete;
    SourceDeletes& operator=(const SourceDeletes&) = delete;

    // The copy of source (bytes long) is complete: source is deleted after the next flush, then
    // deleted runs; when the flush or the delete fails, kept runs instead and the source is told
    // by TellKept. Flushes at once when enough is waiting.
    void Add(std::string source, uint64_t bytes, std::function<void()> deleted, std::function<void()> kept);
    // Flushes the target's file system and deletes every waiting source.
    void Flush();
    // Names each source kept since the last call, one message each (never while a flush runs
    // inside a wait for the user, which would ask a question within a question).
    void TellKept();

private:
    struct Waiting {
        std::string source;
        std::function<void()> deleted, kept;
    };
    std::string target_;
    std::vector<Waiting> waiting_;
    uint64_t bytes_ = 0;
    bool flushing_ = false;
    std::vector<std::pair<std::string, bool>> keptSources_;  // the source, and whether the flush failed
    void (*previousHook_)() = nullptr;
};
