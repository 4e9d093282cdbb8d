/*
 * Checks how the menu bar is laid out and how its buttons are found and run. LayoutMenuBar fills
 * in the lengths, hot letter and column of each record, and the lookups by record or by letter are
 * then checked against that result, so the tests that use the shared bar lay it out first. A bar
 * that cannot be laid out ends the program, which the fixture turns into an exception that a test
 * can catch. The last test registers an action for a button and takes it away again, because the
 * registration is shared too.
 */
#include "menus/menu_bar.h"
#include "platform/terminal/exit_actions.h"
#include "tests/program_stop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MenuLayout : public ::testing::Test {
protected:
    void SetUp() override { StopsThrow(); }
};

TEST_F(MenuLayout, SevenButtonsSpreadOverEightyColumns) {
    LayoutMenuBar(MenuBar());
    std::vector<int> columns;
    std::string letters;
    for (const MenuBarRecord& r : MenuBar()) {
        columns.push_back(r.column);
        letters += r.hotLetter;
        EXPECT_EQ(r.nameLength, static_cast<int>(r.name.size()));
        EXPECT_EQ(r.helpLength, static_cast<int>(r.help.size()));
    }
    // Each column is the one before it plus the name length, 2 and the gap. The gap here is 3, so
    // a first name of four letters at column 4 puts the second at 4 + 4 + 2 + 3 = 13.
    EXPECT_EQ(columns, (std::vector<int>{4, 13, 23, 32, 46, 57, 69}));
    EXPECT_EQ(letters, "CEMARSQ");
    EXPECT_EQ(MenuColumn(MenuRecord::Erase), 13);
    EXPECT_EQ(MenuColumn(MenuRecord::Subcopy), 57);
    EXPECT_EQ(MenuBar()[6].help, "Exit VELTA version 1.13");
}

TEST_F(MenuLayout, HotLetterIsTheFirstCapitalUnlessGiven) {
    // A hot letter of 0 asks for the first capital, which need not be the first letter: "xYz"
    // gives Y. A letter already set is kept, even one like T that is no capital in the name.
    MenuBarRecord bar[] = {
        {"xYz", 0, "h", 0, 0, 1, nullptr, 0},
        {"Preset", 0, "h", 0, 'T', 1, nullptr, 0},
    };
    LayoutMenuBar(bar);
    EXPECT_EQ(bar[0].hotLetter, 'Y');
    EXPECT_EQ(bar[1].hotLetter, 'T');
    // Running width 3+2+6+2 = 13; gap (80-13)/3 = 22.
    EXPECT_EQ(bar[0].column, 23);
    EXPECT_EQ(bar[1].column, 23 + 22 + 5);
}

TEST_F(MenuLayout, BarExactlyFillingTheRowIsAccepted) {
    // 76 letters + 2 separators = 78, and a help line of 78.
    static const std::string name = "W" + std::string(75, 'x');
    static const std::string help(78, 'h');
    MenuBarRecord bar[] = {{name, 0, help, 0, 0, 1, nullptr, 0}};
    LayoutMenuBar(bar);
    EXPECT_EQ(bar[0].column, 2);  // gap (80-78)/2 = 1, column gap+1
}

TEST_F(MenuLayout, FailuresEndTheProgramWithStatusMinusOne) {
    // The records only view their texts, so these strings must outlive the table built from them.
    static const std::string wide = "Wide" + std::string(73, 'x');  // 77 + 2 > 78
    static const std::string longHelp(79, 'h');
    struct Case {
        const char* what;
        std::vector<MenuBarRecord> bar;
        const char* message;
    };
    // Each limit is passed narrowly or in one way only. The two names of 40 and 37 letters would
    // fit alone, but together they need 40 + 2 + 37 + 2 = 81 columns.
    const std::vector<Case> cases = {
        {"one name too wide", {{wide, 0, "help", 0, 0, 1, nullptr, 0}}, "Button Strings too long.\n"},
        {"names too wide together",
         {{std::string_view(wide).substr(0, 40), 0, "h", 0, 0, 1, nullptr, 0},
          {std::string_view(wide).substr(0, 37), 0, "h", 0, 0, 1, nullptr, 0}},
         "Button Strings too long.\n"},
        {"help too long", {{"Copy", 0, longHelp, 0, 0, 1, nullptr, 0}}, "Button Strings too long.\n"},
        {"no capital", {{"copy", 0, "h", 0, 0, 1, nullptr, 0}}, "No key_stroke cap letter.\n"},
        {"no capital after a good one",
         {{"Copy", 0, "h", 0, 0, 1, nullptr, 0}, {"9-x", 0, "h", 0, 0, 1, nullptr, 0}},
         "No key_stroke cap letter.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout writes into the records, so it works on a copy of the constant case.
        std::vector<MenuBarRecord> bar = c.bar;
        // Reset for each case, so that fatalExit below reports this stop and not the one before.
        ResetExitActions();
        try {
            LayoutMenuBar(bar);
            ADD_FAILURE() << "layout did not stop";
        } catch (const Stopped& s) {
            EXPECT_EQ(s.status, -1);
            EXPECT_EQ(s.text, c.message);
            EXPECT_TRUE(exitState.fatalExit);
        }
    }
}

TEST_F(MenuLayout, HotLettersFindOnlyEnabledButtons) {
    LayoutMenuBar(MenuBar());
    EXPECT_EQ(FindHotLetter(MenuBar(), 'c'), 0);
    EXPECT_EQ(FindHotLetter(MenuBar(), 'E'), 1);
    EXPECT_EQ(FindHotLetter(MenuBar(), 's'), 5);
    // Quit has a hot letter after the layout, yet the search passes over it because its record is
    // not enabled.
    EXPECT_EQ(FindHotLetter(MenuBar(), 'Q'), -1);  // Quit is not enabled
    EXPECT_EQ(FindHotLetter(MenuBar(), 'z'), -1);
    EXPECT_EQ(FindHotLetter(MenuBar(), 0), -1);
}

// The registered action is a plain function, so it leaves what it received in these variables. The
// argument is copied into a string because the view need not outlive the call.
int calls;
int lastItem;
std::string lastArgument;
void RecordingAction(int item, std::string_view argument) {
    ++calls;
    lastItem = item;
    lastArgument = argument;
}

TEST_F(MenuLayout, ActionsRunOnlyOnceRegistered) {
    calls = 0;
    EXPECT_FALSE(RunMenuAction(static_cast<int>(MenuRecord::Erase), 1, ""));
    EXPECT_EQ(calls, 0);
    SetMenuAction(MenuRecord::Erase, RecordingAction);
    EXPECT_TRUE(RunMenuAction(static_cast<int>(MenuRecord::Erase), 1, "N *.TMP"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastItem, 1);
    EXPECT_EQ(lastArgument, "N *.TMP");
    // Only Erase has an action, so the other buttons and the number 7, one past the bar, report
    // false.
    EXPECT_FALSE(RunMenuAction(static_cast<int>(MenuRecord::Copy), 0, ""));
    EXPECT_FALSE(RunMenuAction(static_cast<int>(MenuRecord::Quit), 0, ""));
    EXPECT_FALSE(RunMenuAction(7, 0, ""));
    // Registering nullptr removes the action; left in place it would still be there for a later
    // test in the same process.
    SetMenuAction(MenuRecord::Erase, nullptr);
    EXPECT_FALSE(RunMenuAction(static_cast<int>(MenuRecord::Erase), 1, ""));
    EXPECT_EQ(calls, 1);
}

}  // namespace
