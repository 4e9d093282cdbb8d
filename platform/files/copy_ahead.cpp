// Copies of small files made ahead on a second core while the run looks up, checks and shows the
// file before them. Each is an unnamed file in the target folder: nothing stands under a name until
// the run itself links the copy there, and a kill, a stop or a copy not taken leaves nothing behind.
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/fault_env.h"
#include "platform/files/dos_internal.h"

namespace host {
namespace detail {
namespace {

constexpr size_t kAheadFiles = 16;  // copies asked for and not yet taken: the disk space held stays small
constexpr size_t kFolders = 4096;   // target folders remembered
// A sleeping worker is woken for a few copies at once: each wake-up costs both threads a switch,
// about as much as a small copy. Fewer are made by the run in turn.
constexpr size_t kWakeFor = 4;
// A worker out of copies looks for the next ones this long before it sleeps: the run asks for one
// per file, sooner than a wake-up would take.
constexpr auto kWorkerLingers = std::chrono::microseconds(50);
constexpr size_t kClosesHeld = 64;  // files whose close is left to the worker

// The two threads hold the queue for a moment only: one waiting for the other spins a little
// before it sleeps, rather than pay a switch each time.
class SpinThenSleepMutex {
public:
    void lock() { pthread_mutex_lock(&m_); }
    void unlock() { pthread_mutex_unlock(&m_); }
    ~SpinThenSleepMutex() { pthread_mutex_destroy(&m_); }

private:
    pthread_mutex_t m_ = PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP;
};

struct Job {
    uint64_t seq = 0;    // the order asked in: the run takes its files in this order
    std::string dos;     // the source as the run names it
    std::string source;  // host paths
    std::string dir;
};

// The copies asked for and not begun, oldest first, in fixed slots: asking and taking allocate
// nothing, so neither thread frees memory the other one allocated (which costs both a lock).
class JobRing {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    bool full() const { return count_ == kAheadFiles; }
    Job& operator[](size_t i) { return slots_[(head_ + i) % kAheadFiles]; }
    const Job& operator[](size_t i) const { return slots_[(head_ + i) % kAheadFiles]; }
    void push_back(Job&& job) {
        slots_[(head_ + count_) % kAheadFiles] = std::move(job);
        ++count_;
    }
    Job pop_front() {
        Job job = std::move(slots_[head_]);
        drop_front(1);
        return job;
    }
    void drop_front(size_t n) {
        head_ = (head_ + n) % kAheadFiles;
        count_ -= n;
    }
    void clear() { head_ = count_ = 0; }

private:
    std::array<Job, kAheadFiles> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

// Folder names looked up by a view of the name, without a copy.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Made {
    uint64_t seq = 0;
    std::string dos;
    std::string source;  // the host path it was read from
    std::string dir;
    AheadCopy copy;
};

using Lock = std::unique_lock<SpinThenSleepMutex>;

struct Ahead {
    SpinThenSleepMutex m;
    std::condition_variable_any work;
    std::condition_variable_any settled;
    JobRing jobs;
    std::atomic<size_t> queued{0};  // jobs.size(), for the worker's look without the lock
    std::vector<int> toClose;       // copies named by the run, closed by the worker
    std::vector<int> closing;       // the worker's own: those it is closing now
    std::vector<Made> made;   // in no order: the worker and the run both make copies
    std::string busyWith;     // the source the worker is copying now (as the run names it); empty when it waits
    uint64_t generation = 0;  // moved on by a drop: a copy begun before it is not kept
    uint64_t nextSeq = 0;
    // The DOS folders new files were copied to in this run, with their host paths. The run's
    // thread alone uses them: not under the lock.
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> folders;
    uint64_t used = 0;
    bool started = false;
    // Who sleeps on the conditions: a wake-up costs a system call, made only for a sleeper.
    bool workerWaits = false;
    int settledWaiters = 0;
    bool patient = false;  // tests: wait for every copy asked for
    bool hold = false;     // tests: the worker stops once it has taken a file, until let go
    bool held = false;     // and it has so stopped

    size_t InFlight() const { return jobs.size() + made.size() + (busyWith.empty() ? 0 : 1); }

    void Start() {
        if (started) return;
        started = true;
        std::thread([this] { Run(); }).detach();
    }

    void Wake(size_t atLeast) {
        if (workerWaits && (jobs.size() >= atLeast || patient)) work.notify_one();
    }

    // Makes the copy of job, unlocked meanwhile, and keeps it unless a drop came in between.
    void Make(Lock& lock, Job job) {
        const uint64_t begun = generation;
        lock.unlock();
        AheadCopy copy;
        MakeAheadCopy(job.source, job.dir, copy);
        lock.lock();
        if (copy.staged < 0) return;
        if (begun == generation)
            made.push_back({job.seq, std::move(job.dos), std::move(job.source), std::move(job.dir), copy});
        else close(copy.staged);
    }

    void Run() {
        Lock lock(m);
        for (;;) {
            CloseNamed(lock);
            if (jobs.empty()) {
                lock.unlock();
                LingerAwake(kWorkerLingers, [&] { return queued.load(std::memory_order_relaxed) != 0; });
                lock.lock();
            }
            workerWaits = true;
            work.wait(lock, [&] { return !jobs.empty(); });
            workerWaits = false;
            Job job = PopJob();
            busyWith = job.dos;
            if (hold) {
                held = true;
                settled.notify_all();
                work.wait(lock, [&] { return !hold; });
                held = false;
            }
            Make(lock, std::move(job));
            busyWith.clear();
            if (settledWaiters) settled.notify_all();
        }
    }

    Job PopJob() {
        Job job = jobs.pop_front();
        queued.store(jobs.size(), std::memory_order_relaxed);
        return job;
    }

    void CloseNamed(Lock& lock) {
        if (toClose.empty()) return;
        closing.assign(toClose.begin(), toClose.end());
        toClose.clear();
        lock.unlock();
        for (int fd : closing) close(fd);
        lock.lock();
    }

    // Closes the copies made for files the run passed by: those asked for before seq.
    void DropBefore(uint64_t seq) {
        std::erase_if(made, [seq](const Made& x) {
            if (x.seq >= seq) return false;
            close(x.copy.staged);
            return true;
        });
    }

    // Closes what was made and forgets what was asked for; waits for a copy under way. Locked.
    void DropAll(Lock& lock) {
        ++generation;
        jobs.clear();
        queued.store(0, std::memory_order_relaxed);
        for (int fd : toClose) close(fd);
        toClose.clear();
        for (Made& x : made) close(x.copy.staged);
        made.clear();
        WaitSettled(lock, [&] { return busyWith.empty(); });
    }

    template <class Done>
    void WaitSettled(Lock& lock, Done done) {
        ++settledWaiters;
        settled.wait(lock, done);
        --settledWaiters;
    }
};

// Never destroyed: its thread runs until the program ends.
Ahead& TheAhead() {
    static Ahead* a = new Ahead;
    return *a;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The source is still what was copied: the same file, and neither its data nor its status touched.
bool Unchanged(const struct stat& then, const struct stat& now) {
    return then.st_dev == now.st_dev && then.st_ino == now.st_ino && then.st_size == now.st_size &&
           then.st_mode == now.st_mode && SameTime(then.st_mtim, now.st_mtim) && SameTime(then.st_ctim, now.st_ctim);
}

std::string_view FolderOf(std::string_view dosPath) { return dosPath.substr(0, dosPath.rfind('\\') + 1); }

}  // namespace

void NoteCopyFolder(std::string_view dosTarget, const std::string& hostDir) {
    Ahead& a = TheAhead();
    const std::string_view folder = FolderOf(dosTarget);
    const auto at = a.folders.find(folder);
    if (at != a.folders.end() && at->second == hostDir) return;
    if (a.folders.size() >= kFolders) a.folders.clear();
    a.folders[std::string(folder)] = hostDir;
}

namespace {

// Brings the copy of fromDos to an end: where it was asked for and not begun, the run makes it in
// turn (false); where the worker is on it, the run makes the next ones meanwhile, then takes it.
// Answers whether a copy of it may be waiting among those made. Locked.
bool Settle(Ahead& a, Lock& lock, std::string_view fromDos) {
    if (a.InFlight() == 0) return false;
    // Made already: the usual case once the worker is ahead, and nothing to wait for.
    for (const Made& x : a.made)
        if (x.dos == fromDos) return true;
    if (a.patient) {
        const auto asked = [&] {
            for (size_t i = 0; i < a.jobs.size(); ++i)
                if (a.jobs[i].dos == fromDos) return true;
            return false;
        };
        a.Wake(1);
        a.WaitSettled(lock, [&] { return !asked() && a.busyWith != fromDos; });
    }
    for (;;) {
        // Asked for and not begun: made in turn instead. What was asked or made before it was
        // passed by.
        for (size_t i = 0; i < a.jobs.size(); ++i) {
            if (a.jobs[i].dos != fromDos) continue;
            a.DropBefore(a.jobs[i].seq);
            a.jobs.drop_front(i + 1);
            a.queued.store(a.jobs.size(), std::memory_order_relaxed);
            return false;
        }
        if (a.busyWith != fromDos) return true;
        // The worker is on this very file: the run makes the next one meanwhile, rather than wait.
        if (a.jobs.empty()) {
            a.WaitSettled(lock, [&] { return a.busyWith != fromDos; });
            return true;
        }
        a.Make(lock, a.PopJob());
    }
}

}  // namespace

bool TakeAheadCopy(std::string_view fromDos, const std::string& dir, const struct stat& ss, AheadCopy& out) {
    Ahead& a = TheAhead();
    Lock lock(a.m);
    if (!Settle(a, lock, fromDos)) return false;
    for (size_t i = 0; i < a.made.size(); ++i) {
        if (a.made[i].dos != fromDos || a.made[i].dir != dir) continue;
        const Made taken = std::move(a.made[i]);
        a.made.erase(a.made.begin() + static_cast<std::ptrdiff_t>(i));
        a.DropBefore(taken.seq);
        if (!Unchanged(taken.copy.source, ss)) {
            close(taken.copy.staged);
            return false;
        }
        out = taken.copy;
        ++a.used;
        return true;
    }
    return false;
}

void CloseAfterward(int fd) {
    Ahead& a = TheAhead();
    {
        std::lock_guard lock(a.m);
        if (a.toClose.size() < kClosesHeld) {
            a.toClose.push_back(fd);
            return;
        }
    }
    close(fd);
}

bool AheadSourceStatus(std::string_view fromDos, std::string& host, struct stat& st) {
    Ahead& a = TheAhead();
    {
        Lock lock(a.m);
        const auto x = std::find_if(a.made.begin(), a.made.end(), [&](const Made& m) { return m.dos == fromDos; });
        if (x == a.made.end()) return false;
        host = x->source;
    }
    return stat(host.c_str(), &st) == 0;
}

bool DropAheadCopies() {
    Ahead& a = TheAhead();
    Lock lock(a.m);
    const bool held = a.InFlight() > 0;
    a.DropAll(lock);
    return held;
}

namespace {

// The host folder of the last file asked for: the files of one folder come one after another. The
// run's thread alone asks.
struct AskedFolder {
    std::string dos;   // ending in '\\'
    std::string host;  // ending in '/'
};
AskedFolder& LastAskedFolder() {
    static AskedFolder last;
    return last;
}

// ExactHostPath, spared for a plain name in the folder of the last one.
bool AskedHostPath(std::string_view source, std::string& host) {
    AskedFolder& last = LastAskedFolder();
    const size_t cut = source.rfind('\\') + 1;
    const std::string_view folder = source.substr(0, cut), name = source.substr(cut);
    const bool plain = !name.empty() && name != "." && name != ".." && name.size() <= 255 &&
                       name.find('/') == std::string_view::npos;
    if (plain && !last.dos.empty() && folder == last.dos && last.host.size() + name.size() <= kHostPathMax) {
        host.assign(last.host).append(name);
        return true;
    }
    if (!ExactHostPath(source, host)) return false;
    const size_t slash = host.rfind('/');
    if (plain && slash != std::string::npos && host.compare(slash + 1, std::string::npos, name) == 0) {
        last.dos.assign(folder);
        last.host.assign(host, 0, slash + 1);
    } else {
        last = AskedFolder{};
    }
    return true;
}

}  // namespace

}  // namespace detail

using namespace detail;

bool DosCopyAhead(std::string_view source, std::string_view targetFolder) {
    // Tests that arm faults or slow the copy's steps see every step in the run's own order.
    if (faultsArmed || stepPauseMs) return false;
    // With one core the worker would only take turns with the run.
    static const bool secondCore = std::thread::hardware_concurrency() > 1;
    if (!secondCore) return false;
    Ahead& a = TheAhead();
    // Not before a new file went to the folder: the run asks again after it made one there.
    const auto folder = a.folders.find(targetFolder);
    if (folder == a.folders.end()) return false;
    Job job;
    {
        Lock lock(a.m);
        if (a.InFlight() >= kAheadFiles) return false;
    }
    job.dir = folder->second;
    // The name is looked up without holding up the worker.
    if (!AskedHostPath(source, job.source)) return true;  // left to the copy in turn
    job.dos.assign(source);
    Lock lock(a.m);
    // Only this thread asks: what was in flight a moment ago can only have shrunk.
    if (a.jobs.full()) return false;
    job.seq = a.nextSeq++;
    a.jobs.push_back(std::move(job));
    a.queued.store(a.jobs.size(), std::memory_order_relaxed);
    a.Start();
    a.Wake(kWakeFor);
    return true;
}

bool DosCopyAheadMade(std::string_view source) {
    Ahead& a = TheAhead();
    Lock lock(a.m);
    if (!Settle(a, lock, source)) return false;
    for (const Made& x : a.made)
        if (x.dos == source) return true;
    return false;
}

void DosCopyAheadDrop() {
    LastAskedFolder() = AskedFolder{};
    Ahead& a = TheAhead();
    Lock lock(a.m);
    a.DropAll(lock);
    a.folders.clear();
}

void HostCopyAheadWait() {
    Ahead& a = TheAhead();
    Lock lock(a.m);
    a.Wake(1);
    a.WaitSettled(lock, [&] { return a.jobs.empty() && a.busyWith.empty(); });
}

void HostCopyAheadHold(bool on) {
    Ahead& a = TheAhead();
    std::lock_guard lock(a.m);
    a.hold = on;
    if (!on) a.work.notify_all();
}

void HostCopyAheadWaitHeld() {
    Ahead& a = TheAhead();
    Lock lock(a.m);
    a.Wake(1);
    a.WaitSettled(lock, [&] { return a.held; });
}

void HostCopyAheadPatient(bool on) {
    Ahead& a = TheAhead();
    std::lock_guard lock(a.m);
    a.patient = on;
}

uint64_t HostCopyAheadUsed() {
    Ahead& a = TheAhead();
    std::lock_guard lock(a.m);
    return a.used;
}

}  // namespace host
