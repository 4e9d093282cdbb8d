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

// The counters follow the marks the list shows through hiding, putting aside and showing again.
class MainLoopMarksHidden : public MainLoopScreen {
protected:
    static inline std::string failure;
    static inline int keys = 0;
    static void Check() {
        ++keys;
        if (!failure.empty()) return;
        const ::testing::AssertionResult ok = MainLoopScreen_StateOk();
        if (!ok) failure = std::string(ok.message()) + " after key " + std::to_string(keys);
    }
    void SetUp() override {
        MainLoopScreen::SetUp();
        MakeFile(".h1", 5);
        MakeFile(".h2", 7);
        MakeFile("a.txt", 3);
        failure.clear();
        keys = 0;
        beforeStart = [] { mainLoopHooks.afterKey = Check; };
    }
};

constexpr KeyCode kF11 = 0x8500, kAltF6 = 0x6D00, kAltF10 = 0x7100;

TEST_F(MainLoopMarksHidden, HideMarkedPutAsideShowAndUnmark) {
    // Mark hidden, hide hidden, put marks aside, show hidden, then Space on a hidden file.
    Run({kAltF6, kF11, kEnter, kDown, kEnter, kAltF10, kF11, kEnter, kEnter, kDown, kSpace}, 25, 80, {"/SFA"});
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(StateOk());
    EXPECT_GE(fileList.markedFiles, 0);
    EXPECT_EQ(Text(FooterRow(), 0, 50).find("16,777,215"), std::string::npos) << Row(FooterRow());
}

TEST_F(MainLoopMarksHidden, HiddenFilesHiddenWhileMarked) {
    Run({kAltF6, kF11, kEnter, kDown, kEnter}, 25, 80, {"/SFA"});
    EXPECT_EQ(failure, "");
    EXPECT_EQ(fileList.markedFiles, 0) << "the marked files are no longer shown";
    EXPECT_EQ(Text(FooterRow(), 42, 5), "M=0  ");
}

// Hiding a hidden directory does not take it from the files: Files counts what is listed.
TEST_F(MainLoopMarksHidden, HiddenDirectoryCountsAsDirectory) {
    MakeDir(".hdir");
    MakeDir("pd");
    Run({kF11, kEnter, kDown, kEnter}, 25, 80, {"/SFA"});
    // a.txt is the only file left listed.
    EXPECT_EQ(Text(FooterRow(), 11, 12), "Files=1     ");
    EXPECT_EQ(fileList.unlistedDirs, 1);
    EXPECT_EQ(fileList.unlistedFiles, 2);
}

// Loaded while hidden files are hidden: the same counts as hiding them afterwards.
TEST_F(MainLoopMarksHidden, HiddenDirectoryLoadedHiddenCountsAsDirectory) {
    MakeDir(".hdir");
    SetOption(Opt::SHOWHIDDEN, 'N');
    Run({}, 25, 80, {"/SFA"});
    EXPECT_EQ(fileList.unlistedDirs, 1);
    EXPECT_EQ(fileList.unlistedFiles, 2);
    EXPECT_EQ(Text(FooterRow(), 11, 12), "Files=1     ");
}

}  // namespace
