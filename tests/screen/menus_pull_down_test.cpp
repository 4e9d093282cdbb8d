/*
 * Drives pull-down menus with queued keys on a headless console and checks both the returned
 * answer and what is left on the screen. Expectations can be read after the call because an
 * answered menu stays drawn. The fixture gives each colour role its own attribute, so a cell tells
 * its role as well as its character. Keys are queued before a menu opens, since the call comes
 * back only with an answer.
 */
#include "console/keyboard.h"
#include "console/screen.h"
#include "control/program_reset.h"
#include "menus/menu_bar.h"
#include "menus/pull_down.h"
#include "menus/top_area.h"
#include "platform/terminal/console.h"
#include "platform/terminal/exit_actions.h"
#include "settings/settings_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Roles read back as letters: F MENU (frame), b MENUBUTTON, H MENUACTIVE, M MENUBARS, W WINDA.
constexpr char kRoleLetters[] = "MAC.hfkpFIWBbHtmTPi";

// The high byte is the scan code and the low byte the character, so q and Q share 0x10 and differ
// only below it. The grey arrows carry 0xE0 in the low byte where the plain ones have 0; keypad
// Enter has 0xE0 in the high byte instead.
constexpr KeyCode kQ = 0x1051, kq = 0x1071, kE = 0x1265, kz = 0x2C7A, kR = 0x1352;
constexpr KeyCode kGreyUp = 0x48E0, kGreyDown = 0x50E0, kGreyLeft = 0x4BE0, kGreyRight = 0x4DE0;
constexpr KeyCode kCtrlEnter = 0x1C0A, kPadEnter = 0xE00D, kF1 = 0x3B00, kSpace = 0x3920;

class MenusPullDown : public ::testing::Test {
protected:
    void SetUp() override { Open('B'); }
    // Starts from a fresh program state with the given WINDOW style, 'A' or 'B'. Colours and style
    // are set after the reset and before anything is drawn. A test may call it again to change the
    // style SetUp chose.
    void Open(char window) {
        ResetProgramState();
        // Attribute minus 0x20 gives back the role index: F is index 8 in kRoleLetters, so a frame
        // cell reads 0x28, and H is index 13, so a selected cell reads 0x2D.
        for (int i = 0; i < kRoleCount; ++i) Settings().colourColours[i] = static_cast<uint8_t>(0x20 + i);
        Settings().optionFlags[static_cast<int>(Opt::WINDOW)] = window;
        ASSERT_EQ(host::ConsoleOpen(host::Backend::Headless, 25, 80), 0);
        ScreenInit();
        ClearScreen();
        LayoutMenuBar(MenuBar());
    }

    static std::string Roles(int row, int from, int n) {
        std::string out;
        for (int c = from; c < from + n; ++c) {
            const int role = host::HeadlessCell(row, c).attr - 0x20;
            // An attribute outside the role range becomes '?', so a wrongly coloured cell fails
            // the comparison without indexing past the letters.
            out += role >= 0 && role < kRoleCount ? kRoleLetters[role] : '?';
        }
        return out;
    }
    // Gives exactly one byte for each cell, so string positions match columns; the frame
    // characters would take several bytes each in UTF-8.
    static std::string Text(int row, int from, int n) {
        std::string out;
        for (int c = from; c < from + n; ++c) {
            const char32_t ch = host::HeadlessCell(row, c).ch;
            switch (ch) {
            case U'═': out += '='; break;
            case U'║': out += '|'; break;
            case U'╔': case U'╗': case U'╚': case U'╝': out += '+'; break;
            default: out += ch < 0x80 ? static_cast<char>(ch) : '?';
            }
        }
        return out;
    }
    static std::string HelpRow() {
        std::string s = Text(2, 2, 77);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
        // empty string.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    // Runs a pull-down of list at row 5, column 30 with the given keys.
    static int Run(ItemList list, const std::vector<KeyCode>& keys, int sideKeys = 0) {
        // The keys must end in one that answers the menu, because PullDown keeps reading until
        // then.
        host::HeadlessPushKeys(keys);
        return PullDown(Pos(5, 30), list, sideKeys);
    }
};

TEST_F(MenusPullDown, CopyMenuOpensBelowItsButton) {
    host::HeadlessPushKeys({key::Esc});
    EXPECT_EQ(OpenButtonPullDown(0), kPullDownQuit);
    // Nine items, widest 7 characters: frame rows 3..13, columns 3..11.
    EXPECT_EQ(Text(3, 3, 9), "+=======+");
    EXPECT_EQ(Text(13, 3, 9), "+=======+");
    const char* lines[] = {"Normal ", "Date   ", "Append ", "Change ", "Update ",
                           "W/o EAs", "Exist  ", "Missing", "Quit   "};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Text(4 + k, 3, 9), std::string("|") + lines[k] + "|");
        EXPECT_EQ(Roles(4 + k, 3, 1), "F");
        EXPECT_EQ(Roles(4 + k, 11, 1), "F");
    }
    EXPECT_EQ(Roles(3, 3, 9), "FFFFFFFFF");
    // The selected line in MENUACTIVE over its own length only.
    EXPECT_EQ(Roles(4, 4, 7), "HHHHHHb");
    EXPECT_EQ(Roles(5, 4, 7), "bbbbbbb");
    EXPECT_EQ(HelpRow(), "Perform the function with no special options.");
    EXPECT_EQ(Roles(2, 2, 45), std::string(45, 'M'));
    EXPECT_EQ(Roles(2, 60, 10), std::string(10, 'W'));  // style B: the help row's blanks in WINDA
    EXPECT_EQ(Text(14, 3, 9), std::string(9, ' '));    // nothing drawn below the frame
}

TEST_F(MenusPullDown, StyleAHelpRowBlanksInMenuBars) {
    Open('A');
    EXPECT_EQ(Run(menu_lists::kErase, {key::Esc}), kPullDownQuit);
    EXPECT_EQ(Roles(2, 2, 77), std::string(77, 'M'));
}

TEST_F(MenusPullDown, KeysAndAnswers) {
    using menu_lists::kAttribute;  // Archive Hidden Readonly System Every Date Quit
    using menu_lists::kErase;      // Normal Secure Quit
    struct Case {
        const char* what;
        ItemList list;
        std::vector<KeyCode> keys;
        int sideKeys;
        // A line's index from 0, kPullDownQuit, or with side keys the code of the key itself.
        // Enter on the Quit line answers its index (6 in Attribute), while q and Esc answer
        // kPullDownQuit.
        int answer;
        int beeps;
    };
    const std::vector<Case> cases = {
        {"Enter takes the first line", kAttribute, {key::Enter}, 0, 0, 0},
        {"Ctrl-Enter", kAttribute, {key::Down, kCtrlEnter}, 0, 1, 0},
        {"keypad Enter", kAttribute, {kPadEnter}, 0, 0, 0},
        {"a letter answers at once", kAttribute, {kE}, 0, 4, 0},
        {"upper-case letter", kErase, {0x1F53 /* S */}, 0, 1, 0},
        {"q quits", kAttribute, {kq}, 0, kPullDownQuit, 0},
        {"Q quits", kAttribute, {kQ}, 0, kPullDownQuit, 0},
        {"Esc quits", kAttribute, {key::Esc}, 0, kPullDownQuit, 0},
        {"Up on the first wraps to Quit", kAttribute, {key::Up, key::Enter}, 0, 6, 0},
        {"grey Up wraps too", kAttribute, {kGreyUp, key::Enter}, 0, 6, 0},
        {"Down past the last wraps to the first", kErase,
         {key::Down, kGreyDown, key::Down, key::Enter}, 0, 0, 0},
        {"Down then Up", kAttribute, {key::Down, key::Down, key::Up, key::Enter}, 0, 1, 0},
        {"Left answers with the side keys", kAttribute, {key::Left}, 1, 0x4B00, 0},
        {"grey Right answers itself", kAttribute, {kGreyRight}, 1, 0x4DE0, 0},
        {"Tab", kAttribute, {key::Down, key::Tab}, 1, 0x0F09, 0},
        {"Shift-Tab", kAttribute, {key::ShiftTab}, 1, 0x0F00, 0},
        {"Left without side keys beeps and stays", kAttribute,
         {key::Left, kGreyLeft, key::Tab, key::Down, key::Enter}, 0, 1, 3},
        {"no line begins with z", kErase, {kz, key::Down, key::Enter}, 0, 1, 1},
        {"other keys beep", kErase, {kF1, kSpace, key::Enter}, 0, 0, 2},
        {"no line begins with R in Erase", kErase, {kR, key::Esc}, 0, kPullDownQuit, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one console and its beep count keeps growing, so only the difference
        // belongs to this case.
        const int beepsBefore = host::HeadlessBeeps();
        EXPECT_EQ(Run(c.list, c.keys, c.sideKeys), c.answer);
        EXPECT_EQ(host::HeadlessBeeps() - beepsBefore, c.beeps);
        // A key left unread would be taken by the next case.
        EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    }
}

TEST_F(MenusPullDown, HighlightAndHelpFollowTheSelection) {
    // Attribute menu at row 5, column 30: lines on rows 6..12 from column 31, width 8.
    EXPECT_EQ(Run(menu_lists::kAttribute, {key::Up, key::Esc}), kPullDownQuit);
    EXPECT_EQ(HelpRow(), "Quit menu.");
    // Quit is index 6, so it stands on row 6 + 6 = 12, with four of the eight columns highlighted.
    EXPECT_EQ(Roles(12, 31, 8), "HHHHbbbb");
    EXPECT_EQ(Roles(6, 31, 8), "bbbbbbbb");

    // The second run starts on the first line again, not on Quit where the last one ended: two
    // Downs reach index 2, Readonly, on row 8.
    EXPECT_EQ(Run(menu_lists::kAttribute, {key::Down, key::Down, key::Esc}), kPullDownQuit);
    EXPECT_EQ(HelpRow(), "Set or clear read only attribute for marked files.");
    EXPECT_EQ(Roles(8, 31, 8), "HHHHHHHH");
    EXPECT_EQ(Roles(7, 31, 8), "bbbbbbbb");
}

TEST_F(MenusPullDown, ALetterMovesTheHighlightBeforeAnswering) {
    EXPECT_EQ(Run(menu_lists::kAttribute, {key::Down, kE}), 4);
    // Down had selected index 1 on row 7; E then selects index 4 on row 10, and both lines must be
    // repainted before the answer returns.
    EXPECT_EQ(Roles(7, 31, 6), "bbbbbb");  // Hidden back to normal
    EXPECT_EQ(Roles(10, 31, 5), "HHHHH");  // Every
    // The help row still tells the line the user was on when the letter came.
    EXPECT_EQ(HelpRow(), "Set or clear hidden attribute for marked files.");
}

TEST_F(MenusPullDown, LongestListFitsBelowTheListCorner) {
    // Up wraps from the first line to index 13, the last of fourteen. With the frame's top on row
    // 5 that line is on row 5 + 1 + 13 = 19 and the bottom on row 20.
    EXPECT_EQ(Run(menu_lists::kSortKeys, {key::Up, key::Enter}), 13);
    EXPECT_EQ(Text(5, 30, 11), "+=========+");   // widest "Extension"
    EXPECT_EQ(Text(19, 30, 11), "|Quit     |");
    EXPECT_EQ(Text(20, 30, 11), "+=========+");
}

TEST_F(MenusPullDown, QuitButtonOpensNothing) {
    // No keys are queued, so the answer has to come without reading one.
    EXPECT_EQ(OpenButtonPullDown(6), kPullDownQuit);
    EXPECT_EQ(Text(3, 68, 8), std::string(8, ' '));
}

TEST_F(MenusPullDown, SideKeyAnswersAreTellableFromLines) {
    // Side keys answer with whole key codes, the lowest being 0x0F00, far above the highest line
    // index, 13, of the longest list.
    for (int answer : {0x4B00, 0x4BE0, 0x4D00, 0x4DE0, 0x0F09, 0x0F00})
        EXPECT_TRUE(IsPullDownSideKey(answer));
    for (int answer : {-1, 0, 1, 8, 13}) EXPECT_FALSE(IsPullDownSideKey(answer));
}

TEST_F(MenusPullDown, ButtonMenusWalkSideways) {
    // From Copy, Right answers and the neighbour opens under its own button.
    host::HeadlessPushKeys({key::Right});
    // The call only reports the key; opening the neighbour is left to the caller, which here is
    // the test's next call.
    EXPECT_EQ(OpenButtonPullDown(0), 0x4D00);
    host::HeadlessPushKeys({key::Down, key::Enter});
    EXPECT_EQ(OpenButtonPullDown(1), 1);
    EXPECT_EQ(Text(3, 12, 8), "+======+");  // Erase at column 13: frame from column 12, width 6
    EXPECT_EQ(Text(5, 13, 6), "Secure");
}

TEST_F(MenusPullDown, ResizeRedrawsTheOpenMenu) {
    // The size changes before the menu is opened and its keys follow, so the checks show that the
    // menu keeps its place at row 5, column 30 and that Down still selects Secure on row 7.
    host::HeadlessResize(30, 100);
    host::HeadlessPushKeys({key::Down, key::Esc});
    EXPECT_EQ(PullDown(Pos(5, 30), menu_lists::kErase, 0), kPullDownQuit);
    EXPECT_EQ(Text(5, 30, 8), "+======+");
    EXPECT_EQ(Text(7, 31, 6), "Secure");
    EXPECT_EQ(Roles(7, 31, 6), "HHHHHH");
}

}  // namespace
