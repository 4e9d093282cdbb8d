/*
 * Checks how keys, modifier reports and window resizes travel from the headless queue through
 * GetKey and ReadCommandKey. Events are queued first and the read is called afterwards; when the
 * queue runs dry, the read stops the program, which the fixture turns into a Stopped exception
 * that tests use to look at the state left behind. Hooks that count their calls show how often the
 * mark field and the screen are redrawn. The function key label rows tell which modifier state the
 * reader believes in.
 */
#include <string>

#include "console/fkey_lines.h"
#include "console_fixture.h"

namespace {

using namespace console_test;

class ConsoleKeyboard : public ConsoleScreenTest {
protected:
    void SetUp() override {
        // The base SetUp resets the program state, so the hooks are installed after it.
        ConsoleScreenTest::SetUp();
        markFieldDraws = 0;
        refits = 0;
        consoleHooks.drawMarkModeField = [] { ++markFieldDraws; };
        consoleHooks.refitScreen = [] { ++refits; };
    }
    // The first label line as shown on the screen.
    static std::string LabelRow() { return host::HeadlessRowText(screenState.listLast + 7); }
    static std::string Label(int line) { return std::string(LabelLine(line)); }
    // The counters are static so that the hook lambdas can reach them without capturing anything.
    // They keep their values between tests, hence the zeros in SetUp.
    static inline int markFieldDraws = 0;
    static inline int refits = 0;
};

TEST_F(ConsoleKeyboard, GetKeySkipsShiftReports) {
    host::HeadlessPushShift(host::kLeftShift);
    host::HeadlessPushShift(0);
    host::HeadlessPushKeys({0x1E61});
    EXPECT_EQ(GetKey(), 0x1E61);
}

TEST_F(ConsoleKeyboard, GetKeyNeverReturnsForALoneShift) {
    host::HeadlessPushShift(host::kLeftShift);
    try {
        GetKey();
        FAIL() << "GetKey returned without a key";
    } catch (const Stopped& stop) {
        // The headless queue ran dry: the read failed as a service error does.
        EXPECT_EQ(stop.status, host::kRcInputExhausted);
        // The message names the failing call and the code, so the exhausted queue takes the same
        // path as a keyboard service error.
        EXPECT_EQ(stop.text, "Error in GetKey (KbdCharIn) rc = 9999\n");
        EXPECT_TRUE(exitState.fatalExit);
    }
}

TEST_F(ConsoleKeyboard, ReadCommandKeyFollowsTheModifiersWhileWaiting) {
    // Shift goes down and up again, then a plain key.
    host::HeadlessPushShift(host::kLeftShift);
    host::HeadlessPushShift(0);
    host::HeadlessPushKeys({0x1E61});
    EXPECT_EQ(ReadCommandKey(), 0x1E61);
    EXPECT_EQ(LabelRow(), Label(0));
    EXPECT_EQ(markFieldDraws, 2);  // the first packet always counts, then Shift came back up
    // keyWaiting is still set after the key has been returned.
    EXPECT_TRUE(keyboardState.keyWaiting);

    // A key typed with Shift held leaves the Shift labels up.
    markFieldDraws = 0;
    host::HeadlessPushShift(host::kRightShift);
    host::HeadlessPushKeys({0x1E41}, host::kRightShift);
    EXPECT_EQ(ReadCommandKey(), 0x1E41);
    EXPECT_EQ(LabelRow(), Label(2));
    EXPECT_EQ(host::HeadlessRowText(screenState.listLast + 8), Label(3));
    // One draw for the Shift going down. The key packet carries the same modifiers and so causes
    // no second one.
    EXPECT_EQ(markFieldDraws, 1);
    EXPECT_EQ(keyboardState.shiftState, 3);
}

TEST_F(ConsoleKeyboard, LabelsForEachModifier) {
    // The labels come in pairs of lines, starting at 0 for no modifier, 2 for Shift, 4 for Ctrl
    // and 6 for Alt. Ctrl and Alt together fall back to the plain pair, and Caps Lock makes no
    // difference.
    struct Case { uint16_t word; int line; };
    const Case cases[] = {
        {host::kCtrl, 4}, {host::kAlt, 6}, {host::kCtrl | host::kAlt, 0},
        {host::kCapsLockOn, 0}, {host::kCapsLockOn | host::kLeftShift, 2}, {0, 0},
    };
    for (const Case& c : cases) {
        host::HeadlessPushShift(c.word);
        // The key carries the same modifier word as the report before it; a plain key would switch
        // the labels back before they are checked.
        host::HeadlessPushKeys({0x3B00}, c.word);
        EXPECT_EQ(ReadCommandKey(), 0x3B00);
        EXPECT_EQ(LabelRow(), Label(c.line)) << "shift word 0x" << std::hex << c.word;
    }
}

TEST_F(ConsoleKeyboard, ShiftCheckTakesNoKey) {
    host::HeadlessPushKeys({0x1E61});
    // This sets the current modifier state without queuing a report, so ShiftCheck can find it
    // while the typed key stays pending.
    host::HeadlessSetShiftState(host::kAlt);
    ShiftCheck();
    EXPECT_EQ(keyboardState.shiftState, 8);
    EXPECT_EQ(LabelRow(), Label(6));
    EXPECT_EQ(host::HeadlessPendingKeys(), 1);
}

TEST_F(ConsoleKeyboard, LabelLinesOnAWideScreen) {
    Open(30, 100);
    host::VioWrtNCell(host::Cell{U'x', 0x4F}, 100 * 30, 0, 0);
    DrawFKeyLines(4);
    // A label line is 80 cells, and the 20 columns beyond it are filled with blanks in the label
    // colour rather than left with old text.
    EXPECT_EQ(host::HeadlessRowText(28), Label(4) + std::string(20, ' '));
    EXPECT_EQ(host::HeadlessRowText(29), Label(5) + std::string(20, ' '));
    EXPECT_EQ(AttrAt(29, 99), Attr(Role::PFKEYS));
    EXPECT_EQ(Ch(27, 0), U'x');
}

TEST_F(ConsoleKeyboard, Beeps) {
    // Later counts are compared with this one, so beeps from before the test do no harm.
    int before = host::HeadlessBeeps();
    Beep(1);
    EXPECT_EQ(host::HeadlessBeeps(), before + 1);
    EXPECT_EQ(host::HeadlessLastBeepFrequency(), 150);
    Beep(0);
    EXPECT_EQ(host::HeadlessBeeps(), before + 2);
    EXPECT_EQ(host::HeadlessLastBeepFrequency(), 200);
    // The option silences only the scroll beep, argument 0. The error beep, argument 1, still
    // sounds.
    SetOption(Opt::SCROLLBEEP, 'N');
    Beep(0);
    EXPECT_EQ(host::HeadlessBeeps(), before + 2);
    Beep(1);
    EXPECT_EQ(host::HeadlessBeeps(), before + 3);
}

TEST_F(ConsoleKeyboard, FlushAndKeyboardStatus) {
    int flushes = host::HeadlessFlushCount();
    FlushKbd();
    EXPECT_EQ(host::HeadlessFlushCount(), flushes + 1);
    RestoreKbd();  // nothing saved yet: nothing to give back, no error
    EXPECT_FALSE(keyboardState.statusSaved);
    SaveKbd();
    SetKbd();
    EXPECT_TRUE(keyboardState.statusSaved);
    RestoreKbd();
    EXPECT_EQ(KbdFocus(1), 0);
}

TEST_F(ConsoleKeyboard, ResizeRefitsAndTheWaitGoesOn) {
    host::HeadlessResize(30, 100);
    // The resize comes first in the queue, so GetKey has to deal with it and go on waiting to get
    // as far as this key.
    host::HeadlessPushKeys({0x1E61});
    EXPECT_EQ(GetKey(), 0x1E61);
    EXPECT_EQ(refits, 1);
    EXPECT_EQ(screenState.screenRows, 30);
    EXPECT_EQ(screenState.screenCols, 100);
    EXPECT_EQ(screenState.listLast, 21);
    EXPECT_EQ(screenState.extraCols, 20);
    EXPECT_EQ(screenState.nameExtra, 8);
}

TEST_F(ConsoleKeyboard, TooSmallShowsANoticeAndDropsKeys) {
    host::HeadlessResize(20, 70);
    host::HeadlessPushKeys({0x1E61});  // typed while too small: nothing shows what it would do
    try {
        GetKey();
        FAIL() << "a key came through while the window was too small";
    } catch (const Stopped&) {
    }
    // The key was read and thrown away, and the stop then came from the empty queue.
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    EXPECT_NE(host::HeadlessRowText(0).find("too small"), std::string::npos);
    EXPECT_EQ(screenState.screenCols, 80) << "the geometry waits for a usable size";
    EXPECT_EQ(refits, 0);
}

// The ways out still work while the notice shows: q, Q and Esc end the program.
TEST_F(ConsoleKeyboard, TooSmallStillLetsTheUserLeave) {
    for (uint16_t key : {uint16_t{0x1071}, uint16_t{0x1051}, uint16_t{0x011B}}) {
        // Every round starts again from a usable size, since the one before ended with the small
        // window and a stopped program.
        Open(25, 80);
        host::HeadlessResize(20, 70);
        host::HeadlessPushKeys({0x1E61, key, 0x1E61});
        try {
            GetKey();
            FAIL() << "a key came through while the window was too small";
        } catch (const Stopped& stop) {
            // Status 0 is a normal end. It tells leaving by the key from running out of input,
            // which stops with kRcInputExhausted.
            EXPECT_EQ(stop.status, 0) << key;
        }
        // Of the three keys the first is dropped, the second ends the program and the third must
        // stay in the queue.
        EXPECT_EQ(host::HeadlessPendingKeys(), 1) << "nothing is read after the way out";
        EXPECT_NE(host::HeadlessRowText(3).find("Esc"), std::string::npos);
    }
}

TEST_F(ConsoleKeyboard, ReadCommandKeyRedrawsLabelsAfterAResize) {
    host::HeadlessPushShift(0);
    host::HeadlessResize(30, 80);
    host::HeadlessPushKeys({0x1E61});
    // This replaces the counting hook with one that wipes the screen, so the labels can be there
    // afterwards only if they were drawn again.
    consoleHooks.refitScreen = [] { ClearScreen(); };
    EXPECT_EQ(ReadCommandKey(), 0x1E61);
    EXPECT_EQ(host::HeadlessRowText(28), Label(0)) << "labels on the new last rows";
    // One draw for the first packet and one for the resize.
    EXPECT_EQ(markFieldDraws, 2);
}

}  // namespace
