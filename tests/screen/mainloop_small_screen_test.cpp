// The smallest screen, 80 x 24: one list line fewer than on 25 rows, everything else in its place,
// and every pull-down of the program inside the screen.
#include <string>
#include <vector>

#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

class SmallScreen : public MainLoopScreen {
protected:
    void SetUp() override {
        MainLoopScreen::SetUp();
        for (int i = 0; i < 30; ++i) MakeFile("FILE" + std::to_string(100 + i) + ".TXT", 100 + i);
    }
    RunEnd Go(std::vector<Press> keys) { return Run(keys, 24, 80, {"/SFA"}); }

    // Every frame drawn on the screen is whole: each top-left corner has its bottom-left corner below
    // it on the screen, so no box or pull-down ran past the last row.
    static ::testing::AssertionResult FramesInside() {
        int frames = 0;
        for (int r = 0; r < screenState.screenRows; ++r) {
            for (int c = 0; c < screenState.screenCols; ++c) {
                if (Text(r, c, 1) != "╔") continue;
                ++frames;
                bool closed = false;
                for (int below = r + 1; below < screenState.screenRows && !closed; ++below)
                    closed = Text(below, c, 1) == "╚";
                if (!closed) return ::testing::AssertionFailure() << "the frame at row " << r << ", column " << c
                                                                  << " runs past the screen";
            }
        }
        if (frames < 2) return ::testing::AssertionFailure() << "no pull-down is open";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SmallScreen, OneListLineFewerAndEverythingElseInPlace) {
    const RunEnd end = Go({});
    EXPECT_TRUE(end.keysOut) << "the program runs at 24 rows";
    EXPECT_EQ(screenState.listLast, 15);
    EXPECT_EQ(Text(4, 0, 24), " Filename      Fullpath ");
    EXPECT_EQ(Text(5, 0, 14), " ..           ");
    EXPECT_EQ(Text(20, 0, 14), " FILE114 .TXT ") << "the list's last line";
    EXPECT_EQ(FooterRow(), 21);
    EXPECT_EQ(Text(21, 0, 7), "Line=1 ");
    EXPECT_EQ(Text(22, 0, 10), "F1= Help  ");
    EXPECT_TRUE(StateOk());

    // Paging moves by the smaller window.
    Go({kPgDn});
    EXPECT_EQ(windowState.current, 15);
    EXPECT_TRUE(StateOk());
}

TEST_F(SmallScreen, EveryPullDownFits) {
    const std::vector<std::vector<Press>> opens = {
        {Typed('c')}, {Typed('e')}, {Typed('m')}, {Typed('a')}, {Typed('r')}, {Typed('s')},
        {0x3E00},                                  // F4: MARK
        {0x4000},                                  // F6: SORT, its key menu
        {0x4000, kUp, kUp, kUp, kEnter},           // the direction menu beside the lowest key
    };
    for (const auto& keys : opens) {
        SCOPED_TRACE(keys.front().code);
        Go(keys);
        EXPECT_TRUE(FramesInside());
    }
}

}  // namespace
