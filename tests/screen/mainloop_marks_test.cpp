// Marking from the list: Space, the power-mark keys with the modifier held, the mark modes and
// Ctrl-M taking safe marks back.
#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

class MainLoopMarks : public MainLoopScreen {
protected:
    void SetUp() override {
        MainLoopScreen::SetUp();
        for (int i = 0; i < 30; ++i) MakeFile("F" + std::to_string(100 + i) + ".TXT", 10 + i);
        MakeDir("SUBDIR");
    }
    // Sorted by name: ".." first, then F100.TXT ... F129.TXT, then SUBDIR.
    RunEnd Go(const std::vector<Press>& keys) { return Run(keys, 25, 80, {"/SFA"}); }
    static uint8_t Marked() { return SetMarkChar(); }
};

TEST_F(MainLoopMarks, SpaceTogglesAndSkipsParent) {
    Go({kSpace, kDown, kSpace, kDown, kSpace, kSpace, kDown});
    EXPECT_EQ(MarkAt(0), kMarkBlank) << "Space on .. does nothing";
    EXPECT_EQ(MarkAt(1), Marked());
    EXPECT_EQ(MarkAt(2), kMarkBlank) << "marked and unmarked again";
    EXPECT_EQ(windowState.current, 3);
    EXPECT_EQ(fileList.markedFiles, 1);
    EXPECT_EQ(fileList.markedBytes, 10u);
    EXPECT_EQ(Text(FooterRow(), 42, 5), "M=1  ");
    EXPECT_TRUE(StateOk());
}

TEST_F(MainLoopMarks, ShiftDownMarksAsItMoves) {
    // The modifier travels with the keys, as a terminal reports Shift+Down.
    Go({kDown, Shifted(kDown), Shifted(kDown), Shifted(kDown), kUp});
    EXPECT_EQ(MarkAt(1), Marked());
    EXPECT_EQ(MarkAt(2), Marked());
    EXPECT_EQ(MarkAt(3), Marked());
    EXPECT_EQ(MarkAt(4), kMarkBlank);
    EXPECT_EQ(windowState.current, 3) << "three marking moves down, one plain move up";
    EXPECT_EQ(fileList.markedFiles, 3);
    EXPECT_TRUE(StateOk());
}

}  // namespace
