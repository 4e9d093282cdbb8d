// Replaced targets whose new copies wait, complete but still unnamed, so that one flush of their
// file system covers a whole batch instead of one flush per file. Until a copy is renamed over its
// target the old file stays whole; a kill closes the waiting files and the system frees them.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/dos_internal.h"

namespace host {
namespace detail {

namespace {

struct Waiting {
    int fd = -1;
    std::string target;  // host path of the old file
    uint64_t bytes = 0;
    dev_t dev = 0;
};

struct DeferredState {
    std::vector<Waiting> waiting;
    uint64_t bytes = 0;
};
DeferredState& Deferred() {
    static DeferredState state;
    return state;
}

// Every waiting copy holds a descriptor: at most half the process's allowance wait at once, so
// that the rest of the program never runs short.
size_t MaxWaiting() {
    static const size_t most = [] {
        struct rlimit rl;
        if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return size_t{512};
        return static_cast<size_t>(rl.rlim_cur / 2);
    }();
    return most;
}

int SyncFileSystemOf(int fd) {
    if (!FlushesWanted()) return NO_ERROR;
    while (syncfs(fd) != 0) {
        if (errno == EINTR) continue;
        return RcFromErrno(errno);
    }
    return NO_ERROR;
}

}  // namespace

bool DeferReplace(int fd, const std::string& target, uint64_t bytes) {
    DeferredState& d = Deferred();
    if (d.waiting.size() >= MaxWaiting()) return false;
    struct stat sb;
    if (fstat(fd, &sb) != 0) return false;
    d.waiting.push_back({fd, target, bytes, sb.st_dev});
    d.bytes += bytes;
    return true;
}

void DropDeferred() {
    DeferredState& d = Deferred();
    for (Waiting& w : d.waiting) close(w.fd);
    d.waiting.clear();
    d.bytes = 0;
}

}  // namespace detail

using namespace detail;

size_t DosDeferredCount() { return Deferred().waiting.size(); }

uint64_t DosDeferredBytes() { return Deferred().bytes; }

void DosPlaceDeferred(std::vector<int>& rcs) {
    DeferredState& d = Deferred();
    std::vector<Waiting> batch;
    batch.swap(d.waiting);
    d.bytes = 0;
    rcs.assign(batch.size(), NO_ERROR);
    // One flush per file system the batch touches, before any old file is given up.
    std::vector<std::pair<dev_t, int>> flushed;
    for (const Waiting& w : batch) {
        bool seen = false;
        for (const auto& f : flushed) seen = seen || f.first == w.dev;
        if (!seen) flushed.emplace_back(w.dev, SyncFileSystemOf(w.fd));
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        Waiting& w = batch[i];
        int rc = NO_ERROR;
        for (const auto& f : flushed)
            if (f.first == w.dev) rc = f.second;
        if (rc == 0) rc = FaultCheck(HostService::Move);
        if (rc == 0) {
            CallPlaceHook(w.target, false);
            rc = RenameUnnamedOver(w.fd, w.target);
            if (rc == 0) CallPlaceHook(w.target, true);
        }
        close(w.fd);
        rcs[i] = rc;
    }
}

void DosDropDeferred() { DropDeferred(); }

}  // namespace host
