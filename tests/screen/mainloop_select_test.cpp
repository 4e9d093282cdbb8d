// Selection mode before an operation, MARKBEFORE, and the mark modes.
#include <string>
#include <vector>

#include "control/command_table.h"
#include "filelist/marks_safe.h"
#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

class MainLoopSelect : public MainLoopScreen {
protected:
    void SetUp() override {
        MainLoopScreen::SetUp();
        MakeDir("ADIR");
        for (int i = 0; i < 5; ++i) MakeFile("FILE" + std::to_string(i) + ".TXT", 100 + i);
    }
    // Sorted by name: 0 "..", 1 ADIR, 2 FILE0.TXT ... 6 FILE4.TXT. The program waits for a key
    // afterwards; the test then drives Select itself.
    void Start(std::vector<Press> keys = {}) { Run(keys, 25, 80, {"/SFA"}); }

    // Select with the keys queued; answers its result, or -2 when the keys ran out first.
    static int SelectWith(std::string_view kind, const std::vector<Press>& keys) {
        Queue(keys);
        try {
            return Select(kind);
        } catch (const Stopped&) {
            return -2;
        }
    }
    static bool HelpShown() { return Text(1, 0, 80).find("Spacebar marks and unmarks files.") != std::string::npos; }
};

TEST_F(MainLoopSelect, EnterGoesOnOnlyWithMarks) {
    Start();
    EXPECT_EQ(SelectWith("C", {kEnter}), 1) << "nothing marked";
    EXPECT_EQ(SelectWith("C", {kDown, kDown, kSpace, kEnter}), 0);
    EXPECT_EQ(CurrentName(), "FILE0.TXT");
    EXPECT_EQ(fileList.markedFiles, 1);
    EXPECT_EQ(SelectWith(" ", {kSpace, kEnter}), 1) << "unmarked again: cancelled";
    for (KeyCode cancel : {kEsc, KeyCode{0x1051}, KeyCode{0x1071}, KeyCode{0x3D00}})
        EXPECT_EQ(SelectWith(" ", {kSpace, cancel}), 1) << std::hex << cancel;
    EXPECT_TRUE(StateOk());
}

TEST_F(MainLoopSelect, HelpAndModeShowWhileSelecting) {
    Start();
    listView.markMode = 2;
    EXPECT_EQ(SelectWith("C", {}), -2);
    EXPECT_TRUE(HelpShown());
    EXPECT_EQ(listView.markMode, 0) << "every selection starts in Toggle";
    EXPECT_EQ(Text(FooterRow(), 50, 7), "*Toggle");
    // One selection, key after key: the mode after each.
    struct Case {
        Press key;
        int mode;
    };
    const Case steps[] = {{Typed('m'), 1}, {Typed('T'), 0}, {Typed('u'), 2},      {kRight, 0},
                          {kRight, 1},     {kLeft, 0},      {kLeft, 2},           {Shifted(kLeft), 1},
                          {Shifted(kRight), 2}};
    std::vector<Press> keys;
    for (const Case& c : steps) {
        keys.push_back(c.key);
        SelectWith("C", keys);
        EXPECT_EQ(listView.markMode, c.mode) << "after " << keys.size() << " keys";
    }
    EXPECT_EQ(Text(FooterRow(), 50, 7), "*Unmark");
}

TEST_F(MainLoopSelect, MarkBeforeSkipsSelectionWhenMarked) {
    SetOption(Opt::MARKBEFORE, 'Y');
    Start({kDown, kDown, kSpace});
    EXPECT_EQ(SelectWith("C", {}), 0) << "a file is marked: no selection mode";
    EXPECT_FALSE(HelpShown());

    // Only a directory marked: a copy-like operation still asks, any other does not.
    Start({kDown, kSpace});
    EXPECT_EQ(fileList.markedDirs, 1);
    EXPECT_EQ(SelectWith("C", {}), -2) << "waits in selection mode";
    EXPECT_EQ(SelectWith(" ", {}), 0);
    EXPECT_EQ(SelectWith("c", {kEnter}), 0) << "Enter with the directory marked goes on";

    Start();
    EXPECT_EQ(SelectWith(" ", {kEnter}), 1) << "nothing marked: selection mode, and Enter cancels";
}

TEST_F(MainLoopSelect, PowerPageMarksUpToTheEnd) {
    Start({kEnd, kUp, kUp});  // FILE2.TXT
    EXPECT_EQ(SelectWith(" ", {Shifted(kPgDn), kEnter}), 0);
    EXPECT_EQ(MarkAt(4), SetMarkChar());
    EXPECT_EQ(MarkAt(5), SetMarkChar());
    EXPECT_EQ(MarkAt(6), SetMarkChar());
    EXPECT_EQ(windowState.current, 6) << "stops on the last entry";
    // Unmark mode going up from the bottom: every line it passes is unmarked, up to the top.
    EXPECT_EQ(SelectWith(" ", {Typed('u'), Shifted(kPgUp), kEnter}), 1);
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(windowState.current, 0);
    EXPECT_TRUE(StateOk());
}

TEST_F(MainLoopSelect, ModesOnSafeMarkedEntries) {
    Start({kDown, kDown, kSpace, kDown, kSpace});
    PutSafeMarks();
    EXPECT_EQ(fileList.markedFiles, 0);
    // Mark mode: a safe-marked entry becomes marked (and counted).
    EXPECT_EQ(SelectWith(" ", {Typed('m'), Shifted(kUp), kEnter}), 0);
    EXPECT_EQ(MarkAt(3), SetMarkChar());
    EXPECT_EQ(MarkAt(2), SafeMarkChar());
    // Unmark mode on a safe mark: blank, counters untouched.
    EXPECT_EQ(SelectWith(" ", {Typed('u'), Shifted(kUp), kEnter}), 0);
    EXPECT_EQ(MarkAt(2), kMarkBlank);
    EXPECT_EQ(MarkAt(3), SetMarkChar());
    EXPECT_EQ(fileList.markedFiles, 1);
    EXPECT_TRUE(StateOk());
}

TEST_F(MainLoopSelect, CtrlMTakesSafeMarksBackAndEnds) {
    Start({kDown, kDown, kSpace, kDown, kSpace});
    PutSafeMarks();
    EXPECT_EQ(SelectWith("C", {kCtrlM}), 0);
    EXPECT_EQ(fileList.markedFiles, 2);
    EXPECT_TRUE(StateOk());
}

TEST_F(MainLoopSelect, FunctionKeysRunAndSelectionGoesOn) {
    Start({kEnd});
    std::snprintf(Settings().keyCommands[1], 64, "TOP");
    std::snprintf(Settings().keyCommands[4], 64, "QUIT");
    EXPECT_EQ(SelectWith(" ", {0x3C00, 0x3F00, kDown, kSpace, kEnter}), 0);
    EXPECT_EQ(CurrentName(), "ADIR") << "F2 ran TOP; F5's QUIT did not end selection mode";
    EXPECT_EQ(fileList.markedDirs, 1);
}

TEST_F(MainLoopSelect, ResizeKeepsTheHelp) {
    Start();
    host::HeadlessResize(30, 100);
    EXPECT_EQ(SelectWith("C", {}), -2);
    EXPECT_EQ(screenState.screenRows, 30);
    EXPECT_TRUE(HelpShown());
    EXPECT_EQ(Text(FooterRow(), 50, 7), "*Toggle");
}

TEST_F(MainLoopSelect, EmptyListCancels) {
    Start();
    ClearList();
    EXPECT_EQ(SelectWith(" ", {}), 1);
}

}  // namespace
