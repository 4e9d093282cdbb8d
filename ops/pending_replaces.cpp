/*
 * Collects finished copies that are to replace existing files and places them in batches. Add
 * queues a copy with its two callbacks, and Flush places the batch and calls one of them for each.
 * While the object lives, the console's wait hook points here, so the queue is emptied before the
 * user is asked anything.
 */
#include "ops/pending_replaces.h"

#include <exception>

#include "console/keyboard.h"
#include "console/messages.h"
#include "fs/fs_services.h"
#include "ops/flush_batch.h"
#include "ops/ops_state.h"
#include "platform/files/dos.h"

namespace {

void FlushBeforeWait() {
    if (opsState.pendingReplaces) opsState.pendingReplaces->Flush();
}

}  // namespace

PendingReplaces::PendingReplaces() {
    previousHook_ = consoleHooks.beforeWait;
    consoleHooks.beforeWait = FlushBeforeWait;
    opsState.pendingReplaces = this;
}

PendingReplaces::~PendingReplaces() {
    // A run left early places its complete copies; one torn down by a fatal stop leaves the old
    // files as they are, as a kill would.
    if (std::uncaught_exceptions() == 0) Flush();
    else host::DosDropDeferred();
    consoleHooks.beforeWait = previousHook_;
    if (opsState.pendingReplaces == this) opsState.pendingReplaces = nullptr;
}

void PendingReplaces::Add(const std::string& target, std::function<void()> placed, std::function<void()> failed) {
    waiting_.push_back({target, std::move(placed), std::move(failed)});
    targets_.insert(host::UpperCaseName(target));
    // Either limit triggers the flush, so the callbacks may already have run when Add returns.
    if (waiting_.size() >= kFilesPerFlush || host::DosDeferredBytes() >= kBytesPerFlush) Flush();
}

bool PendingReplaces::Holds(const std::string& target) const {
    return !targets_.empty() && targets_.count(host::UpperCaseName(target)) != 0;
}

void PendingReplaces::Flush() {
    // A callback that waits for the user would come back here through the hook; the flag stops
    // that.
    if (flushing_ || waiting_.empty()) return;
    flushing_ = true;
    std::vector<Item> batch;
    batch.swap(waiting_);
    targets_.clear();
    std::vector<int> rcs;
    host::DosPlaceDeferred(rcs);
    for (size_t i = 0; i < batch.size(); ++i) {
        // Results are matched by position, so copies must be added in the order they were
        // deferred. One without a result counts as failed.
        const int rc = i < rcs.size() ? rcs[i] : host::ERROR_OPERATION_ABORTED;
        if (rc == 0) {
            batch[i].placed();
        } else {
            failed_.push_back(std::move(batch[i].target));
            batch[i].failed();
        }
    }
    fsState.lastRc = 0;
    flushing_ = false;
}

void PendingReplaces::TellFailed() {
    std::vector<std::string> failed;
    // AskContinue can set off another flush that adds to failed_, so the loop runs over its own
    // list.
    failed.swap(failed_);
    for (const std::string& target : failed) {
        ShowMessage(target);
        AskContinue("New copy not placed, the old file is kept");
    }
}
