// Loading through media errors: every service the loader calls fails once (or keeps failing) with
// the codes removable and network media give. The critical-error reporter is asked, a retry loop
// always ends, and whatever the answer, the FileList stays consistent and holds only real entries.
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/list_check.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "fs/crit_error.h"
#include "fs/fs_state.h"
#include "platform/terminal/exit_actions.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "sort/sort_state.h"
#include "tests/program_stop.h"
#include "tests/unit/platform_fixture.h"
#include "view/entry_format.h"

namespace {

using host::HostService;

// The user at the critical-error menu.
enum class Answer { RetryOnce, Continue, Quit, RetryFiveTimes };

struct CritLog {
    Answer answer = Answer::Continue;
    std::vector<std::pair<int, char>> calls;  // code and drive letter of every report
};
CritLog crit;

int TestHandler(int rc, char drive) {
    crit.calls.emplace_back(rc, drive);
    if (crit.calls.size() > 1000) return -1;  // a loop that would never end: the test fails below
    switch (crit.answer) {
        case Answer::RetryOnce: return crit.calls.size() == 1 ? 1 : -2;
        case Answer::Continue: return -2;
        case Answer::Quit: return -1;
        case Answer::RetryFiveTimes: return crit.calls.size() <= 5 ? 1 : -2;
    }
    return -1;
}

const char* AnswerName(Answer a) {
    switch (a) {
        case Answer::RetryOnce: return "retry once";
        case Answer::Continue: return "continue";
        case Answer::Quit: return "quit";
        case Answer::RetryFiveTimes: return "retry five times";
    }
    return "?";
}

constexpr int kCodes[] = {2, 3, 5, 19, 21, 32, 112};
constexpr HostService kServices[] = {HostService::FindFirst, HostService::FindNext, HostService::QueryPathInfo,
                                     HostService::QueryCurrentDisk, HostService::QueryCurrentDir};
constexpr Answer kAnswers[] = {Answer::RetryOnce, Answer::Continue, Answer::Quit};

class LoadFaults : public TempDrives {
protected:
    // Two paths: a subtree of the drive's root, then one pattern relative to the current directory.
    static constexpr const char* kSpec = "/T T:\\ other\\*.txt ";

    void SetUp() override {
        TempDrives::SetUp();
        Map("T=t");
        Write("t/a.txt", "a");
        Write("t/b.txt", "bb");
        Write("t/c.dat", "ccc");
        Write("t/sub/d.txt", "dddd");
        Write("t/sub/e.txt", "eeeee");
        Write("t/sub/deep/f.txt", "ffffff");
        Write("t/other/g.txt", "g");
        Write("t/other/h.txt", "hh");
        crit = CritLog{};
        StopsThrow();
        SetCritErrorHandler(TestHandler);
    }

    // A fresh list and loader, then one load; false when the program was stopped (fatal error).
    bool Load(std::string* stopText = nullptr) {
        ResetFileList();
        ResetLoadState();
        showSwitches = ShowSwitches{};
        EXPECT_EQ(AllocList(), 1);
        try {
            LoadSpec(kSpec, kLoadAdd);
        } catch (const Stopped& s) {
            if (stopText) *stopText = s.what();
            return false;
        }
        return true;
    }

    static std::multiset<std::string> Loaded() {
        std::multiset<std::string> out;
        std::string s;
        for (int i = 0; i < fileList.entryCount; ++i) {
            EntryFullPath(s, i);
            out.insert(s);
        }
        return out;
    }

    // What every run must leave behind, whatever failed and whatever the user answered.
    static void ExpectConsistent(const std::multiset<std::string>& clean) {
        std::string why;
        EXPECT_TRUE(CheckFileList(&why, OrderCheck::AnyOrder)) << why;
        DefaultSort();
        EXPECT_TRUE(CheckFileList(&why)) << why;
        const auto got = Loaded();
        EXPECT_TRUE(std::includes(clean.begin(), clean.end(), got.begin(), got.end()))
            << "an entry was invented or doubled";
        EXPECT_EQ(host::HostOpenSearchCount(), 0) << "a search handle was left open";
        EXPECT_EQ(fsState.lastRc, 0) << "a code was left unreported";
        EXPECT_LE(crit.calls.size(), 1000u) << "a retry loop did not end";
    }
};

// Whether a failure of the service with the code is put to the user. Code 2 is retried silently
// (CritError bounds the repeats); a search that finds no directory (2 or 3 on opening) means nothing
// is there; a path that cannot be made full (the path query, the current drive) is skipped without a
// message of its own.
bool Reported(HostService service, int rc) {
    if (rc == 2) return false;
    switch (service) {
        case HostService::FindFirst: return rc != 3;
        case HostService::FindNext:
        case HostService::QueryCurrentDir: return true;
        default: return false;
    }
}
// Whether a retry (or the silent one of code 2) gets everything back.
bool Recovers(HostService service, int rc) {
    if (service == HostService::FindFirst) return rc != 2 && rc != 3;
    return service == HostService::FindNext || service == HostService::QueryCurrentDir;
}

TEST_F(LoadFaults, EveryServiceEveryCodeEveryAnswer) {
    ASSERT_TRUE(Load());
    const auto clean = Loaded();
    // 8 files, 3 directories and their 3 ".." entries, then other\*.txt a second time.
    ASSERT_EQ(clean.size(), 16u);
    ASSERT_TRUE(crit.calls.empty());

    std::map<HostService, int> firedCount;
    for (HostService service : kServices)
        for (int rc : kCodes)
            for (int nth : {1, 2, 3, 5, 8})
                for (Answer answer : kAnswers) {
                    SCOPED_TRACE("service " + std::to_string(static_cast<int>(service)) + " rc " + std::to_string(rc) +
                                 " call " + std::to_string(nth) + ", " + AnswerName(answer));
                    crit = CritLog{answer, {}};
                    host::HostInjectFault(service, nth, rc);
                    std::string stop;
                    const bool ran = Load(&stop);
                    const bool fired = host::HostPendingFaults() == 0;
                    host::HostClearFaults();
                    if (!ran) {
                        ADD_FAILURE() << "stopped: " << stop;
                        continue;
                    }
                    ExpectConsistent(clean);
                    for (const auto& [code, drive] : crit.calls) {
                        EXPECT_EQ(code, rc);
                        EXPECT_EQ(drive, 'T');
                    }
                    if (!fired) {
                        EXPECT_EQ(Loaded(), clean);
                        EXPECT_TRUE(crit.calls.empty());
                        continue;
                    }
                    ++firedCount[service];
                    EXPECT_EQ(crit.calls.size(), Reported(service, rc) ? 1u : 0u);
                    if (answer == Answer::RetryOnce && Recovers(service, rc)) {
                        EXPECT_EQ(Loaded(), clean);
                    }
                }
    // Every service was reached at some of the calls tried.
    for (HostService service : kServices) EXPECT_GT(firedCount[service], 0) << static_cast<int>(service);
}

TEST_F(LoadFaults, QuitGivesUpThePathAndTheNextOneLoads) {
    crit = CritLog{Answer::Quit, {}};
    host::HostInjectFault(HostService::FindFirst, 1, host::ERROR_NOT_READY);  // the drive's root
    ASSERT_TRUE(Load());
    EXPECT_EQ(crit.calls, (std::vector<std::pair<int, char>>{{21, 'T'}}));
    EXPECT_EQ(Loaded(), (std::multiset<std::string>{"T:\\other\\g.txt", "T:\\other\\h.txt"}));
    ExpectConsistent(Loaded());

    // Continue on a directory below the root leaves out that directory only.
    crit = CritLog{Answer::Continue, {}};
    ASSERT_TRUE(Load());
    const auto clean = Loaded();
    host::HostInjectFault(HostService::FindFirst, 2, host::ERROR_SHARING_VIOLATION);
    ASSERT_TRUE(Load());
    EXPECT_EQ(crit.calls.size(), 1u);
    EXPECT_EQ(loadState.skippedDirs, 1u);
    EXPECT_EQ(Loaded().size(), clean.size() - 3);  // sub's "..", d.txt and e.txt; deep was not reached
    ExpectConsistent(clean);
}

// A fault that stays: however the user answers, every loop ends and the list stays whole.
TEST_F(LoadFaults, PersistentFaultsEnd) {
    ASSERT_TRUE(Load());
    const auto clean = Loaded();
    for (HostService service : kServices)
        for (int rc : kCodes)
            for (Answer answer : {Answer::RetryFiveTimes, Answer::Continue, Answer::Quit}) {
                SCOPED_TRACE("service " + std::to_string(static_cast<int>(service)) + " rc " + std::to_string(rc) +
                             ", " + AnswerName(answer));
                crit = CritLog{answer, {}};
                for (int i = 0; i < 60; ++i) host::HostInjectFault(service, 1, rc);
                ASSERT_TRUE(Load());
                host::HostClearFaults();
                ExpectConsistent(clean);
                EXPECT_LE(crit.calls.size(), 60u);
            }
}

}  // namespace
