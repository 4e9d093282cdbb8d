/*
 * Starts the screen at different sizes, colour depths and option values and checks what ScreenInit
 * leaves in screenState: the dimensions, the active colours and cursor, and the extra name width.
 * A refused size arrives as a thrown Stopped instead of a normal return. Cases run in a loop
 * inside one test, so a round sets its console or options again before it calls ScreenInit.
 */
#include <string>

#include "console_fixture.h"

namespace {

using namespace console_test;

using ConsoleScreenInit = ConsoleScreenTest;

const char* const kTooSmall = "VELTA requires a minimum of an\n80 column by 24 row display.\n";

TEST_F(ConsoleScreenInit, SizeChecks) {
    struct Case { int rows, cols; bool accepted; };
    const Case cases[] = {
        {25, 80, true}, {24, 80, true}, {23, 80, false}, {25, 79, false}, {43, 132, true}, {10, 40, false},
        {60, 200, true},
    };
    for (const Case& c : cases) {
        host::ConsoleOpen(host::Backend::Headless, c.rows, c.cols);
        ResetScreenState();
        // A refused case sets this flag; left set, it would make the check in the next refused
        // case pass by itself.
        exitState.fatalExit = false;
        host::VioWrtNCell(host::Cell{U'u', 0x1E}, c.rows * c.cols, 0, 0);
        try {
            ScreenInit();
            EXPECT_TRUE(c.accepted) << c.cols << " x " << c.rows;
            EXPECT_EQ(screenState.screenRows, c.rows);
            EXPECT_EQ(screenState.screenCols, c.cols);
            EXPECT_EQ(screenState.listLast, c.rows - 9);
        } catch (const Stopped& stop) {
            EXPECT_FALSE(c.accepted) << c.cols << " x " << c.rows;
            EXPECT_EQ(stop.status, 1);
            EXPECT_EQ(stop.text, kTooSmall);
            EXPECT_TRUE(exitState.fatalExit) << "the exit actions leave the message on the screen";
            EXPECT_EQ(Ch(0, 0), U'u') << "nothing drawn";
        }
    }
}

TEST_F(ConsoleScreenInit, ColourOrMonochromeSet) {
    struct Case { int colourBits; char force; bool mono; };
    // With 'N' the colour bits decide: 1 gives monochrome, 4 and 8 give colour. 'M' and 'Y'
    // override them, so 4 with 'M' is monochrome and 1 with 'Y' is colour.
    const Case cases[] = {
        {4, 'N', false}, {1, 'N', true}, {4, 'M', true}, {1, 'Y', false}, {1, 'M', true},
        {4, 'Y', false}, {8, 'N', false},
    };
    for (const Case& c : cases) {
        ResetScreenState();
        host::HeadlessSetColourBits(c.colourBits);
        SetOption(Opt::FORCECOLOR, c.force);
        ScreenInit();
        const SettingsBlock& s = Settings();
        SCOPED_TRACE(std::string("colourBits ") + std::to_string(c.colourBits) + " FORCECOLOR " + c.force);
        EXPECT_EQ(screenState.monochrome, c.mono);
        EXPECT_EQ(screenState.activeColours, c.mono ? s.monoColours : s.colourColours);
        EXPECT_EQ(screenState.activeCursor, c.mono ? &s.monoCursor : &s.colourCursor);
        EXPECT_EQ(Attr(Role::BANNER), c.mono ? 0x70 : 0x71);
        EXPECT_EQ(NormalCursorShape(), c.mono ? 0x0B0C : 0x0607);
        EXPECT_EQ(InsertCursorShape(), c.mono ? 0x060C : 0x0306);
    }
}

TEST_F(ConsoleScreenInit, ProfileChangesReachTheActiveSet) {
    // No ScreenInit follows, so Attr has to read the settings array itself and not a copy taken at
    // the start.
    Settings().colourColours[static_cast<int>(Role::INPUT)] = 0x5A;
    EXPECT_EQ(Attr(Role::INPUT), 0x5A);
}

TEST_F(ConsoleScreenInit, NameExtraFollowsNamePercent) {
    struct Case { char percent; int cols; int nameExtra; };
    // The results fit tenths of the columns beyond 80, rounded down: of 52, '4' gives 20 and '9'
    // gives 46. 'A' gives the same as '4'.
    const Case cases[] = {{'4', 132, 20}, {'9', 132, 46}, {'A', 132, 20}, {'0', 132, 0}, {'4', 80, 0}};
    for (const Case& c : cases) {
        Open(43, c.cols);
        SetOption(Opt::NAMEPERCENT, c.percent);
        ScreenInit();
        EXPECT_EQ(screenState.nameExtra, c.nameExtra) << c.percent << " on " << c.cols;
    }
}

}  // namespace
