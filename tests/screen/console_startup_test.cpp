/*
 * Runs the program's start and end against the headless console. UserTerminal paints a screen and
 * sets a cursor as the user's own, StartScreen takes them over, ShowStartBanner and
 * ShowLoadProgress draw, and RunExitActions carries out what RegisterScreenExitActions put in
 * place. exitState.fatalExit decides what the end leaves behind: blank rows in the user's colours,
 * or the last screen as it stood. The cursor shape comes back either way.
 */
#include <string>

#include "console_fixture.h"
#include "control/load_progress_screen.h"
#include "control/startup_screen.h"

namespace {

using namespace console_test;

class ConsoleStartup : public ConsoleScreenTest {
protected:
    // The user's terminal before the start: a cursor shape and colours of their own.
    static void UserTerminal() {
        host::VioWrtNCell(host::Cell{U'u', 0x1E}, 80 * 25, 0, 0);
        host::CursorInfo user;
        // The shape 2 to 9 differs from the program's normal cursor, so finding it again after the
        // exit actions proves that it was restored.
        user.start = 2;
        user.end = 9;
        user.attr = 0;
        host::VioSetCurType(user);
        host::VioSetCurPos(10, 10);
    }
    // Static because the hook is a lambda without a capture; -1 means that the hook has not been
    // called.
    static inline int tailCacheRows = -1;
};

TEST_F(ConsoleStartup, StartTakesTheScreenAndHidesTheCursor) {
    UserTerminal();
    tailCacheRows = -1;
    allocateTailCache = [](int rows) { tailCacheRows = rows; };
    EXPECT_EQ(StartScreen(), 0);
    // Cleared so that a start in a later test does not call this test's lambda.
    allocateTailCache = nullptr;
    EXPECT_EQ(tailCacheRows, 25);
    EXPECT_EQ(screenState.userAttribute, 0x1E);
    EXPECT_TRUE(keyboardState.statusSaved);
    host::CursorInfo now;
    host::VioGetCurType(now);
    EXPECT_EQ(now.attr, -1);
}

TEST_F(ConsoleStartup, NormalEndGivesTheUserTheirScreenBack) {
    UserTerminal();
    RegisterScreenExitActions();
    StartScreen();
    ShowStartBanner();
    SetCursor(Pos(2, 3), NormalCursorShape(), 0, 0);
    RunExitActions();
    EXPECT_FALSE(host::ConsoleIsOpen());
    // Samples rows 0, 4, 8 and so on to 24, which takes in both the first and the last row.
    for (int r = 0; r < 25; r += 4) {
        EXPECT_EQ(Ch(r, 5), U' ');
        EXPECT_EQ(AttrAt(r, 5), 0x1E) << "blank in the user's colours";
    }
    host::CursorInfo now;
    host::VioGetCurType(now);
    EXPECT_EQ(now.start, 2);
    EXPECT_EQ(now.end, 9);
    EXPECT_EQ(now.attr, 0);
}

TEST_F(ConsoleStartup, FatalEndLeavesTheScreenAlone) {
    UserTerminal();
    RegisterScreenExitActions();
    StartScreen();
    ShowStartBanner();
    exitState.fatalExit = true;
    RunExitActions();
    EXPECT_FALSE(host::ConsoleIsOpen());
    EXPECT_EQ(host::HeadlessRowText(1).substr(0, 10), "VELTA 1.13");
    host::CursorInfo now;
    host::VioGetCurType(now);
    EXPECT_EQ(now.start, 2) << "the cursor shape comes back all the same";
}

TEST_F(ConsoleStartup, TooSmallAtStart) {
    host::ConsoleOpen(host::Backend::Headless, 23, 80);
    host::VioWrtNCell(host::Cell{U'u', 0x1E}, 80 * 23, 0, 0);
    RegisterScreenExitActions();
    try {
        StartScreen();
        FAIL() << "a 23-row screen was accepted";
    } catch (const Stopped& stop) {
        EXPECT_EQ(stop.status, 1);
        EXPECT_EQ(stop.text, "VELTA requires a minimum of an\n80 column by 24 row display.\n");
    }
    EXPECT_FALSE(keyboardState.statusSaved) << "the keyboard was never taken";
    RunExitActions();  // as the real stop does: the terminal is given back, the screen untouched
    EXPECT_FALSE(host::ConsoleIsOpen());
    EXPECT_EQ(Ch(5, 5), U'u');
}

TEST_F(ConsoleStartup, Banner) {
    StartScreen();
    ShowStartBanner();
    EXPECT_EQ(host::HeadlessRowText(0), std::string(80, ' '));
    EXPECT_EQ(host::HeadlessRowText(1).substr(0, 11), "VELTA 1.13 ");
    EXPECT_EQ(host::HeadlessRowText(4).substr(0, 20), "Loading files...... ");
    host::CursorInfo now;
    host::VioGetCurType(now);
    EXPECT_EQ(now.attr, -1);

    SetOption(Opt::LOGO, 'N');
    // The screen is filled with x first, so a blank row 1 shows that the call clears the old text
    // even when the logo is off.
    host::VioWrtNCell(host::Cell{U'x', 0x4F}, 80 * 25, 0, 0);
    ShowStartBanner();
    EXPECT_EQ(host::HeadlessRowText(1), std::string(80, ' '));
    EXPECT_EQ(AttrAt(1, 0), Attr(Role::DEFAULT));
}

// A long load counts on the banner's last line and names the folder below it; a folder too long for
// the row shows its end.
TEST_F(ConsoleStartup, LoadProgressOnTheBannerLines) {
    StartScreen();
    ShowStartBanner();
    ShowLoadProgress(1234567, "C:\\DATA\\SRC");
    // The text takes 20 + 9 + 6 = 35 columns, and 45 blanks fill the row to 80.
    EXPECT_EQ(host::HeadlessRowText(4), "Loading files...... 1,234,567 found" + std::string(45, ' '));
    EXPECT_EQ(host::HeadlessRowText(5), "C:\\DATA\\SRC" + std::string(69, ' '));
    EXPECT_EQ(AttrAt(5, 0), Attr(Role::DEFAULT));

    const std::string deep = "C:\\" + std::string(100, 'd') + "\\END";
    // 3 + 100 + 4 = 107 characters: the row keeps three dots and the last 77, so the first 30 are
    // dropped. The count is now shorter than before, and the blank after "found" shows that the
    // old one was wiped.
    ShowLoadProgress(7, deep);
    EXPECT_EQ(host::HeadlessRowText(4).substr(0, 28), "Loading files...... 7 found ");
    EXPECT_EQ(host::HeadlessRowText(5), "..." + deep.substr(deep.size() - 77));
}

}  // namespace
