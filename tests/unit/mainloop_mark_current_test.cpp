// MarkCurrent: the three modes against the four mark states, and the counters that follow.
#include <gtest/gtest.h>

#include <string>

#include "control/mark_current.h"
#include "filelist/file_list.h"
#include "filelist/marks_safe.h"
#include "settings/settings_block.h"
#include "view/window.h"

namespace {

// MarkCurrent is run on a list of two entries, the parent directory ".." at position 0 and a
// 500-byte file at position 1. SetUp adds the entries first and then fits the window and moves to
// the top. At places the cursor by writing windowState.current, and MarkCurrent acts on the entry
// found there. The tests then compare the mark and the shared counters in fileList, which must
// change together.
class MarkCurrentTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(AllocList(), 1);
        TextRef shared = 0;
        for (const char* n : {"..", "FILE.TXT"}) {
            EntryData e;
            e.name = n;
            e.size = 500;
            e.attributes = std::string(n) == ".." ? kAttrDirectory : kAttrArchive;
            ASSERT_EQ(AddEntry("C:\\DIR", e, shared), 1);
        }
        FitUsedLast();
        GoTop();
    }
    static void At(int p) { windowState.current = p; }
};

TEST_F(MarkCurrentTable, ModesAgainstStates) {
    // The set and safe characters are asked for at run time because they are settings; blank and
    // erased are constants.
    const uint8_t blank = kMarkBlank, set = SetMarkChar(), safe = SafeMarkChar(), erased = kMarkErased;
    struct Case {
        int mode;
        uint8_t before;
        uint8_t after;
        int counted;  // markedFiles afterwards
    };
    // Toggle turns a safe mark into a set one, not into a blank. An erased entry keeps its mark in
    // all three modes and is not counted.
    const Case cases[] = {
        {kMarkToggle, blank, set, 1},    {kMarkToggle, set, blank, 0},  {kMarkToggle, safe, set, 1},
        {kMarkToggle, erased, erased, 0},
        {kMarkSet, blank, set, 1},       {kMarkSet, set, set, 1},       {kMarkSet, safe, set, 1},
        {kMarkSet, erased, erased, 0},
        {kMarkClear, blank, blank, 0},   {kMarkClear, set, blank, 0},   {kMarkClear, safe, blank, 0},
        {kMarkClear, erased, erased, 0},
    };
    for (const Case& c : cases) {
        // order maps a position on the screen to an entry number, and marks is indexed by the
        // entry number.
        const int e = static_cast<int>(fileList.order[1]);
        // MarkEntry writes the mark and raises the counters. The other marks are not counted and
        // can be stored directly; a set mark stored that way would leave the counters one short
        // when it is cleared.
        if (c.before == set) {
            MarkEntry(e);
        } else {
            fileList.marks[e] = c.before;
        }
        At(1);
        MarkCurrent(c.mode);
        EXPECT_EQ(fileList.marks[e], c.after) << "mode " << c.mode << " on " << int(c.before);
        EXPECT_EQ(fileList.markedFiles, c.counted) << "mode " << c.mode << " on " << int(c.before);
        EXPECT_EQ(fileList.markedBytes, c.counted ? 500u : 0u);
        // Back to a clean start for the next case.
        if (fileList.marks[e] == set) UnmarkCount(e);
        fileList.marks[e] = blank;
    }
}

TEST_F(MarkCurrentTable, ParentEntryAndEmptyListStayAlone) {
    At(0);
    // All three modes must leave ".." alone, and the directory counter with it.
    for (int mode : {kMarkToggle, kMarkSet, kMarkClear}) MarkCurrent(mode);
    EXPECT_EQ(fileList.marks[fileList.order[0]], kMarkBlank);
    EXPECT_EQ(fileList.markedDirs, 0);

    // The list is cleared and allocated anew without entries, so the cursor stands at the top of a
    // list that has nothing to mark.
    ClearList();
    ASSERT_EQ(AllocList(), 1);
    FitUsedLast();
    GoTop();
    MarkCurrent(kMarkToggle);  // nothing to mark, nothing read past the list
    EXPECT_EQ(fileList.markedFiles, 0);
}

}  // namespace
