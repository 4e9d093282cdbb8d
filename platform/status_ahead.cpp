// Status reads ahead of a directory search, on one worker thread shared by all searches.
#include "platform/status_ahead.h"

#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace host {
namespace detail {

struct StatusBatch::Shared {
    const StatusDir* dir = nullptr;
    const std::vector<StatusName>* names = nullptr;
    std::unique_ptr<EntryStatus[]> answers;
    std::unique_ptr<std::atomic<bool>[]> done;
    size_t capacity = 0;
    size_t count = 0;
    std::atomic<size_t> claim{0};  // the next name nobody has started
    int users = 0;                 // the worker is inside this batch (guarded by the worker's mutex)
};

namespace {

std::atomic<uint64_t> readsAhead{0};

// The worker: sleeps until a batch is offered, then claims names from the front until none is left.
struct Worker {
    std::mutex m;
    std::condition_variable offered;
    std::condition_variable left;
    StatusBatch::Shared* current = nullptr;
    uint64_t generation = 0;
    std::thread thread;

    Worker() { thread = std::thread([this] { Run(); }); }

    void Run() {
        uint64_t seen = 0;
        std::unique_lock lock(m);
        for (;;) {
            offered.wait(lock, [&] { return generation != seen && current; });
            seen = generation;
            StatusBatch::Shared* b = current;
            ++b->users;
            lock.unlock();
            for (size_t i; (i = b->claim.fetch_add(1, std::memory_order_relaxed)) < b->count;) {
                ReadEntryStatus(*b->dir, b->dir->aheadFd, (*b->names)[i], b->answers[i]);
                b->done[i].store(true, std::memory_order_release);
                readsAhead.fetch_add(1, std::memory_order_relaxed);
            }
            lock.lock();
            if (--b->users == 0) left.notify_all();
        }
    }
};

// Never destroyed: searches held in other static objects may still stop their batches at exit.
Worker& TheWorker() {
    static Worker* w = new Worker;
    return *w;
}

int aheadSetting = -1;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}  // -1: not decided yet

bool DefaultAhead() {
    const char* serial = std::getenv("VELTA_LOAD_SERIAL");
    if (serial && *serial) return false;
    return std::thread::hardware_concurrency() > 1;
}

}  // namespace

void ReadEntryStatus(const StatusDir& dir, int fd, const StatusName& n, EntryStatus& out) {
    out.storedValid = false;
    out.stored = 0;
    out.err = StatHost(fd, n.name, out.si, n.maybeLink);
    if (out.err) return;
    // Every file and directory may carry a stored record, whatever touched it since it was set; only
    // entries on the directory's own file system, when that has no user attributes at all, are
    // spared the read.
    if (!(S_ISREG(out.si.mode) || S_ISDIR(out.si.mode))) return;
    if (dir.noRecords && out.si.dev == dir.dev) return;
    thread_local std::string path;
    path.assign(dir.host);
    path += n.name;
    out.storedValid = ReadStoredAttribAt(fd, n.name, path.c_str(), out.stored);
}

StatusBatch::StatusBatch() = default;
StatusBatch::~StatusBatch() { Stop(); }

void StatusBatch::Start(const StatusDir* dir, const std::vector<StatusName>* names) {
    Stop();
    if (!shared_) shared_ = std::make_unique<Shared>();
    Shared& s = *shared_;
    const size_t n = names->size();
    if (s.capacity < n) {
        s.answers = std::make_unique<EntryStatus[]>(n);
        s.done = std::make_unique<std::atomic<bool>[]>(n);
        s.capacity = n;
    }
    for (size_t i = 0; i < n; ++i) s.done[i].store(false, std::memory_order_relaxed);
    s.dir = dir;
    s.names = names;
    s.count = n;
    s.claim.store(0, std::memory_order_relaxed);
    Worker& w = TheWorker();
    {
        std::lock_guard lock(w.m);
        w.current = &s;
        ++w.generation;
    }
    w.offered.notify_one();
    running_ = true;
}

const EntryStatus& StatusBatch::Take(size_t i) {
    Shared& s = *shared_;
    for (unsigned spins = 0;; ++spins) {
        if (s.done[i].load(std::memory_order_acquire)) return s.answers[i];
        // Not there yet: read the next name nobody has started, here. It is this one or one the
        // caller takes soon, so the time is never lost to waiting.
        if (s.claim.load(std::memory_order_relaxed) < s.count) {
            const size_t k = s.claim.fetch_add(1, std::memory_order_relaxed);
            if (k < s.count) {
                ReadEntryStatus(*s.dir, s.dir->fd, (*s.names)[k], s.answers[k]);
                s.done[k].store(true, std::memory_order_release);
            }
            spins = 0;
            continue;
        }
        // Every name is started: the worker is reading this one (a status call or two). Wait
        // briefly, then give the core away, in case the worker waits for it.
        if (spins < 200) CpuRelax();
        else std::this_thread::yield();
    }
}

void StatusBatch::Stop() {
    if (!running_) return;
    running_ = false;
    Shared& s = *shared_;
    s.claim.store(s.count, std::memory_order_relaxed);
    Worker& w = TheWorker();
    std::unique_lock lock(w.m);
    if (w.current == &s) w.current = nullptr;
    w.left.wait(lock, [&] { return s.users == 0; });
}

bool StatusAheadEnabled() {
    if (aheadSetting < 0) aheadSetting = DefaultAhead() ? 1 : 0;
    return aheadSetting == 1;
}

void ResetStatusAhead() { aheadSetting = -1; }

}  // namespace detail

void HostSetStatusAhead(bool on) { detail::aheadSetting = on ? 1 : 0; }

uint64_t HostStatusReadsAhead() { return detail::readsAhead.load(std::memory_order_relaxed); }

}  // namespace host
