// REFRESH through media errors on the headless screen: the critical-error reporter is asked with the
// right code and drive, every answer leads back to a consistent list and window, and a later REFRESH
// without the fault brings the whole list back.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "control/command_handlers.h"
#include "filelist/list_check.h"
#include "filelist/loader.h"
#include "fs/crit_error.h"
#include "fs/fs_state.h"
#include "sort/sort_state.h"
#include "view_fixture.h"

namespace {

using host::HostService;

// How TestHandler replies to a media error; the test sets it before each faulty refresh.
enum class Answer { RetryOnce, Continue, Quit };
Answer answer = Answer::Continue;
// Each question asked, as code and drive. Cleared before a faulty refresh, because its size both
// picks the RetryOnce reply and is checked afterwards.
std::vector<std::pair<int, char>> calls;

// Stands in for the user: 1 retries, -2 goes on without the failed part, -1 quits. RetryOnce
// retries only on the first recorded call, so a second error is skipped instead of being retried
// forever.
int TestHandler(int rc, char drive) {
    calls.emplace_back(rc, drive);
    // Ends a refresh that keeps asking, so that it fails the call count instead of hanging the
    // test.
    if (calls.size() > 1000) return -1;
    switch (answer) {
        case Answer::RetryOnce: return calls.size() == 1 ? 1 : -2;
        case Answer::Continue: return -2;
        case Answer::Quit: return -1;
    }
    return -1;
}

class RefreshFaults : public ViewScreen {
protected:
    void SetUp() override {
        Open();
        for (const char* f : {"a.txt", "b.txt", "sub/c.txt", "sub/d.txt", "sub/deep/e.txt", "z/f.txt"}) {
            const auto p = root / f;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << f;
        }
        SetCritErrorHandler(TestHandler);
    }

    // A multiset, so that an entry loaded twice, say by a retry, shows up as a difference.
    static std::multiset<std::string> Shown() {
        std::multiset<std::string> out;
        for (int p = 0; p < fileList.visibleCount(); ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            out.insert(std::string(Path(e)) + Name(e));
        }
        return out;
    }
    static void Refresh() {
        // Set anew each time, so every refresh loads the same tree whatever the one before left
        // recorded.
        loadState.refreshSpec = "/T D:\\ ";
        RefreshCommand("");
        RedrawList(0, 1);
    }
    static ::testing::AssertionResult AllOk() {
        std::string why;
        if (!CheckFileList(&why)) return ::testing::AssertionFailure() << "list: " << why;
        if (!CheckWindowInvariants(&why)) return ::testing::AssertionFailure() << "window: " << why;
        if (host::HostOpenSearchCount() != 0) return ::testing::AssertionFailure() << "a search is open";
        if (fsState.lastRc != 0) return ::testing::AssertionFailure() << "lastRc " << fsState.lastRc;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RefreshFaults, EveryCodeEveryAnswerLeavesAConsistentList) {
    Refresh();
    const auto clean = Shown();
    // Six files, the three directories sub, sub\deep and z, and a ".." in each of those three.
    ASSERT_EQ(clean.size(), 12u);
    ASSERT_TRUE(AllOk());

    for (HostService service : {HostService::FindFirst, HostService::FindNext})
        for (int rc : {2, 3, 5, 19, 21, 32, 112})
            for (int nth : {1, 2, 4, 7})
                for (Answer a : {Answer::RetryOnce, Answer::Continue, Answer::Quit}) {
                    SCOPED_TRACE("service " + std::to_string(static_cast<int>(service)) + " rc " +
                                 std::to_string(rc) + " call " + std::to_string(nth) + " answer " +
                                 std::to_string(static_cast<int>(a)));
                    answer = a;
                    calls.clear();
                    host::HostInjectFault(service, nth, rc);
                    Refresh();
                    // Read before the faults are cleared: a fault still pending means the refresh
                    // made fewer than nth calls of that service.
                    const bool fired = host::HostPendingFaults() == 0;
                    host::HostClearFaults();
                    EXPECT_TRUE(AllOk());
                    const auto shown = Shown();
                    // Both multisets iterate in sorted order, as std::includes requires; no
                    // foreign or doubled entry gets through.
                    EXPECT_TRUE(std::includes(clean.begin(), clean.end(), shown.begin(), shown.end()));
                    for (const auto& [code, drive] : calls) {
                        EXPECT_EQ(code, rc);
                        EXPECT_EQ(drive, 'D');
                    }
                    // A search that cannot start with code 2 or 3 counts as an empty place, not as
                    // a media error. From FindNext, code 3 does ask, while code 2 does not.
                    const bool nothingThere = service == HostService::FindFirst && (rc == 2 || rc == 3);
                    EXPECT_EQ(calls.size(), fired && rc != 2 && !nothingThere ? 1u : 0u);
                    // The full list is due when no fault fired, when FindNext gave 2, or when the
                    // retry succeeded. Otherwise entries may be lacking and only the subset check
                    // above applies.
                    if (!fired || (!nothingThere && (rc == 2 || a == Answer::RetryOnce))) {
                        EXPECT_EQ(shown, clean);
                    }
                    // The footer is drawn from the new list.
                    if (fileList.visibleCount() > 0) {
                        EXPECT_NE(Text(FooterRowNow()).find("Files"), std::string::npos);
                    }
                }

    // Quit on the drive's own search: an empty list, an empty window; the next REFRESH has it all.
    answer = Answer::Quit;
    calls.clear();
    host::HostInjectFault(HostService::FindFirst, 1, host::ERROR_NOT_READY);
    Refresh();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(fileList.entryCount, 0);
    EXPECT_EQ(windowState.usedLast, -1);
    EXPECT_TRUE(AllOk());
    // The answer is still Quit, so a full list here also shows that the injected fault was used
    // up.
    Refresh();
    EXPECT_EQ(Shown(), clean);
    EXPECT_TRUE(AllOk());
}

}  // namespace
