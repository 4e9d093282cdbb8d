// Copies of small files made ahead on a second core while the run looks up, checks and shows the
// file before them. Each is an unnamed file in the target folder: nothing stands under a name until
// the run itself links the copy there, and a kill, a stop or a copy not taken leaves nothing behind.
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/fault_env.h"
#include "platform/files/dos_internal.h"

namespace host {
namespace detail {
namespace {

constexpr size_t kAheadFiles = 16;  // copies asked for and not yet taken: the disk space held stays small
constexpr size_t kFolders = 4096;   // target folders remembered

struct Job {
    std::string dos;     // the source as the run names it
    std::string source;  // host paths
    std::string dir;
};

struct Made {
    std::string dos;
    std::string dir;
    AheadCopy copy;
};

struct Ahead {
    std::mutex m;
    std::condition_variable work;
    std::condition_variable settled;
    std::deque<Job> jobs;
    std::deque<Made> made;
    std::string busyWith;     // the source the worker is copying now (as the run names it); empty when it waits
    uint64_t generation = 0;  // moved on by a drop: a copy begun before it is not kept
    // The DOS folders new files were copied to in this run, with their host paths.
    std::unordered_map<std::string, std::string> folders;
    uint64_t used = 0;
    bool started = false;
    // Who sleeps on the conditions: a wake-up costs a system call, made only for a sleeper.
    bool workerWaits = false;
    int settledWaiters = 0;
    bool patient = false;  // tests: wait for every copy asked for

    size_t InFlight() const { return jobs.size() + made.size() + (busyWith.empty() ? 0 : 1); }

    void Start() {
        if (started) return;
        started = true;
        std::thread([this] { Run(); }).detach();
    }

    void Run() {
        std::unique_lock lock(m);
        for (;;) {
            workerWaits = true;
            work.wait(lock, [&] { return !jobs.empty(); });
            workerWaits = false;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            const uint64_t begun = generation;
            busyWith = job.dos;
            lock.unlock();
            AheadCopy copy;
            MakeAheadCopy(job.source, job.dir, copy);
            lock.lock();
            busyWith.clear();
            if (copy.staged >= 0) {
                if (begun == generation) made.push_back({std::move(job.dos), std::move(job.dir), copy});
                else close(copy.staged);
            }
            if (settledWaiters) settled.notify_all();
        }
    }

    // Closes what was made and forgets what was asked for; waits for a copy under way. Locked.
    void DropAll(std::unique_lock<std::mutex>& lock) {
        ++generation;
        jobs.clear();
        for (Made& x : made) close(x.copy.staged);
        made.clear();
        WaitSettled(lock, [&] { return busyWith.empty(); });
    }

    template <class Done>
    void WaitSettled(std::unique_lock<std::mutex>& lock, Done done) {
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
    const std::string folder(FolderOf(dosTarget));
    std::lock_guard lock(a.m);
    const auto at = a.folders.find(folder);
    if (at != a.folders.end() && at->second == hostDir) return;
    if (a.folders.size() >= kFolders) a.folders.clear();
    a.folders[folder] = hostDir;
}

bool TakeAheadCopy(std::string_view fromDos, const std::string& dir, const struct stat& ss, AheadCopy& out) {
    Ahead& a = TheAhead();
    std::unique_lock lock(a.m);
    if (a.InFlight() == 0) return false;
    if (a.patient) {
        const auto asked = [&] {
            for (const Job& j : a.jobs)
                if (j.dos == fromDos) return true;
            return false;
        };
        a.WaitSettled(lock, [&] { return !asked() && a.busyWith != fromDos; });
    }
    // Asked for and not begun: made here in turn instead. What was asked or made before it was
    // passed by.
    for (size_t i = 0; i < a.jobs.size(); ++i) {
        if (a.jobs[i].dos != fromDos) continue;
        a.jobs.erase(a.jobs.begin(), a.jobs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        for (Made& x : a.made) close(x.copy.staged);
        a.made.clear();
        return false;
    }
    if (a.busyWith == fromDos) a.WaitSettled(lock, [&] { return a.busyWith != fromDos; });
    for (size_t i = 0; i < a.made.size(); ++i) {
        if (a.made[i].dos != fromDos || a.made[i].dir != dir) continue;
        const Made taken = a.made[i];
        for (size_t j = 0; j < i; ++j) close(a.made[j].copy.staged);
        a.made.erase(a.made.begin(), a.made.begin() + static_cast<std::ptrdiff_t>(i) + 1);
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

bool DropAheadCopies() {
    Ahead& a = TheAhead();
    std::unique_lock lock(a.m);
    const bool held = a.InFlight() > 0;
    a.DropAll(lock);
    return held;
}

}  // namespace detail

using namespace detail;

bool DosCopyAhead(std::string_view source, std::string_view targetFolder) {
    // Tests that arm faults or slow the copy's steps see every step in the run's own order.
    if (faultsArmed || stepPauseMs) return false;
    Ahead& a = TheAhead();
    std::string host;
    std::lock_guard lock(a.m);
    if (a.InFlight() >= kAheadFiles) return false;
    // Not before a new file went to the folder: the run asks again after it made one there.
    const auto folder = a.folders.find(std::string(targetFolder));
    if (folder == a.folders.end()) return false;
    if (!ExactHostPath(source, host)) return true;  // left to the copy in turn
    a.jobs.push_back({std::string(source), std::move(host), folder->second});
    a.Start();
    if (a.workerWaits) a.work.notify_one();
    return true;
}

void DosCopyAheadDrop() {
    Ahead& a = TheAhead();
    std::unique_lock lock(a.m);
    a.DropAll(lock);
    a.folders.clear();
}

void HostCopyAheadWait() {
    Ahead& a = TheAhead();
    std::unique_lock lock(a.m);
    a.WaitSettled(lock, [&] { return a.jobs.empty() && a.busyWith.empty(); });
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
