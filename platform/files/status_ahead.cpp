// Status reads ahead of a directory search, on one worker thread shared by all searches.
#include "platform/files/status_ahead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace host {
namespace detail {

// One block's names and answers. The worker holds it while it reads, so a batch the caller has
// stopped stays whole (names, their bytes, the descriptor) until the worker lets go of it.
struct StatusBatch::Shared {
    StatusDir dir;                 // a copy, with the worker's descriptor
    std::shared_ptr<SharedFd> fd;
    std::shared_ptr<char[]> block;
    std::vector<StatusName> names;
    std::unique_ptr<EntryStatus[]> answers;
    std::unique_ptr<std::atomic<bool>[]> done;
    size_t capacity = 0;
    size_t count = 0;
    std::atomic<size_t> claim{0};  // the next name nobody has started
    EntryStatus own;               // the caller's own read of a name the worker was slow with
    // Tests (HostHoldStatusWorker), under the worker's lock: the worker came to the batch, and the
    // batch let it go on.
    bool workerCame = false;
    bool letGo = false;
};

SharedFd::~SharedFd() {
    if (fd >= 0) close(fd);
}

namespace {

// A worker out of names waits this long awake: the next folder's names usually come sooner, and
// waiting awake spares the caller a wake-up call and the worker the time to come back.
constexpr auto kWorkerLingers = std::chrono::microseconds(500);

// Names the worker claims at a time: fewer trips of the shared counter between the cores.
constexpr size_t kWorkerClaims = 4;

std::atomic<uint64_t> readsAhead{0};
std::atomic<uint64_t> readsAgain{0};
std::atomic<uint64_t> foldersAhead{0};

// The worker: claims a batch's names from the front, a few at a time, until none is left; reads the
// folder asked for ahead when no names are left; sleeps when there is neither.
struct Worker {
    std::mutex m;
    std::condition_variable offered;
    std::shared_ptr<StatusBatch::Shared> current;
    uint64_t generation = 0;
    std::atomic<uint64_t> offers{0};  // batches and folders offered, counted outside the lock
    bool sleeping = false;
    // Tests: the worker stops on the first name it claims until the batch ends, so that the caller
    // finds it slow every time.
    bool hold = false;
    std::condition_variable held;
    std::thread thread;

    Worker() { thread = std::thread([this] { Run(); }); }

    // The folder asked for ahead: opened and its first block read once no names are left to read.
    enum class FolderState { None, Asked, Reading, Done };
    struct FolderAsk {
        std::string host;
        std::shared_ptr<char[]> block;
        size_t bytes = 0;
    };
    FolderState folderState = FolderState::None;
    FolderAsk folderAsk;
    std::string readingHost;  // the folder being read, or read
    bool nobodys = false;     // the read under way is no longer wanted: closed when it ends
    FolderAsk nextAsk;        // asked while the worker was reading another folder
    bool hasNextAsk = false;
    FolderAhead folderRead;
    std::condition_variable folderDone;

    void Run() {
        uint64_t seen = 0;
        std::unique_lock lock(m);
        for (;;) {
            if (generation != seen && current) {
                seen = generation;
                ReadBatch(lock, current);
                continue;
            }
            if (folderState == FolderState::Asked) {
                ReadFolder(lock);
                continue;
            }
            const uint64_t mark = offers.load(std::memory_order_relaxed);
            lock.unlock();
            LingerAwake(kWorkerLingers, [&] { return offers.load(std::memory_order_relaxed) != mark; });
            lock.lock();
            sleeping = true;
            offered.wait(lock, [&] { return (generation != seen && current) || folderState == FolderState::Asked; });
            sleeping = false;
        }
    }

    void ReadBatch(std::unique_lock<std::mutex>& lock, std::shared_ptr<StatusBatch::Shared> b) {
        const bool holding = hold;
        lock.unlock();
        for (size_t first; (first = b->claim.fetch_add(kWorkerClaims, std::memory_order_relaxed)) < b->count;) {
            const size_t end = std::min(first + kWorkerClaims, b->count);
            for (size_t i = first; i < end; ++i) {
                if (holding) Hold(*b);
                ReadEntryStatus(b->dir, b->dir.fd, b->names[i], b->answers[i]);
                b->answers[i].byWorker = true;
                b->done[i].store(true, std::memory_order_release);
            }
        }
        // Let go under the lock: a caller that finds it let go may use the batch's memory again.
        lock.lock();
        if (holding && !b->workerCame) {
            b->workerCame = true;  // it came too late for a name
            held.notify_all();
        }
        b.reset();
    }

    void ReadFolder(std::unique_lock<std::mutex>& lock) {
        folderState = FolderState::Reading;
        FolderAsk ask = std::move(folderAsk);
        readingHost = ask.host;
        lock.unlock();
        FolderAhead got;
        got.fd = open(ask.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct statx sx;
        if (got.fd >= 0 && statx(got.fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, &sx) == 0) {
            got.dev = DevOf(sx);
            got.ino = sx.stx_ino;
            got.noRecords = !RecordsPossibleIn(got.fd);
            got.bytes = getdents64(got.fd, ask.block.get(), ask.bytes);
            got.block = std::move(ask.block);
        } else if (got.fd >= 0) {
            close(got.fd);  // the search opens it again and reports what it finds
            got.fd = -1;
        }
        lock.lock();
        if (nobodys) {
            if (got.fd >= 0) close(got.fd);
            nobodys = false;
            readingHost.clear();
            folderState = FolderState::None;
            if (hasNextAsk) {
                folderAsk = std::move(nextAsk);
                hasNextAsk = false;
                folderState = FolderState::Asked;
            }
        } else {
            folderRead = std::move(got);
            folderState = FolderState::Done;
        }
        folderDone.notify_all();
    }

    // Under the lock: forgets what was asked or read; a read under way is left to close its own.
    void DropFolder() {
        hasNextAsk = false;
        if (folderState == FolderState::Reading) {
            nobodys = true;
            return;
        }
        if (folderState == FolderState::Done && folderRead.fd >= 0) close(folderRead.fd);
        folderRead = FolderAhead{};
        folderAsk = FolderAsk{};
        readingHost.clear();
        folderState = FolderState::None;
    }

    void Hold(StatusBatch::Shared& b) {
        std::unique_lock lock(m);
        if (b.workerCame) return;
        b.workerCame = true;
        held.notify_all();
        // A batch offered after this one (a search inside a folder of this one) frees it as well.
        held.wait(lock, [&] { return b.letGo || !hold || current.get() != &b; });
    }
};

// Never destroyed: searches held in other static objects may still stop their batches at exit.
Worker* workerMade = nullptr;
bool holdAtStart = false;  // HostHoldStatusWorker before the worker was made
Worker& TheWorker() {
    static Worker* w = [] {
        Worker* made = new Worker;
        made->hold = holdAtStart;
        workerMade = made;
        return made;
    }();
    return *w;
}

int aheadSetting = -1;  // -1: not decided yet

bool DefaultAhead() {
    const char* serial = std::getenv("VELTA_LOAD_SERIAL");
    if (serial && *serial) return false;
    return std::thread::hardware_concurrency() > 1;
}

// Pauses the caller spends on a name the worker is reading before reading it again itself: about
// one status call's time.
constexpr unsigned kPatience = 400;

}  // namespace

void ReadEntryStatus(const StatusDir& dir, int fd, const StatusName& n, EntryStatus& out) {
    out.byWorker = false;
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

void StatusBatch::Start(const StatusDir& dir, std::shared_ptr<SharedFd> aheadFd, std::shared_ptr<char[]> block,
                        const std::vector<StatusName>& names) {
    Stop();
    if (!shared_) shared_ = std::make_shared<Shared>();
    Shared& s = *shared_;
    const size_t n = names.size();
    if (s.capacity < n) {
        s.answers = std::make_unique<EntryStatus[]>(n);
        s.done = std::make_unique<std::atomic<bool>[]>(n);
        s.capacity = n;
    }
    for (size_t i = 0; i < n; ++i) s.done[i].store(false, std::memory_order_relaxed);
    readHere_.assign(n, false);
    s.dir = dir;
    s.dir.fd = aheadFd->fd;
    s.fd = std::move(aheadFd);
    s.block = std::move(block);
    s.names = names;
    s.count = n;
    s.claim.store(0, std::memory_order_relaxed);
    Worker& w = TheWorker();
    {
        std::unique_lock lock(w.m);
        s.workerCame = s.letGo = false;
        w.current = shared_;
        ++w.generation;
        w.offers.fetch_add(1, std::memory_order_relaxed);
        if (w.sleeping) w.offered.notify_one();
        w.held.notify_all();
        // A held worker is waited for until it holds a name of this batch.
        if (w.hold) w.held.wait(lock, [&] { return s.workerCame || !w.hold; });
    }
    callerFd_ = dir.fd;
    running_ = true;
}

const EntryStatus& StatusBatch::Take(size_t i) {
    Shared& s = *shared_;
    if (readHere_[i]) return s.answers[i];
    for (unsigned spins = 0;; ++spins) {
        if (s.done[i].load(std::memory_order_acquire)) {
            // Counted when taken: a stopped batch's late answers belong to no load.
            if (s.answers[i].byWorker) readsAhead.fetch_add(1, std::memory_order_relaxed);
            return s.answers[i];
        }
        // Not there yet: read the next name nobody has started, here. It is this one or one the
        // caller takes soon, so the time is never lost to waiting.
        if (s.claim.load(std::memory_order_relaxed) < s.count) {
            const size_t k = s.claim.fetch_add(1, std::memory_order_relaxed);
            if (k < s.count) {
                ReadEntryStatus(s.dir, callerFd_, s.names[k], s.answers[k]);
                // Marked on this side only: the worker's flags are left to the worker's core.
                readHere_[k] = true;
                if (k == i) return s.answers[i];
            }
            spins = 0;
            continue;
        }
        if (spins < kPatience) {
            CpuRelax();
            continue;
        }
        // The worker holds this name and is slow: read it again here and let its answer go.
        ReadEntryStatus(s.dir, callerFd_, s.names[i], s.own);
        readsAgain.fetch_add(1, std::memory_order_relaxed);
        return s.own;
    }
}

bool StatusBatch::Stop() {
    if (!running_) return false;
    running_ = false;
    shared_->claim.store(shared_->count, std::memory_order_relaxed);
    Worker& w = TheWorker();
    std::lock_guard lock(w.m);
    if (w.current == shared_) w.current.reset();
    shared_->letGo = true;
    w.held.notify_all();
    if (shared_.use_count() == 1) return false;
    shared_.reset();  // the worker is inside: the batch is its to free
    return true;
}

void AskFolderAhead(std::string host, std::shared_ptr<char[]> block, size_t bytes) {
    Worker& w = TheWorker();
    std::lock_guard lock(w.m);
    Worker::FolderAsk ask{std::move(host), std::move(block), bytes};
    if (w.folderState == Worker::FolderState::Reading) {
        if (!w.nobodys && w.readingHost == ask.host) {  // asked again while it is read
            w.hasNextAsk = false;
            return;
        }
        // The caller has moved on: the folder being read is nobody's, this one is read next.
        w.nobodys = true;
        w.nextAsk = std::move(ask);
        w.hasNextAsk = true;
        return;
    }
    w.DropFolder();
    w.folderAsk = std::move(ask);
    w.folderState = Worker::FolderState::Asked;
    w.offers.fetch_add(1, std::memory_order_relaxed);
    if (w.sleeping) w.offered.notify_one();
}

bool TakeFolderAhead(const std::string& host, uint64_t dev, uint64_t ino, FolderAhead& out) {
    if (!workerMade) return false;
    Worker& w = *workerMade;
    std::unique_lock lock(w.m);
    if (w.folderState == Worker::FolderState::None) return false;
    // Only the read of this very folder is waited for: it is what the search would do itself, begun
    // earlier. Another folder's read, or one with more asked after it, is left to end alone.
    if (w.folderState == Worker::FolderState::Reading && !w.nobodys && !w.hasNextAsk && w.readingHost == host)
        w.folderDone.wait(lock, [&] { return w.folderState != Worker::FolderState::Reading; });
    FolderAhead& got = w.folderRead;
    const bool mine = w.folderState == Worker::FolderState::Done && got.fd >= 0 && got.dev == dev && got.ino == ino;
    if (mine) {
        out = std::move(got);
        w.folderRead = FolderAhead{};
        w.readingHost.clear();
        w.folderState = Worker::FolderState::None;
        foldersAhead.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    // Not begun, another folder, or refused: the search reads the folder itself.
    w.DropFolder();
    return false;
}

void DropFolderAhead() {
    if (!workerMade) return;
    Worker& w = *workerMade;
    std::unique_lock lock(w.m);
    w.DropFolder();
    // Nothing stays open behind the caller's back once a load is over.
    w.folderDone.wait(lock, [&] { return w.folderState != Worker::FolderState::Reading; });
}

bool StatusAheadEnabled() {
    if (aheadSetting < 0) aheadSetting = DefaultAhead() ? 1 : 0;
    return aheadSetting == 1;
}

void ResetStatusAhead() {
    DropFolderAhead();
    aheadSetting = -1;
    HostHoldStatusWorker(false);
}

}  // namespace detail

void HostSetStatusAhead(bool on) { detail::aheadSetting = on ? 1 : 0; }

uint64_t HostStatusReadsAhead() { return detail::readsAhead.load(std::memory_order_relaxed); }

void HostHoldStatusWorker(bool on) {
    detail::holdAtStart = on;
    if (!detail::workerMade) return;  // no thread to tell yet (and none made for this)
    detail::Worker& w = *detail::workerMade;
    {
        std::lock_guard lock(w.m);
        w.hold = on;
    }
    w.held.notify_all();
}

void HostWaitFolderAhead() {
    if (!detail::workerMade) return;
    detail::Worker& w = *detail::workerMade;
    std::unique_lock lock(w.m);
    w.folderDone.wait(lock, [&] {
        return w.folderState != detail::Worker::FolderState::Asked &&
               w.folderState != detail::Worker::FolderState::Reading;
    });
}

uint64_t HostFoldersReadAhead() { return detail::foldersAhead.load(std::memory_order_relaxed); }

uint64_t HostStatusReadsAgain() { return detail::readsAgain.load(std::memory_order_relaxed); }

}  // namespace host
