// The program started in a folder: the first screen, and the ways out.
#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

class MainLoopStart : public MainLoopScreen {
protected:
    void SetUp() override {
        MainLoopScreen::SetUp();
        MakeFile("ALPHA.TXT", 1200);
        MakeFile("BETA.DAT", 34);
        MakeDir("SUB");
    }
};

TEST_F(MainLoopStart, FirstScreenShowsBarListAndFooter) {
    const RunEnd end = Run({}, 25, 80, {"/SFA"});
    EXPECT_TRUE(end.keysOut);
    EXPECT_EQ(Row(0), "╔" + [] { std::string s; for (int i = 0; i < 78; ++i) s += "═"; return s; }() + "╗");
    EXPECT_EQ(Row(1), "║    Copy     Erase     Move     Attribute     Rename     Subcopy     Quit     ║");
    EXPECT_EQ(Text(2, 0, 55), "║ Copy marked files to a specified drive and/or path.  ");
    EXPECT_EQ(Text(4, 0, 24), " Filename      Fullpath ");
    // Sorted by name: "..", ALPHA.TXT, BETA.DAT, SUB (directories sort as names here).
    EXPECT_EQ(fileList.visibleCount(), 4);
    EXPECT_EQ(Text(5, 0, 14), " ..           ");
    EXPECT_EQ(Text(6, 0, 14), " ALPHA   .TXT ");
    EXPECT_EQ(Text(7, 0, 14), " BETA    .DAT ");
    EXPECT_EQ(Text(8, 0, 14), " SUB          ");
    EXPECT_EQ(Text(FooterRow(), 0, 50), "Line=1     Files=2     Size=1,234         M=0     ");
    EXPECT_EQ(Text(FooterRow(), 50, 8), "*Toggle ");
    EXPECT_EQ(Text(23, 0, 10), "F1= Help  ");
    EXPECT_EQ(windowState.current, 0);
    EXPECT_TRUE(StateOk());
}

TEST_F(MainLoopStart, WiderScreenKeepsTheBarLayout) {
    Run({}, 43, 132, {"/SFA"});
    EXPECT_EQ(Text(1, 0, 80), "║    Copy     Erase     Move     Attribute     Rename     Subcopy     Quit     ║");
    EXPECT_EQ(screenState.listLast, 34);
    EXPECT_EQ(Text(FooterRow(), 0, 10), "Line=1    ");
    EXPECT_EQ(Text(41, 0, 10), "F1= Help  ");
}

TEST_F(MainLoopStart, QuitsWithQ) {
    for (KeyCode q : {KeyCode{0x1071}, KeyCode{0x1051}}) {
        const RunEnd end = Run({kDown, q, kDown});
        EXPECT_TRUE(end.quit);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(host::HeadlessPendingKeys(), 1) << "nothing is read after the quit";
    }
}

// ESCTOQUIT: Y quits at once, P asks, anything else ignores Esc (Q still quits).
TEST_F(MainLoopStart, EscapeFollowsEscToQuit) {
    struct Case {
        char option;
        std::vector<Press> keys;
        bool quits;
        const char* why;
    };
    const Case cases[] = {
        {'Y', {kEsc, kDown}, true, "Y quits at once"},
        {'P', {kEsc, Typed('y'), kDown}, true, "P and the answer y"},
        {'P', {kEsc, Typed('n'), kDown}, false, "P and the answer n"},
        {'P', {kEsc, kEsc, kDown}, false, "P and Esc at the question"},
        {'N', {kEsc, kDown}, false, "N: Esc does nothing"},
        {'X', {kEsc, kDown}, false, "any other value: nothing"},
    };
    for (const Case& c : cases) {
        options.clear();
        SetOption(Opt::ESCTOQUIT, c.option);
        const RunEnd end = Run(c.keys);
        EXPECT_EQ(end.quit, c.quits) << c.why;
        if (!c.quits) {
            EXPECT_EQ(windowState.current, 1) << c.why << ": the key after Esc still moves";
            EXPECT_EQ(Text(1, 0, 10), "║    Copy ") << c.why << ": the bar is back";
        }
    }
}

TEST_F(MainLoopStart, EscToQuitQuestionText) {
    SetOption(Opt::ESCTOQUIT, 'P');
    Run({kEsc});
    EXPECT_TRUE(ScreenHas("Exit VELTA Y/N?"));
}

// A drive that is not mapped is told once, and the program starts with nothing loaded rather
// than with a folder the user did not name.
TEST_F(MainLoopStart, UnmappedDriveIsToldOnceAndNothingLoads) {
    Run({}, 25, 80, {"E:\\"});
    EXPECT_TRUE(ScreenHas("Invalid Drive"));
    // Continue at the error, a key for the "No files!!" box, then the main loop takes q.
    const RunEnd end = Run({kEnter, kSpace, kQ}, 25, 80, {"E:\\"});
    EXPECT_TRUE(end.quit);
    EXPECT_EQ(fileList.entryCount, 0);
}

// A pattern in a folder that does not exist is told, as the batch lister tells it.
TEST_F(MainLoopStart, MissingFolderInPatternIsTold) {
    Run({}, 25, 80, {"C:\\NOPE\\*.C"});
    EXPECT_TRUE(ScreenHas("Path not Found: C:\\NOPE\\*.C"));
    // After the message: the empty list's frame, its header and a footer of zeros.
    Run({kSpace}, 25, 80, {"C:\\NOPE\\*.C"});
    EXPECT_EQ(Text(4, 0, 24), " Filename      Fullpath ");
    EXPECT_EQ(Text(FooterRow(), 0, 50), "Line=0     Files=0     Size=0             M=0     ");
    const RunEnd end = Run({kSpace, kQ}, 25, 80, {"C:\\NOPE\\*.C"});
    EXPECT_TRUE(end.quit);
    EXPECT_EQ(fileList.entryCount, 0);
}

// An empty drive root has no entry at all, not even "..": the box, then Esc ends the program.
TEST_F(MainLoopStart, EmptyRootShowsNoFilesBox) {
    driveRoot = startDir = root / "empty";
    std::filesystem::create_directories(driveRoot);
    expectStop = true;
    RunEnd end = Run({});
    EXPECT_TRUE(end.keysOut);
    EXPECT_TRUE(ScreenHas("No files!! press <ESC> to quit VELTA, any other key to continue."));
    EXPECT_EQ(Text(2, 1, 3), "C:\\");

    // A terminal resize redraws the screen; the box stays on top.
    Run({Press(host::kKeyResized)});
    EXPECT_TRUE(ScreenHas("No files!! press <ESC> to quit VELTA, any other key to continue."));

    end = Run({kEsc});
    EXPECT_FALSE(end.quit);
    EXPECT_EQ(end.status, -1);

    // Any other key: the main loop with an empty list, where list keys change nothing.
    end = Run({kSpace, kDown, kPgDn, kEnter, kSpace, kEnd, Typed('/'), Typed('x'), kEnter, kQ});
    EXPECT_TRUE(end.quit);
    EXPECT_EQ(fileList.entryCount, 0);
    EXPECT_TRUE(StateOk());
}

}  // namespace
