// The menu bar from the main loop: hot letters open pull-downs, the highlight moves, a chosen item
// runs its button's operation.
#include <string>
#include <vector>

#include "mainloop_fixture.h"
#include "menus/menu_bar.h"

namespace {

using namespace mainloop_test;

// Drives the menu bar with queued keys and checks which button is highlighted, what the pull-downs
// draw and whether a chosen item reaches its operation. Recorders take the place of the Copy and
// Erase operations and append the button and item to one shared list, so no file is copied or
// erased by them. A chosen item first leads to selection mode, where a further Enter lets the
// operation run and Esc cancels it. That is why the key lists that run an operation end their
// choice with two Enters.
struct ActionCall {
    int button;
    int item;
};
std::vector<ActionCall> calls;
// An action is told the item but not its button, so the button number is fixed in the template
// argument and each button gets a function of its own.
template <int Button>
void Record(int item, std::string_view) {
    calls.push_back({Button, item});
}

class MainLoopMenus : public MainLoopScreen {
protected:
    void SetUp() override {
        MainLoopScreen::SetUp();
        for (int i = 0; i < 5; ++i) MakeFile("FILE" + std::to_string(i) + ".TXT", 100);
        // The calls are kept outside the fixture, so those of an earlier test have to be dropped
        // here.
        calls.clear();
    }
    RunEnd Go(std::vector<Press> keys) { return Run(keys, 25, 80, {"/SFA"}); }
    void PlugCopyAndErase() {
        beforeStart = [] {
            SetMenuAction(MenuRecord::Copy, Record<0>);
            SetMenuAction(MenuRecord::Erase, Record<1>);
        };
    }
};

// Each operation button opens below itself, with its first item's help on the help row.
TEST_F(MainLoopMenus, EveryHotLetterOpensItsPullDown) {
    struct Case {
        char letter;
        int button;
        const char* firstItem;
        const char* help;
    };
    // The letters are given in both cases on purpose: c opens Copy just as E opens Erase.
    const Case cases[] = {
        {'c', 0, "Normal", "Perform the function with no special options."},
        {'E', 1, "Normal", "Perform the function with no special options."},
        {'m', 2, "Normal", "Move the file and do not replace existing files."},
        {'a', 3, "Archive", "Set or clear archive attribute for marked files."},
        {'r', 4, "Normal", "Ask for a filename for each file marked."},
        {'S', 5, "Normal", "Perform the function with no special options."},
    };
    // The column where the item text of each pull-down begins, by button number. The frame's
    // corner is one to the left and one row higher: for Copy the corner is at row 3, column 3 and
    // "Normal" at row 4, column 4.
    const int columns[] = {4, 13, 23, 32, 46, 57};
    for (const Case& c : cases) {
        Go({Typed(c.letter)});
        EXPECT_EQ(menusState.currentButton, c.button) << c.letter;
        const int frameCol = columns[c.button] - 1;
        EXPECT_EQ(Text(3, frameCol, 1), "╔") << c.letter;
        EXPECT_EQ(Text(4, frameCol + 1, static_cast<int>(std::strlen(c.firstItem))), c.firstItem) << c.letter;
        EXPECT_EQ(Text(2, 2, static_cast<int>(std::strlen(c.help))), c.help) << c.letter;
    }
}

TEST_F(MainLoopMenus, UnknownLetterBeepsAndOpensNothing) {
    Go({});
    const int before = host::HeadlessBeeps();
    Go({Typed('z')});
    EXPECT_EQ(host::HeadlessBeeps(), before + 1);
    EXPECT_EQ(host::HeadlessLastBeepFrequency() != 0, true);
    EXPECT_EQ(Text(4, 1, 8), "Filename");
}

TEST_F(MainLoopMenus, EscClosesAndTheScreenIsWhole) {
    Go({});
    std::vector<std::string> before;
    for (int r = 0; r < 25; ++r) before.push_back(Row(r));
    Go({Typed('c'), kEsc});
    // The two screens come from separate runs, and the footer can match because Run gives drive C
    // a fixed size. Any cell the pull-down or its help text failed to restore shows up as a
    // differing row.
    for (int r = 0; r < 25; ++r) EXPECT_EQ(Row(r), before[r]) << "row " << r;
}

TEST_F(MainLoopMenus, TabAndArrowsMoveTheHighlight) {
    Go({kTab, kTab, kRight});
    EXPECT_EQ(menusState.currentButton, 3);
    EXPECT_EQ(Text(2, 2, 31), "Set attributes of marked files.");
    // There are seven buttons, 0 to 6, and a run starts on 0, so one step left wraps to 6.
    Go({kLeft});
    EXPECT_EQ(menusState.currentButton, 6) << "before the first comes the last";
    // Left goes to 6, Shift-Tab (0x0F00) to 5, and the two Tabs to 6 and then 0.
    Go({kLeft, 0x0F00, kTab, kTab});
    EXPECT_EQ(menusState.currentButton, 0) << "after the last comes the first";
}

TEST_F(MainLoopMenus, SideKeysWalkFromPullDownToPullDown) {
    // With a pull-down open, Right closes it and opens the neighbour's: 0, 1, then 2.
    Go({Typed('c'), kRight, kRight});
    EXPECT_EQ(menusState.currentButton, 2);
    EXPECT_EQ(Text(4, 23, 6), "Normal") << "the Move pull-down is open";
    EXPECT_EQ(Text(4, 0, 12), " Filename   ") << "the Copy pull-down is gone";
    EXPECT_EQ(Text(2, 2, 48), "Move the file and do not replace existing files.");
}

TEST_F(MainLoopMenus, EnterOpensTheHighlightedAndQuitButtonQuits) {
    Go({kTab, kEnter});
    EXPECT_EQ(menusState.currentButton, 1);
    EXPECT_EQ(Text(4, 13, 6), "Normal");
    EXPECT_EQ(Text(5, 13, 6), "Secure");
    EXPECT_EQ(Text(6, 13, 4), "Quit");
    // The Down is left unread when the button quits. If Enter did not quit, the run would end for
    // lack of keys and quit would stay false.
    const RunEnd end = Go({kLeft, kEnter, kDown});
    EXPECT_TRUE(end.quit) << "Enter on the Quit button";
    // Walking sideways onto Quit stops there rather than quitting.
    const RunEnd walk = Go({Typed('s'), kRight, kDown});
    EXPECT_FALSE(walk.quit);
    EXPECT_EQ(menusState.currentButton, 6);
    EXPECT_EQ(windowState.current, 1);
}

TEST_F(MainLoopMenus, ChosenItemRunsTheOperationAfterSelection) {
    PlugCopyAndErase();
    // Mark FILE0, open Copy, choose Date (second line); selection mode shows, Enter goes on.
    Go({kDown, kSpace, Typed('c'), kDown, kEnter, kEnter});
    // The test ends here on any other count, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].button, 0);
    EXPECT_EQ(calls[0].item, 1);

    calls.clear();
    // S picks the Secure line by its letter, so no Enter is needed before selection mode.
    Go({kDown, kSpace, Typed('e'), Typed('s'), kEsc});
    EXPECT_TRUE(calls.empty()) << "Esc in selection mode cancels";

    calls.clear();
    Go({Typed('e'), kEnter, kEnter});
    EXPECT_TRUE(calls.empty()) << "nothing marked: Enter cancels";

    calls.clear();
    // Q picks the Quit line and closes the pull-down; the Down then moves the list from 1 to 2.
    Go({kDown, kSpace, Typed('e'), Typed('q'), kDown});
    EXPECT_TRUE(calls.empty()) << "the Quit line runs nothing";
    EXPECT_EQ(windowState.current, 2);
}

TEST_F(MainLoopMenus, OperationNotBuiltReturnsToTheList) {
    // Erase without its operation (taken out after start-up plugged it in): no selection mode, no
    // call, the list as it was.
    beforeStart = [] {
        // The hook runs after a key, so the first Down already takes the action out, well before
        // the Erase pull-down opens.
        mainLoopHooks.afterKey = [] { SetMenuAction(MenuRecord::Erase, nullptr); };
    };
    // Only one Enter follows the letter: had selection mode started, the last Down would not have
    // shown a plain return to the list.
    Go({kDown, kSpace, Typed('e'), kEnter, kDown});
    EXPECT_EQ(windowState.current, 2) << "the Down after the choice moved the list";
    EXPECT_EQ(Text(1, 0, 10), "║    Copy ");
    EXPECT_EQ(fileList.markedFiles, 1);
}

TEST_F(MainLoopMenus, OperationsHandBackAKey) {
    beforeStart = [] {
        // The loop takes pendingKey as its next key, ahead of the queued ones; 0x5000 is Down and
        // 0x011B is Esc.
        SetMenuAction(MenuRecord::Copy, [](int, std::string_view) { mainLoopState.pendingKey = 0x5000; });
        SetMenuAction(MenuRecord::Erase, [](int, std::string_view) { mainLoopState.pendingKey = 0x011B; });
    };
    SetOption(Opt::ESCTOQUIT, 'Y');
    Go({kDown, kSpace, Typed('c'), kEnter, kEnter});
    EXPECT_EQ(windowState.current, 2) << "the handed-back Down moved";
    // The handed-back Esc is dropped although ESCTOQUIT is on, and the queued Down then moves from
    // 1 to 2. Had the Esc quit, the place would still be 1.
    const RunEnd end = Go({kDown, kSpace, Typed('e'), kEnter, kEnter, kDown});
    EXPECT_FALSE(end.quit) << "a handed-back Esc does not quit";
    EXPECT_EQ(windowState.current, 2);
}

}  // namespace
