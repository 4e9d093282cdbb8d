// Every operation on marked files, run once counting its calls of the file services, then again with
// one of those calls failing, call after call, service after service, for the codes a medium gives
// (5, 19, 21, 32, 39, 112), the questions answered by giving up, going on or retrying. After each run
// no file is lost or damaged, no half-written file sits under a target's name, no temporary is left
// and the list agrees with the files.
//
// VELTA_SWEEP=full runs every call with every code and every way of answering (scripts/sweep). Otherwise
// every second call (VELTA_SWEEP=N: every Nth) fails once, the code and the answer taking turns
// through all their pairs, which keeps the run short enough for every test run. VELTA_SWEEP_SCREEN
// set adds the screen and the files to each finding and names every run that stopped the program.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "control/command_table.h"
#include "control/hard_profile.h"
#include "filelist/list_check.h"
#include "settings/settings_block.h"
#include "mainloop_fixture.h"
#include "platform/files/dos.h"

namespace {

using namespace mainloop_test;
namespace fs = std::filesystem;

constexpr KeyCode kF12 = 0x8600;
constexpr int kOperationEnded = 7777;  // the stop that ends a run once the operation returned
constexpr int kCodes[] = {5, 19, 21, 32, 39, 112};
constexpr int kServiceCount = static_cast<int>(host::HostService::Count);

enum class Check { Copy, Append, Move, Erase, SecureErase, Attributes, Rename, List };
enum class Answer { Quit, Continue, Retry };

struct SweepOp {
    const char* command;
    Check check;
    std::string typed;  // what the operation's own prompts get: lines separated by '\r'
};

// Every regular file below the root by its path from there.
using Tree = std::map<std::string, std::string>;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Tree Snapshot(const fs::path& root) {
    Tree t;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && !it->is_symlink()) t[fs::relative(it->path(), root).string()] = Slurp(it->path());
    }
    return t;
}

bool IsTemporary(const std::string& name) {
    if (name.rfind(".velta-copy-", 0) == 0 || name.rfind("~VM", 0) == 0) return true;
    const size_t mark = name.rfind(".~");
    return mark != std::string::npos && mark + 2 < name.size() &&
           name.find_first_not_of("0123456789", mark + 2) == std::string::npos;
}

// What the wrapped command does around the operation: marks every file, notes where each entry's
// file is, arms the fault or the counting, and ends the run as soon as the operation returns.
struct Hook {
    CommandHandler real = nullptr;
    bool counting = false;
    host::HostService service = host::HostService::Count;
    int nth = 0;
    int rc = 0;
    bool ran = false;
    bool fired = false;
    std::array<uint64_t, kServiceCount> counts{};
    std::map<int, std::string> startPaths;  // entry -> host path of its file when the operation began
};
Hook hook;

std::string HostPathOf(int e) {
    std::string host;
    if (host::DosPathToHost(std::string(Path(e)) + Name(e), host) != 0) return {};
    return host;
}

int Wrapped(std::string_view argument) {
    hook.ran = true;
    for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
        const int e = static_cast<int>(fileList.order[p]);
        if (IsFile(e) && !IsMarked(e)) MarkEntry(e);
    }
    for (int e = 0; e < fileList.entryCount; ++e)
        if (IsFile(e)) hook.startPaths[e] = HostPathOf(e);
    struct Disarm {
        ~Disarm() {
            for (int s = 0; s < kServiceCount; ++s) hook.counts[s] = host::HostCallCount(static_cast<host::HostService>(s));
            hook.fired = host::HostPendingFaults() == 0;
            host::HostClearFaults();
            host::HostCountCalls(false);
        }
    } disarm;
    if (hook.counting) host::HostCountCalls(true);
    else if (hook.nth > 0) host::HostInjectFault(hook.service, hook.nth, hook.rc);
    hook.real(argument);
    throw Stopped(kOperationEnded, "");
}

class OpsFaultSweep : public MainLoopScreen {
protected:
    const std::map<std::string, std::string> sources = {
        {"a.txt", std::string(1000, 'a')}, {"b.txt", MakeData(70000)}, {"c.txt", "c"}};
    const std::string oldB = "the old target of b";
    const std::string oldLog = "log line\r\n";
    const std::string oldList = "C:\\old\\list.txt\r\n";
    // How the last run ended: the operation returned; the program stopped on a fatal error; the
    // queued answers ran out at a question (the operation was cut off there, as by a kill).
    enum class End { Returned, Fatal, KeysOut };
    End ended = End::Returned;
    uint64_t fatalRuns = 0, cutRuns = 0;
    bool full = false;
    bool verbose = false;  // VELTA_SWEEP_SCREEN set: findings show the screen and the files
    int stride = 2;
    uint64_t runs = 0;  // runs with a fault, for the report line

    static std::string MakeData(size_t n) {
        std::string d(n, '\0');
        for (size_t i = 0; i < n; ++i) d[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
        return d;
    }

    void SetUp() override {
        MainLoopScreen::SetUp();
        expectStop = true;
        SetOption(Opt::CREATEDIRS, 'Y');  // target folders made without a question
        const char* mode = std::getenv("VELTA_SWEEP");
        full = mode != nullptr && std::string(mode) == "full";
        if (mode != nullptr && !full) stride = std::max(1, std::atoi(mode));
        verbose = std::getenv("VELTA_SWEEP_SCREEN") != nullptr;
        extraDrives = "D=" + (root / "dest").string();
    }

    void Put(const fs::path& p, const std::string& data) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }

    void MakeFixture() {
        for (const char* dir : {"data", "dest", "inside"}) fs::remove_all(root / dir);
        for (const auto& [name, data] : sources) Put(root / "data" / name, data);
        Put(root / "dest/b.txt", oldB);
        Put(root / "inside/b.txt", oldB);
        Put(root / "dest/LOG.TXT", oldLog);
        Put(root / "dest/out.lst", oldList);
        // Old targets older than the sources, so that Update and Exist copy onto them.
        const auto old = fs::last_write_time(root / "data/a.txt") - std::chrono::hours(24 * 365 * 20);
        for (const char* p : {"dest/b.txt", "inside/b.txt"}) fs::last_write_time(root / p, old);
    }

    int Strays() const {
        int n = 0;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
            n += IsTemporary(it->path().filename().string());
        return n;
    }

    static std::vector<Press> Answers(Answer a) {
        const KeyCode key = a == Answer::Quit ? kEsc : a == Answer::Continue ? Typed('c') : Typed('r');
        return std::vector<Press>(40, key);
    }

    // One run of the operation: counting (service Count) or with the fault given.
    void RunOp(const SweepOp& op, Answer answer, bool counting, host::HostService service, int nth, int rc) {
        MakeFixture();
        hook = Hook{};
        hook.counting = counting;
        hook.service = service;
        hook.nth = nth;
        hook.rc = rc;
        const std::string command = op.command;
        beforeStart = [command] {
            std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str());
            std::string_view cursor = command;
            const int i = FindCommand(cursor);
            hook.real = CommandTable()[i].handler;
            SetCommandHandler(static_cast<Cmd>(i), Wrapped);
        };
        std::vector<Press> keys = {kF12, kEnter};  // Enter ends the look at the marks
        for (char c : op.typed) keys.push_back(c == '\r' ? Press(kEnter) : Press(Typed(c)));
        for (const Press& k : Answers(answer)) keys.push_back(k);
        const RunEnd end = Run(keys);
        ended = end.keysOut ? End::KeysOut : end.status == kOperationEnded ? End::Returned : End::Fatal;
    }

    // The invariants after a run; empty when they hold.
    std::string Problems(const SweepOp& op, const Tree& before, const Tree& reference) {
        std::ostringstream out;
        const Tree after = Snapshot(root);
        std::set<std::string> sourceContents;
        for (const auto& [name, data] : sources) sourceContents.insert(data);
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
            if (IsTemporary(it->path().filename().string())) out << "temporary left: " << it->path().filename() << "; ";

        for (const auto& [path, data] : before) {
            const bool isSource = path.rfind("data/", 0) == 0;
            const auto now = after.find(path);
            if (now == after.end()) {
                const bool mayGo = isSource && (op.check == Check::Move || op.check == Check::Erase ||
                                                op.check == Check::SecureErase || op.check == Check::Rename);
                if (!mayGo) out << path << " lost; ";
                continue;
            }
            const std::string& got = now->second;
            if (got == data) continue;
            if (isSource && op.check == Check::SecureErase && Overwritten(data, got)) continue;
            if (!isSource && op.check == Check::Append && IsAppendOf(data, got)) continue;
            if (!isSource && op.check != Check::Append && reference.count(path) && reference.at(path) == got) continue;
            out << path << " damaged (" << got.size() << " bytes); ";
        }
        for (const auto& [path, data] : after) {
            if (before.count(path)) continue;
            if (reference.count(path) && reference.at(path) == data) continue;
            if (sourceContents.count(data)) continue;
            out << "new file " << path << " is not whole (" << data.size() << " bytes); ";
        }

        // A program that stopped, or an operation cut off at a question, has no list to agree with.
        if (ended != End::Returned) return out.str();
        std::string why;
        if (!CheckFileList(&why)) out << "list: " << why << "; ";
        if (::testing::AssertionResult ok = StateOk(); !ok) out << ok.message() << "; ";
        for (int e = 0; e < fileList.entryCount; ++e) {
            if (!IsFile(e)) continue;
            const std::string host = HostPathOf(e);
            const bool exists = !host.empty() && fs::exists(host);
            if (fileList.marks[e] == '*') {
                if (exists) out << Name(e) << " shown erased but is there; ";
                continue;
            }
            if (!exists) {
                out << Path(e) << Name(e) << " listed but missing; ";
                continue;
            }
            // A secure erase that could not finish has written over the file, as it was asked to.
            bool overwritten = false;
            const auto start = hook.startPaths.find(e);
            if (start != hook.startPaths.end()) {
                const auto was = before.find(fs::relative(start->second, root).string());
                const std::string got = Slurp(host);
                overwritten = was != before.end() && got != was->second && op.check == Check::SecureErase &&
                              Overwritten(was->second, got);
                if (was != before.end() && got != was->second && !overwritten)
                    out << Path(e) << Name(e) << " does not hold the entry's data; ";
            }
            host::FileStatus3 info;
            if (host::DosQueryPathInfo(std::string(Path(e)) + Name(e), info) == 0) {
                if ((info.attrFile & 0x27) != (fileList.attributes[e] & 0x27))
                    out << Name(e) << " attributes " << info.attrFile << " but listed " << fileList.attributes[e] << "; ";
                // A secure erase cut short may have written over a file (its time is then new) even
                // where the data left look like the old; the list keeps the time it loaded.
                const bool mayBeWritten = overwritten || op.check == Check::SecureErase;
                if (!mayBeWritten && (info.fdateLastWrite != WriteDate(e) || info.ftimeLastWrite != WriteTime(e)))
                    out << Name(e) << " date/time differs from the list; ";
            }
        }
        return out.str();
    }

    std::string ScreenAndFiles() const {
        std::string text;
        for (int r = 0; r < 25; ++r) text += "\n" + Row(r);
        for (const auto& [path, data] : Snapshot(root)) text += "\n" + path + " " + std::to_string(data.size());
        return text;
    }

    // Secure erase may have overwritten part of a file it then could not delete.
    static bool Overwritten(const std::string& was, const std::string& now) {
        if (was.size() != now.size()) return false;
        for (size_t i = 0; i < was.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(now[i]);
            if (now[i] != was[i] && c != 0xAA && c != 0x55 && c != 0xFF) return false;
        }
        return true;
    }

    // An append target holds its old data and then whole sources, each at most once.
    bool IsAppendOf(const std::string& was, const std::string& now) const {
        if (now.compare(0, was.size(), was) != 0) return false;
        std::set<std::string> left;
        for (const auto& [name, data] : sources) left.insert(data);
        for (size_t at = was.size(); at < now.size();) {
            bool found = false;
            for (auto it = left.begin(); it != left.end() && !found; ++it) {
                if (now.compare(at, it->size(), *it) != 0) continue;
                at += it->size();
                left.erase(it);
                found = true;
            }
            if (!found) return false;
        }
        return true;
    }

    // Runs op's sweep; answers the number of fault points (calls that can fail).
    uint64_t Sweep(const SweepOp& op) {
        SCOPED_TRACE(op.command);
        MakeFixture();
        const Tree before = Snapshot(root);
        RunOp(op, Answer::Quit, true, host::HostService::Count, 0, 0);
        EXPECT_TRUE(hook.ran) << "the operation did not run";
        const std::array<uint64_t, kServiceCount> counts = hook.counts;
        const Tree reference = Snapshot(root);
        EXPECT_EQ(ended, End::Returned) << "without a fault";
        if (const std::string p = Problems(op, before, reference); !p.empty()) ADD_FAILURE() << op.command << " without a fault: " << p;

        uint64_t points = 0;
        int failures = 0;
        uint64_t turn = 0;
        for (int s = 0; s < kServiceCount; ++s) {
            const auto service = static_cast<host::HostService>(s);
            for (uint64_t n = 1; n <= counts[s]; ++n, ++turn) {
                ++points;
                if (!full && turn % stride != 0) continue;
                const uint64_t sample = turn / stride;
                for (size_t c = 0; c < std::size(kCodes); ++c) {
                    for (Answer a : {Answer::Quit, Answer::Continue, Answer::Retry}) {
                        // A sample: one code and answer per call, all pairs in turn.
                        if (!full && (c != sample % std::size(kCodes) ||
                                      static_cast<uint64_t>(a) != sample / std::size(kCodes) % 3))
                            continue;
                        ++runs;
                        RunOp(op, a, false, service, static_cast<int>(n), kCodes[c]);
                        std::string p = Problems(op, before, reference);
                        fatalRuns += ended == End::Fatal;
                        cutRuns += ended == End::KeysOut;
                        if (!hook.ran) p += "the operation did not run; ";
                        if (ended != End::Returned && verbose)
                            std::printf("%s: %s call %llu fails with %d, answer %d: %s\n%s\n", op.command,
                                        host::HostServiceName(service), static_cast<unsigned long long>(n), kCodes[c],
                                        static_cast<int>(a), ended == End::Fatal ? "the program stopped" : "question open",
                                        Row(1).c_str());
                        if (!p.empty() && verbose) p += ScreenAndFiles();
                        if (!p.empty() && ++failures <= 12)
                            ADD_FAILURE() << op.command << ": " << host::HostServiceName(service) << " call " << n << " fails with "
                                          << kCodes[c] << ", answer " << static_cast<int>(a) << ": " << p;
                    }
                }
            }
        }
        std::printf("[ sweep ] %-28s %4llu fault points\n", op.command, static_cast<unsigned long long>(points));
        return points;
    }

    void SweepAll(const std::vector<SweepOp>& ops) {
        uint64_t points = 0;
        for (const SweepOp& op : ops) points += Sweep(op);
        std::printf("[ sweep ] %zu operations, %llu fault points, %llu faulted runs (%s); %llu ended the "
                    "program, %llu left a question open\n",
                    ops.size(), static_cast<unsigned long long>(points), static_cast<unsigned long long>(runs),
                    full ? "every code and answer" : "a sample",
                    static_cast<unsigned long long>(fatalRuns), static_cast<unsigned long long>(cutRuns));
    }
};

}  // namespace

TEST_F(OpsFaultSweep, CopyKinds) {
    SweepAll({
        {"COPY NORMAL D:\\", Check::Copy, ""},
        {"COPY DATE 1-1-1980", Check::Copy, "D:\\\r"},
        {"COPY APPEND D:\\LOG.TXT", Check::Append, ""},
        {"COPY CHANGE", Check::Copy, "x1\rx2\rx3\r"},
        {"COPY UPDATE D:\\", Check::Copy, ""},
        {"COPY W/O D:\\", Check::Copy, ""},
        {"COPY EXIST D:\\", Check::Copy, ""},
        {"COPY MISSING D:\\", Check::Copy, ""},
    });
}

TEST_F(OpsFaultSweep, SubcopyKinds) {
    SweepAll({
        {"SUBCOPY NORMAL D:\\", Check::Copy, ""},
        {"SUBCOPY DATE 1-1-1980", Check::Copy, "D:\\\r"},
        {"SUBCOPY BACKUP D:\\", Check::Copy, ""},
        {"SUBCOPY RESTORE D:\\", Check::Copy, ""},
        {"SUBCOPY CHANGE", Check::Copy, "D:\\n\\1.txt\rD:\\n\\2.txt\rD:\\n\\3.txt\r"},
        {"SUBCOPY UPDATE D:\\", Check::Copy, ""},
    });
}

TEST_F(OpsFaultSweep, MoveWithinAndAcrossDrives) {
    SweepAll({
        {"MOVE NORMAL C:\\inside", Check::Move, "b"},
        {"MOVE REPLACE C:\\inside", Check::Move, ""},
        {"MOVE NORMAL D:\\", Check::Move, "b"},
        {"MOVE REPLACE D:\\", Check::Move, ""},
    });
}

TEST_F(OpsFaultSweep, EraseAttributesDateRenameAndWriteList) {
    SweepAll({
        {"ERASE NORMAL ERASE", Check::Erase, ""},
        {"ERASE SECURE ERASE", Check::SecureErase, ""},
        {"ATTRIBUTE HIDDEN SET", Check::Attributes, ""},
        {"ATTRIBUTE ARCHIVE CLEAR", Check::Attributes, ""},
        {"ATTRIBUTE DATE", Check::Attributes, "12-31-1986\r8:30pm\r"},
        {"RENAME EXTENSION bak", Check::Rename, ""},
        {"RENAME NORMAL", Check::Rename, "r1.txt\rr2.txt\rr3.txt\r"},
        {"LISTS WRITE D:\\out.lst", Check::List, ""},
    });
}

// Hard profiling patches the program file in place: whatever fails, the file holds either its old
// settings or the new ones, whole.
TEST_F(OpsFaultSweep, HardProfiling) {
    const fs::path image = root / "velta-image";
    const std::string marker(reinterpret_cast<const char*>(SettingsImage()), kMarkerSize - 1);
    std::string before(9000, 'p');  // the marker across the first read's end
    before += marker;
    before += '\0';
    before += std::string(sizeof(SettingsBlock), '\xAB');
    before += std::string(500, 'z');
    std::vector<char> buffer(8192);
    const auto profile = [&](bool counting, host::HostService service, int nth, int rc) {
        ResetProgramState();
        Settings().optionFlags[static_cast<int>(Opt::LOGO)] = 'N';
        Put(image, before);
        if (counting) host::HostCountCalls(true);
        else host::HostInjectFault(service, nth, rc);
        testing::internal::CaptureStdout();
        const int status = HardProfile(image.string(), "my.pro", buffer);
        testing::internal::GetCapturedStdout();
        std::array<uint64_t, kServiceCount> counts{};
        for (int s = 0; s < kServiceCount; ++s) counts[s] = host::HostCallCount(static_cast<host::HostService>(s));
        host::HostClearFaults();
        host::HostCountCalls(false);
        return std::make_pair(status, counts);
    };
    const auto [status, counts] = profile(true, host::HostService::Count, 0, 0);
    ASSERT_EQ(status, 0);
    const std::string reference = Slurp(image);
    ASSERT_NE(reference, before);
    uint64_t points = 0;
    uint64_t turn = 0;
    for (int s = 0; s < kServiceCount; ++s) {
        for (uint64_t n = 1; n <= counts[s]; ++n, ++turn) {
            ++points;
            for (size_t c = 0; c < std::size(kCodes); ++c) {
                if (!full && c != turn % std::size(kCodes)) continue;  // few calls: each one, codes in turn
                ++runs;
                const auto service = static_cast<host::HostService>(s);
                const int got = profile(false, service, static_cast<int>(n), kCodes[c]).first;
                const std::string now = Slurp(image);
                EXPECT_TRUE(now == before || now == reference)
                    << host::HostServiceName(service) << " call " << n << " fails with " << kCodes[c];
                EXPECT_EQ(got == 0, now == reference) << "the status says otherwise";
                EXPECT_EQ(Strays(), 0);
            }
        }
    }
    std::printf("[ sweep ] %-28s %4llu fault points, %llu faulted runs\n", "hard profiling",
                static_cast<unsigned long long>(points), static_cast<unsigned long long>(runs));
}
