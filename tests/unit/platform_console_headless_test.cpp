/*
 * Drives the console calls against an in-memory grid of cells instead of a real terminal. The
 * calls take no console handle, so the tests share one console, which the fixture opens at 25 by
 * 80 before a test and closes after it. Output goes in through the Vio calls and is checked cell
 * by cell or as row text; input is queued first and then drained through KbdCharIn. Most
 * expectations sit on the edges: the last cell, half of a wide character, an empty queue.
 */
#include <gtest/gtest.h>

#include "platform/terminal/console.h"

using namespace host;

namespace {

// A fatal failure in SetUp makes gtest skip the test body, so no test runs on a console that did
// not open.
class HeadlessConsole : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ConsoleOpen(Backend::Headless, 25, 80), 0); }
    void TearDown() override { ConsoleClose(); }
};

// Counts bytes of the row's UTF-8 text, not cells, so the offsets match columns only while the
// text up to there is ASCII. A start beyond the end of the text makes substr throw.
std::string Row(int row, int from, int n) {
    std::string text = HeadlessRowText(row);
    return text.substr(from, n);
}

}  // namespace

TEST_F(HeadlessConsole, OpensBlankAndReportsMode) {
    VioMode mode;
    VioGetMode(mode);
    EXPECT_EQ(mode.rows, 25);
    EXPECT_EQ(mode.cols, 80);
    EXPECT_EQ(mode.colourBits, 4);
    EXPECT_FALSE(mode.graphics);
    EXPECT_EQ(HeadlessCell(24, 79), (Cell{U' ', 0x07}));
    EXPECT_TRUE(ConsoleIsOpen());
    EXPECT_EQ(ConsoleBackend(), Backend::Headless);
    // Changes what the open console reports; the mode has to be fetched again to see it.
    HeadlessSetColourBits(1);
    VioGetMode(mode);
    EXPECT_EQ(mode.colourBits, 1);
}

TEST_F(HeadlessConsole, WritesWrapAtRowEndAndStopAtScreenEnd) {
    // Three cells are left from column 77, so "HEL" ends row 0 and "LO" continues on row 1. The
    // return value counts cells written.
    EXPECT_EQ(VioWrtCharStrAtt("HELLO", 0, 77, 0x1E), 5);
    EXPECT_EQ(Row(0, 77, 3), "HEL");
    EXPECT_EQ(Row(1, 0, 3), "LO ");
    EXPECT_EQ(HeadlessCell(1, 1), (Cell{U'O', 0x1E}));
    EXPECT_EQ(VioWrtCharStrAtt("abcdef", 24, 78, 0x07), 2);  // nothing past the last cell
    EXPECT_EQ(VioWrtCharStrAtt("abcdef", 3, 0, 0x07, 4), 4);
    EXPECT_EQ(Row(3, 0, 6), "abcd  ");
    // A start outside the grid writes nothing and returns 0; it is not clamped to the nearest
    // cell.
    EXPECT_EQ(VioWrtCharStrAtt("x", 25, 0, 0x07), 0);
    EXPECT_EQ(VioWrtCharStrAtt("x", 0, -1, 0x07), 0);
    // Control characters and invalid bytes never reach the grid as such.
    VioWrtCharStrAtt("\x10\xff", 4, 0, 0x07);
    // Byte 0x10 is stored as its code page 437 glyph, and 0xFF, which is never valid in UTF-8, as
    // the replacement character.
    EXPECT_EQ(HeadlessCell(4, 0).ch, U'\u25BA');
    EXPECT_EQ(HeadlessCell(4, 1).ch, U'\uFFFD');
}

TEST_F(HeadlessConsole, WideCharactersTakeTwoCells) {
    EXPECT_EQ(VioWrtCharStrAtt("a\u65e5b", 0, 0, 0x07), 4);
    EXPECT_EQ(HeadlessCell(0, 1).ch, U'\u65e5');
    EXPECT_EQ(HeadlessCell(0, 2).ch, WideTail);
    EXPECT_EQ(HeadlessCell(0, 3).ch, U'b');
    // Five bytes cover all three characters (1 + 3 + 1), because the tail cell adds nothing to the
    // row text.
    EXPECT_EQ(HeadlessRowText(0).substr(0, 5), "a\u65e5b");
    // Overwriting either half blanks the other half.
    VioWrtCharStrAtt("x", 0, 2, 0x07);
    EXPECT_EQ(HeadlessCell(0, 1).ch, U' ');
    VioWrtCharStrAtt("\u65e5", 0, 1, 0x07);
    VioWrtCharStrAtt("y", 0, 1, 0x07);
    EXPECT_EQ(HeadlessCell(0, 2).ch, U' ');
    // A wide character does not straddle rows; it does not fit a one-cell limit.
    EXPECT_EQ(VioWrtCharStrAtt("\u65e5", 1, 79, 0x07), 3);
    // The count of 3 includes this cell: one blank to fill the row, then two cells for the
    // character on the next row.
    EXPECT_EQ(HeadlessCell(1, 79).ch, U' ');
    EXPECT_EQ(HeadlessCell(2, 0).ch, U'\u65e5');
    EXPECT_EQ(VioWrtCharStrAtt("\u65e5", 3, 0, 0x07, 1), 0);
    // Reading back gives the tail marker too.
    auto cells = VioReadCellStr(2, 0, 2);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].ch, WideTail);
}

TEST_F(HeadlessConsole, FillsRunsOfCells) {
    // 83 cells are a full row of 80 plus columns 0 to 2 of the next, so column 3 keeps its blank.
    VioWrtNCell(Cell{U'\u2550', 0x17}, 83, 0, 0);
    EXPECT_EQ(HeadlessCell(0, 79), (Cell{U'\u2550', 0x17}));
    EXPECT_EQ(HeadlessCell(1, 2), (Cell{U'\u2550', 0x17}));
    EXPECT_EQ(HeadlessCell(1, 3), (Cell{U' ', 0x07}));
    VioWrtNCell(Cell{U'x', 0x70}, 500, 24, 78);  // ends at the last cell
    EXPECT_EQ(HeadlessCell(24, 79), (Cell{U'x', 0x70}));
    EXPECT_EQ(VioReadCellStr(24, 78, 10).size(), 2u);
    EXPECT_TRUE(VioReadCellStr(25, 0, 1).empty());
}

TEST_F(HeadlessConsole, ScrollsRegionsWithFillCell) {
    for (int r = 0; r < 25; ++r) VioWrtCharStrAtt(std::string(1, char('A' + r)), r, 0, 0x07);
    // Rows 5 to 16 hold F to Q. Moving up by one drops F, brings G to row 5 and Q to row 15, and
    // leaves row 16 to the fill cell; rows 4 and 17 lie outside and stay.
    VioScrollUp(5, 0, 16, 79, 1, Cell{U' ', 0x1F});
    EXPECT_EQ(HeadlessCell(4, 0).ch, U'E');
    EXPECT_EQ(HeadlessCell(5, 0).ch, U'G');
    EXPECT_EQ(HeadlessCell(15, 0).ch, U'Q');
    EXPECT_EQ(HeadlessCell(16, 0), (Cell{U' ', 0x1F}));
    EXPECT_EQ(HeadlessCell(17, 0).ch, U'R');
    // Works on the result of the first scroll: rows 5 and 6 are filled, G moves from row 5 to row
    // 7, and P from row 14 to row 16.
    VioScrollDn(5, 0, 16, 79, 2, Cell{U'.', 0x07});
    EXPECT_EQ(HeadlessCell(5, 0).ch, U'.');
    EXPECT_EQ(HeadlessCell(6, 79).ch, U'.');
    EXPECT_EQ(HeadlessCell(7, 0).ch, U'G');
    EXPECT_EQ(HeadlessCell(16, 0).ch, U'P');
    // A narrow rectangle leaves the columns outside it alone.
    VioWrtCharStrAtt("12345", 20, 0, 0x07);
    VioWrtCharStrAtt("abcde", 21, 0, 0x07);
    VioScrollUp(20, 1, 21, 2, 1, Cell{U'-', 0x07});
    EXPECT_EQ(Row(20, 0, 5), "1bc45");
    EXPECT_EQ(Row(21, 0, 5), "a--de");
    // Line count -1, or a rectangle past the screen, clears everything in it.
    VioScrollUp(0, 0, 65535, 65535, -1, Cell{U' ', 0x1E});
    EXPECT_EQ(HeadlessCell(0, 0), (Cell{U' ', 0x1E}));
    EXPECT_EQ(HeadlessCell(24, 79), (Cell{U' ', 0x1E}));
    VioWrtCharStrAtt("z", 3, 3, 0x07);
    VioScrollDn(0, 0, 24, 79, 0, Cell{U' ', 0x07});  // zero lines: nothing moves
    EXPECT_EQ(HeadlessCell(3, 3).ch, U'z');
}

TEST_F(HeadlessConsole, ScrollingHalfAWideCharacterBlanksIt) {
    VioWrtCharStrAtt("\u65e5", 0, 0, 0x07);
    VioWrtCharStrAtt("ab", 1, 0, 0x07);
    VioScrollUp(0, 1, 1, 5, 1, Cell{U' ', 0x07});  // the tail moves away from its head
    // The head in column 0 lies outside the scrolled columns, yet it is blanked because its tail
    // was replaced by the "b" from below.
    EXPECT_EQ(HeadlessCell(0, 0).ch, U' ');
    EXPECT_EQ(HeadlessCell(0, 1).ch, U'b');
}

TEST_F(HeadlessConsole, CursorShapeAndPosition) {
    VioSetCurType(CursorInfo{3, 6, 0, 0});
    VioSetCurPos(2, 3);
    CursorInfo info;
    VioGetCurType(info);
    EXPECT_EQ(info.start, 3);
    EXPECT_EQ(info.end, 6);
    int row = -1, col = -1;
    VioGetCurPos(row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    // The attr field is signed, and -1 has to come back as it was set.
    VioSetCurType(CursorInfo{0, 1, 0, -1});
    VioGetCurType(info);
    EXPECT_EQ(info.attr, -1);
}

TEST_F(HeadlessConsole, KeysShiftReportsAndExhaustion) {
    // Both keys carry the left-shift state, and the shift report queues behind them as a packet of
    // its own, hence three pending.
    HeadlessPushKeys({0x011B, 0x48E0}, kLeftShift);
    HeadlessPushShift(kCtrl);
    EXPECT_EQ(HeadlessPendingKeys(), 3);
    KbdKeyInfo key;
    ASSERT_EQ(KbdCharIn(key, kKbdWait), 0);
    EXPECT_EQ(key.code(), 0x011B);
    EXPECT_EQ(key.fbStatus, kStatusCharacter);
    EXPECT_EQ(key.fsState, kLeftShift);
    // The state follows the packets already read, not those queued: the Ctrl report is waiting but
    // does not count yet.
    EXPECT_EQ(KbdShiftState(), kLeftShift);
    KbdFlushBuffer();  // scripted keys survive a flush
    EXPECT_EQ(HeadlessFlushCount(), 1);
    ASSERT_EQ(KbdCharIn(key, kKbdNoWait), 0);
    EXPECT_EQ(key.code(), 0x48E0);
    ASSERT_EQ(KbdCharIn(key, kKbdWait), 0);
    EXPECT_EQ(key.fbStatus, kStatusShiftReport);
    EXPECT_EQ(KbdShiftState(), kCtrl);
    // With the queue empty, a no-wait read still succeeds; a status of 0 tells that no key came,
    // and the state is still filled in.
    ASSERT_EQ(KbdCharIn(key, kKbdNoWait), 0);
    EXPECT_EQ(key.fbStatus, 0);
    EXPECT_EQ(key.fsState, kCtrl);
    // A waiting read on an empty queue returns an error code instead of blocking, so a script that
    // runs out of keys cannot hang the test.
    EXPECT_EQ(KbdCharIn(key, kKbdWait), kRcInputExhausted);
    HeadlessSetShiftState(kCapsLockOn);
    EXPECT_EQ(KbdShiftState(), kCapsLockOn);
}

TEST_F(HeadlessConsole, ResizeQueuesAnEventAndKeepsContents) {
    VioWrtCharStrAtt("keep", 0, 0, 0x07);
    VioSetCurPos(24, 79);
    HeadlessResize(43, 132);
    KbdKeyInfo key;
    ASSERT_EQ(KbdCharIn(key, kKbdWait), 0);
    EXPECT_EQ(key.code(), kKeyResized);
    VioMode mode;
    VioGetMode(mode);
    EXPECT_EQ(mode.rows, 43);
    EXPECT_EQ(mode.cols, 132);
    EXPECT_EQ(Row(0, 0, 4), "keep");
    VioWrtCharStrAtt("x", 42, 131, 0x07);
    EXPECT_EQ(HeadlessCell(42, 131).ch, U'x');
    // Shrinking pulls the cursor inside the new grid: it stood at row 24, column 79 and ends at
    // 19, 59, the last cell of 20 by 60.
    HeadlessResize(20, 60);
    int row, col;
    VioGetCurPos(row, col);
    EXPECT_EQ(row, 19);
    EXPECT_EQ(col, 59);
}

TEST_F(HeadlessConsole, BeepsAreCounted) {
    EXPECT_EQ(HeadlessBeeps(), 0);
    DosBeep(150, 100);
    DosBeep(200, 100);
    EXPECT_EQ(HeadlessBeeps(), 2);
    EXPECT_EQ(HeadlessLastBeepFrequency(), 200);
    VioPresent();
    VioPresentThrottled();
    // Presenting sends nothing on this backend, so the byte count stays at zero.
    EXPECT_EQ(VioBytesWritten(), 0u);
}

TEST_F(HeadlessConsole, ReopeningStartsAfresh) {
    VioWrtCharStrAtt("old", 0, 0, 0x07);
    HeadlessPushKeys({0x1C0D});
    ConsoleClose();
    // A second close has to be harmless, since TearDown also closes whatever state a test leaves
    // behind.
    ConsoleClose();
    EXPECT_FALSE(ConsoleIsOpen());
    // Neither the old text nor the unread key may survive into the new console, which also takes a
    // different size.
    ASSERT_EQ(ConsoleOpen(Backend::Headless, 30, 100), 0);
    EXPECT_EQ(HeadlessCell(0, 0).ch, U' ');
    EXPECT_EQ(HeadlessPendingKeys(), 0);
}
