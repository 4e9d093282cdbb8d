// A list of a million entries on the screen: moving and paging cost what they cost on a hundred
// (counted as tails formatted, lines drawn and window steps, never timed), and the group marks and
// the sort run over all of it with consistent counters and a thermometer that ends full.
#include <cstdio>
#include <string>
#include <vector>

#include "control/command_handlers.h"
#include "control/main_loop.h"
#include "filelist/list_check.h"
#include "filelist/marks_group.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view_fixture.h"

namespace {

constexpr KeyCode kDown = 0x5000, kUp = 0x4800, kPgDn = 0x5100, kPgUp = 0x4900, kHome = 0x4700, kEnd = 0x4F00;

struct Work {
    uint64_t tails = 0, lines = 0, steps = 0;
    bool operator==(const Work&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Work& w) {
    return out << "tails " << w.tails << ", lines " << w.lines << ", steps " << w.steps;
}

// The top tube cell of the sort's thermometer after each progress drawing (the command redraws the
// list over the box when it ends).
char32_t topTubeCell = U' ';
void WatchProgress(uint32_t placed, uint32_t total) {
    ShowSortProgress(placed, total);
    topTubeCell = host::HeadlessCell(kThermometerTop + 1, kSortThermometerColumn + 1).ch;
}

class LargeList : public ViewScreen {
protected:
    void SetUp() override {
        Open();
        InstallSortDisplay();
        sortState.progress = WatchProgress;
    }

    // n files in directories of 1000, without the disk: "D:\G<k>\F0000000.DAT" and so on.
    void Build(int n) {
        ResetFileList();
        ASSERT_EQ(AllocList(), 1);
        TextRef shared = 0;
        char name[16], dir[24];
        for (int i = 0; i < n; ++i) {
            if (i % 1000 == 0) {
                shared = 0;
                std::snprintf(dir, sizeof dir, "D:\\G%04d", i / 1000);
            }
            std::snprintf(name, sizeof name, "F%07d.DAT", i);
            EntryData e;
            e.name = name;
            e.size = static_cast<uint64_t>(i % 5000);
            e.allocSize = (e.size + 511) / 512 * 512;
            e.attributes = kAttrArchive;
            e.writeDate = PackDate(1990 + i % 30, 1 + i % 12, 1 + i % 28);
            e.writeTime = PackTime(i % 24, i % 60);
            if (AddEntry(dir, e, shared) != 1) {
                ADD_FAILURE() << "AddEntry failed at " << i;
                return;
            }
        }
        Loaded();
        RedrawList(0, 1);
    }

    // The work the keys cost, from a fresh window at the top.
    static Work Keys(const std::vector<KeyCode>& keys) {
        GoTop();
        RedrawList(0, 1);
        const Work before{listView.tailsFormatted, listView.linesDrawn, windowState.stepMoves};
        for (KeyCode k : keys) EXPECT_EQ(DispatchListKey(k, 1), 1) << std::hex << k;
        EXPECT_TRUE(WindowOk());
        return Work{listView.tailsFormatted - before.tails, listView.linesDrawn - before.lines,
                    windowState.stepMoves - before.steps};
    }

    static ::testing::AssertionResult ListOk() {
        std::string why;
        if (CheckFileList(&why)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }
};

TEST_F(LargeList, MovesPagesMarksAndSortsOverAMillionEntries) {
    // Sequences that stay clear of the end of a hundred entries, and the jumps to both ends.
    std::vector<KeyCode> walk;
    for (int i = 0; i < 30; ++i) walk.push_back(kDown);
    for (int i = 0; i < 3; ++i) walk.push_back(kPgDn);
    for (int i = 0; i < 10; ++i) walk.push_back(kUp);
    for (int i = 0; i < 2; ++i) walk.push_back(kPgUp);
    const std::vector<KeyCode> jumps{kEnd, kUp, kUp, kPgUp, kHome, kDown, kPgDn};

    Build(100);
    ASSERT_TRUE(ListOk());
    const Work smallWalk = Keys(walk), smallJumps = Keys(jumps);
    ASSERT_GT(smallWalk.tails, 0u);
    ASSERT_GT(smallWalk.lines, 0u);

    Build(1000000);
    ASSERT_EQ(fileList.entryCount, 1000000);
    ASSERT_TRUE(ListOk());
    EXPECT_EQ(Keys(walk), smallWalk);
    EXPECT_EQ(Keys(jumps), smallJumps);
    GoBottom();
    RedrawList(0, 0);
    EXPECT_NE(Text(Row(windowState.cursorLine)).find("F0999999.DAT"), std::string::npos);

    // Group marks over the whole list.
    MarkCommand("MARK");
    EXPECT_EQ(fileList.markedFiles, 1000000);
    EXPECT_TRUE(ListOk());
    MarkCommand("INVERSE");
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(fileList.markedBytes, 0u);
    MarkCommand("INVERSE");
    EXPECT_EQ(fileList.markedFiles, 1000000);
    MarkCommand("CLEAR");
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_TRUE(ListOk());

    // Sorts with the progress box: each ends with the full thermometer.
    for (const char* words : {"NAME D", "DATE A", "PATH D", "SIZE A"}) {
        SCOPED_TRACE(words);
        ResetThermometerState();
        topTubeCell = U' ';
        SortCommand(words);
        EXPECT_EQ(thermometerState.lastFill, kThermometerHalves);
        EXPECT_EQ(topTubeCell, host::Cp437ToUnicode(0xDB));  // as the last progress call left it
        EXPECT_TRUE(ListOk());
    }
    // The last sort is by size, ties in the previous (path descending) order.
    const int first = static_cast<int>(fileList.order[0]);
    EXPECT_EQ(fileList.sizes[first], 0u);
    EXPECT_EQ(std::string(Path(first)), "D:\\G0995\\");

    // After all that, moving still costs what it cost on a hundred entries.
    EXPECT_EQ(Keys(walk), smallWalk);
}

}  // namespace
