/*
 * Holds back the deletes of moved files until one volume flush has covered their copies. Add
 * queues a source and starts a flush at a limit; the console's beforeWait hook reaches the current
 * object through opsState.sourceDeletes and flushes too. Failures gather in keptSources_ until
 * TellKept shows them.
 */
#include "ops/source_deletes.h"

#include "console/keyboard.h"
#include "console/messages.h"
#include "fs/fs_services.h"
#include "ops/flush_batch.h"
#include "ops/ops_state.h"
#include "platform/files/dos.h"

namespace {

void FlushBeforeWait() {
    if (opsState.sourceDeletes) opsState.sourceDeletes->Flush();
}

}  // namespace

SourceDeletes::SourceDeletes(std::string target) : target_(std::move(target)) {
    previousHook_ = consoleHooks.beforeWait;
    consoleHooks.beforeWait = FlushBeforeWait;
    opsState.sourceDeletes = this;
}

SourceDeletes::~SourceDeletes() {
    // What still waits stays where it is: the run was stopped by a fatal error.
    consoleHooks.beforeWait = previousHook_;
    if (opsState.sourceDeletes == this) opsState.sourceDeletes = nullptr;
}

void SourceDeletes::Add(std::string source, uint64_t bytes, std::function<void()> deleted,
                        std::function<void()> kept) {
    waiting_.push_back({std::move(source), std::move(deleted), std::move(kept)});
    bytes_ += bytes;
    if (waiting_.size() >= kFilesPerFlush || bytes_ >= kBytesPerFlush) Flush();
}

void SourceDeletes::Flush() {
    if (flushing_ || waiting_.empty()) return;
    flushing_ = true;
    std::vector<Waiting> batch;
    // Taking the batch out first lets a callback call Add: the new item lands in waiting_, and
    // flushing_ turns a nested Flush away.
    batch.swap(waiting_);
    bytes_ = 0;
    const int flushRc = host::DosFlushVolume(target_);
    for (Waiting& w : batch) {
        // After a failed flush no source is deleted; each one is kept.
        const int rc = flushRc ? flushRc : host::DosDelete(w.source);
        if (rc == 0) {
            w.deleted();
        } else {
            keptSources_.emplace_back(w.source, flushRc != 0);
            w.kept();
        }
    }
    fsState.lastRc = 0;
    flushing_ = false;
}

void SourceDeletes::TellKept() {
    std::vector<std::pair<std::string, bool>> kept;
    // Emptied before the questions, since a flush during their wait may append to keptSources_.
    kept.swap(keptSources_);
    for (const auto& [source, flushFailed] : kept) {
        ShowMessage(source);
        AskContinue(flushFailed ? "Copy not confirmed on the disk, the source is kept"
                                : "Copied, but the source could not be deleted");
    }
}
