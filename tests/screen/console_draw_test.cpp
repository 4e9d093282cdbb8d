/*
 * Checks the screen drawing routines cell by cell on the headless console. A test usually covers
 * the screen with a marker first, lets a routine draw over part of it, and then compares both the
 * drawn cells and the marker cells around them, so that a write that runs too far shows up as well
 * as one that is missing. Text gives '?' for a character outside ASCII, so exact glyphs are
 * compared through Ch or the UTF-8 row text. Options are set before the draw call that should obey
 * them.
 */
#include <string>

#include "console_fixture.h"

namespace {

using namespace console_test;

using ConsoleDraw = ConsoleScreenTest;

// Fills the screen with 'x' in attribute 0x4F so that untouched cells show.
void Paint() { host::VioWrtNCell(host::Cell{U'x', 0x4F}, 80 * 25, 0, 0); }

TEST_F(ConsoleDraw, DoubleBoxGoldenCells) {
    Paint();
    // The arguments are top row, left column, bottom row and right column, all inclusive, then the
    // attribute. Here the box is four rows high and fills the whole width.
    DrawBox(0, 0, 3, 79, 0x03);
    EXPECT_EQ(Ch(0, 0), host::Cp437ToUnicode(0xC9));
    EXPECT_EQ(Ch(0, 79), host::Cp437ToUnicode(0xBB));
    EXPECT_EQ(Ch(3, 0), host::Cp437ToUnicode(0xC8));
    EXPECT_EQ(Ch(3, 79), host::Cp437ToUnicode(0xBC));
    for (int c = 1; c < 79; ++c) {
        EXPECT_EQ(Ch(0, c), host::Cp437ToUnicode(0xCD));
        EXPECT_EQ(Ch(3, c), host::Cp437ToUnicode(0xCD));
    }
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(Ch(r, 0), host::Cp437ToUnicode(0xBA));
        EXPECT_EQ(Ch(r, 79), host::Cp437ToUnicode(0xBA));
        EXPECT_EQ(Ch(r, 1), U'x') << "the inside is not touched";
        EXPECT_EQ(Ch(r, 78), U'x');
    }
    EXPECT_EQ(AttrAt(0, 0), 0x03);
    EXPECT_EQ(AttrAt(2, 79), 0x03);
    EXPECT_EQ(Ch(4, 0), U'x') << "nothing below the box";
    std::string top = "╔";
    for (int i = 0; i < 78; ++i) top += "═";
    top += "╗";
    // HeadlessRowText gives UTF-8, so this repeats the check on the top edge in readable form,
    // independently of the code page table.
    EXPECT_EQ(host::HeadlessRowText(0), top);
}

TEST_F(ConsoleDraw, ShadowBoxGoldenCells) {
    // The option alone changes the style; the DrawBox call has the same shape as for the double
    // box.
    SetOption(Opt::SHADOWBOXES, 'Y');
    Paint();
    DrawBox(0, 0, 3, 79, 0x17);
    EXPECT_EQ(Ch(0, 0), host::Cp437ToUnicode(0xDA));
    EXPECT_EQ(Ch(0, 79), host::Cp437ToUnicode(0xB7));
    EXPECT_EQ(Ch(3, 0), host::Cp437ToUnicode(0xC0));
    EXPECT_EQ(Ch(3, 79), host::Cp437ToUnicode(0xDB));
    // The top and left edges are thin lines, while the bottom and right edges are block characters
    // that look like a shadow.
    for (int c = 1; c < 79; ++c) {
        EXPECT_EQ(Ch(0, c), host::Cp437ToUnicode(0xC4));
        EXPECT_EQ(Ch(3, c), host::Cp437ToUnicode(0xDC));
    }
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(Ch(r, 0), host::Cp437ToUnicode(0xB3));
        EXPECT_EQ(Ch(r, 79), host::Cp437ToUnicode(0xDB));
        EXPECT_EQ(Ch(r, 40), U'x');
    }
    EXPECT_EQ(host::HeadlessRowText(1).substr(0, 5), "│xx");
    EXPECT_EQ(Ch(3, 40), U'▄');
    EXPECT_EQ(Ch(3, 79), U'█');
}

TEST_F(ConsoleDraw, SmallBoxInTheMiddle) {
    Paint();
    DrawBox(10, 20, 12, 23, 0x70);
    EXPECT_EQ(Text(10, 19, 6), "x????x");
    EXPECT_EQ(Text(11, 19, 6), "x?xx?x");
    EXPECT_EQ(Ch(11, 20), host::Cp437ToUnicode(0xBA));
    EXPECT_EQ(Ch(12, 22), host::Cp437ToUnicode(0xCD));
}

TEST_F(ConsoleDraw, WritePaddedTable) {
    // An upperdisp of 'L' shows lower case, 'Y' upper case and 'N' the text as given. Each
    // expected string ends with an 'x', the first cell past the field: "Abc.Txt" in width 8 gives
    // seven letters, one blank and the marker.
    struct Case { const char* text; int width; char upperdisp; std::string shown; };
    const Case cases[] = {
        {"abc", 5, 'N', "abc  x"},
        {"abcdefg", 5, 'N', "abcdex"},
        {"ABC", 5, 'L', "abc  x"},
        {"Abc.Txt", 8, 'Y', "ABC.TXT x"},
        {"Abc.Txt", 8, 'N', "Abc.Txt x"},
        {"", 3, 'N', "   x"},
    };
    for (const Case& c : cases) {
        SetOption(Opt::UPPERDISP, c.upperdisp);
        Paint();
        WritePadded(c.text, c.width, 0x07, Pos(6, 10));
        EXPECT_EQ(Text(6, 10, static_cast<int>(c.shown.size())), c.shown) << c.text;
        EXPECT_EQ(AttrAt(6, 10 + c.width - 1), 0x07);
        // For width 5 the field covers columns 10 to 14, so column 15 must still have the marker's
        // attribute.
        EXPECT_EQ(AttrAt(6, 10 + c.width), 0x4F) << "nothing past the width";
    }
}

TEST_F(ConsoleDraw, WritePaddedCountsTerminalCells) {
    Paint();
    // The é takes two bytes but one cell, so a width of 3 holds h, é and l. Counting bytes would
    // cut the text after the é.
    WritePadded("h\xC3\xA9llo", 3, 0x07, Pos(2, 0));  // héllo
    EXPECT_EQ(host::HeadlessRowText(2).substr(0, 5), "h\xC3\xA9lx");

    // A wide character that would only half fit is left out; the cell is padded.
    Paint();
    // The first character takes cells 0 and 1. The second would need cells 2 and 3, but the field
    // ends at cell 2, so that cell becomes a blank and cell 3 is not touched.
    WritePadded("\xE6\x97\xA5\xE6\x9C\xAC", 3, 0x07, Pos(2, 0));  // 日本
    EXPECT_EQ(Ch(2, 0), U'日');
    EXPECT_EQ(Ch(2, 2), U' ');
    EXPECT_EQ(Ch(2, 3), U'x');

    // Invalid bytes show as the replacement character and count one cell.
    Paint();
    // The literal is split because b is a hex digit: written together, the escape would read on as
    // \xFFb.
    WritePadded("a\xFF" "b", 4, 0x07, Pos(2, 0));
    EXPECT_EQ(Ch(2, 1), U'\uFFFD');
    EXPECT_EQ(Ch(2, 2), U'b');
    EXPECT_EQ(Ch(2, 3), U' ');
    EXPECT_EQ(Ch(2, 4), U'x');
}

// A combining mark stays with the character before it: "cafe" and U+0301 is "café" in four cells.
TEST_F(ConsoleDraw, CombiningMarksStayWithTheirCharacter) {
    Paint();
    // The text fills five cells, as the mark takes none, and the sixth is padding. In the row text
    // those six cells take eight bytes, because the mark adds two.
    WritePadded("cafe\xCC\x81!", 6, 0x07, Pos(2, 0));
    EXPECT_EQ(Ch(2, 3), U'e');
    EXPECT_EQ(host::HeadlessCell(2, 3).mark, U'\u0301');
    EXPECT_EQ(Ch(2, 4), U'!');
    EXPECT_EQ(host::HeadlessCell(2, 4).mark, U'\0');
    EXPECT_EQ(host::HeadlessRowText(2).substr(0, 8), "cafe\xCC\x81! ");
    // Written over, the cell loses the mark with its character.
    WritePadded("x", 1, 0x07, Pos(2, 3));
    EXPECT_EQ(host::HeadlessCell(2, 3).mark, U'\0');
    // A zero-width space is no mark: it shows nothing and leaves the cell alone.
    Paint();
    WritePadded("a\xE2\x80\x8B" "b", 2, 0x07, Pos(2, 0));
    EXPECT_EQ(host::HeadlessCell(2, 0).mark, U'\0');
    EXPECT_EQ(Ch(2, 1), U'b');
}

TEST_F(ConsoleDraw, WriteTextCaseFlag) {
    SetOption(Opt::UPPERDISP, 'Y');
    Paint();
    // The last argument decides whether UPPERDISP applies: with 0 the text is written as it
    // stands, with 1 it follows the option.
    WriteText("Mixed.Case", 10, 0x07, Pos(3, 0), 0);
    EXPECT_EQ(Text(3, 0, 11), "Mixed.Casex");
    WriteText("Mixed.Case", 10, 0x07, Pos(4, 0), 1);
    EXPECT_EQ(Text(4, 0, 11), "MIXED.CASEx");
    // Only the first n cells, and never more than the text.
    WriteText("abcdef", 3, 0x07, Pos(5, 0), 0);
    EXPECT_EQ(Text(5, 0, 4), "abcx");
    // Unlike WritePadded, WriteText does not pad: with two characters for ten cells, the third
    // cell keeps the marker.
    WriteText("ab", 10, 0x07, Pos(7, 0), 0);
    EXPECT_EQ(Text(7, 0, 3), "abx");
    // The caller's text is not changed.
    std::string name = "lower";
    WriteText(name, 5, 0x07, Pos(8, 0), 1);
    EXPECT_EQ(name, "lower");
}

TEST_F(ConsoleDraw, WritesContinueOnTheNextRow) {
    Paint();
    // A position is a plain cell offset, here 1 * 80 + 78 = 158. Cells 158 and 159 end row 1, and
    // the next two are the start of row 2.
    WriteText("abcd", 4, 0x07, Pos(1, 78), 0);
    EXPECT_EQ(Text(1, 78, 2), "ab");
    EXPECT_EQ(Text(2, 0, 3), "cdx");
}

TEST_F(ConsoleDraw, FillCellsTakesCodePage437) {
    Paint();
    FillCells(0xC4, 5, 0x1E, Pos(9, 2));
    for (int c = 2; c < 7; ++c) {
        EXPECT_EQ(Ch(9, c), U'─');
        EXPECT_EQ(AttrAt(9, c), 0x1E);
    }
    EXPECT_EQ(Ch(9, 7), U'x');
    // A count of zero writes nothing, so the line drawn above stays.
    FillCells(' ', 0, 0x07, Pos(9, 2));
    EXPECT_EQ(Ch(9, 2), U'─');
}

TEST_F(ConsoleDraw, ScrollListMovesOnlyTheListWindow) {
    // Rows 5 to listLast + 5 = 21 are the list window on 25 rows.
    for (int r = 0; r < 25; ++r) {
        std::string line = "row" + std::to_string(r);
        host::VioWrtCharStrAtt(line, r, 0, 0x4F);
    }
    // The argument 1 moves the list up one row: row 5 now shows what row 6 had, row 21 is cleared
    // in the default attribute, and the rows just outside the window stay put.
    ScrollList(1);
    EXPECT_EQ(Text(4, 0, 4), "row4");
    EXPECT_EQ(Text(5, 0, 4), "row6");
    EXPECT_EQ(Text(20, 0, 5), "row21");
    EXPECT_EQ(Text(21, 0, 5), "     ");
    EXPECT_EQ(AttrAt(21, 0), Attr(Role::DEFAULT));
    EXPECT_EQ(Text(22, 0, 5), "row22");
    // The argument 0 moves it down again. The text that was pushed out at the top does not come
    // back, so row 5 is blank, while "row21" returns to row 21.
    ScrollList(0);
    EXPECT_EQ(Text(5, 0, 4), "    ");
    EXPECT_EQ(Text(6, 0, 4), "row6");
    EXPECT_EQ(Text(21, 0, 5), "row21");
    EXPECT_EQ(Text(22, 0, 5), "row22");
}

TEST_F(ConsoleDraw, ClearScreenAndClearUserScreen) {
    Paint();
    ClearScreen();
    // Steps of 6 rows and 13 columns sample the screen, including its first and last rows.
    for (int r = 0; r < 25; r += 6)
        for (int c = 0; c < 80; c += 13) {
            EXPECT_EQ(Ch(r, c), U' ');
            EXPECT_EQ(AttrAt(r, c), Attr(Role::DEFAULT));
        }
    screenState.userAttribute = 0x1E;
    ClearUserScreen();
    EXPECT_EQ(AttrAt(0, 0), 0x1E);
    EXPECT_EQ(AttrAt(24, 79), 0x1E);

    // After a fatal error the screen keeps its message.
    Paint();
    exitState.fatalExit = true;
    ClearUserScreen();
    EXPECT_EQ(Ch(12, 40), U'x');
}

TEST_F(ConsoleDraw, CursorShapesAndPositions) {
    host::CursorInfo user;
    user.start = 5;
    user.end = 9;
    user.width = 1;
    user.attr = 0;
    host::VioSetCurType(user);
    host::VioSetCurPos(7, 8);
    SaveCursor();
    EXPECT_EQ(screenState.savedRow, 7);
    EXPECT_EQ(screenState.savedCol, 8);

    // The shape packs the first scan line into the high byte and the last into the low byte, so
    // 0x0607 gives start 6 and end 7.
    SetCursor(Pos(2, 3), 0x0607, 0, 0);
    host::CursorInfo now;
    host::VioGetCurType(now);
    EXPECT_EQ(now.start, 6);
    EXPECT_EQ(now.end, 7);
    EXPECT_EQ(now.width, 0);
    EXPECT_EQ(now.attr, 0);
    int row = -1, col = -1;
    host::VioGetCurPos(row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);

    HideCursor();
    host::VioGetCurType(now);
    // An attribute of -1 is how the console marks a hidden cursor.
    EXPECT_EQ(now.attr, -1);
    EXPECT_EQ(now.start, 0);
    EXPECT_EQ(now.end, 1);

    RestoreCursorShape();
    host::VioGetCurType(now);
    // These are the values SaveCursor took at the start, not the 6 and 7 set in between. The order
    // matters: the shape has to be saved before it is first changed.
    EXPECT_EQ(now.start, 5);
    EXPECT_EQ(now.end, 9);
    EXPECT_EQ(now.width, 1);
    EXPECT_EQ(now.attr, 0);
    host::VioGetCurPos(row, col);
    EXPECT_EQ(row, 2) << "restoring the shape does not move the cursor";
}

TEST_F(ConsoleDraw, SaveUserAttrReadsTheCellUnderTheCursor) {
    host::VioWrtNCell(host::Cell{U'Q', 0x1E}, 1, 3, 4);
    host::VioSetCurPos(3, 4);
    SaveCursor();
    SaveUserAttr();
    EXPECT_EQ(screenState.userAttribute, 0x1E);
    // The attribute found under the cursor now colours the whole screen, and the Q that carried it
    // is wiped.
    ClearUserScreen();
    EXPECT_EQ(AttrAt(24, 79), 0x1E);
    EXPECT_EQ(Ch(3, 4), U' ');
}

TEST_F(ConsoleDraw, WideScreenPositions) {
    Open(43, 132);
    // Nine rows lie outside the counted list rows: 43 - 9 = 34, as 25 - 9 gives 16 on the small
    // screen.
    EXPECT_EQ(screenState.listLast, 34);
    EXPECT_EQ(screenState.cellCount, 43 * 132);
    EXPECT_EQ(screenState.extraCols, 52);
    // Four tenths of the 52 extra columns, rounded down, go to the name.
    EXPECT_EQ(screenState.nameExtra, 20);  // NAMEPERCENT 4
    EXPECT_EQ(Pos(3, 5), 3 * 132 + 5);
    WriteText("here", 4, 0x07, Pos(3, 5), 0);
    EXPECT_EQ(Text(3, 5, 4), "here");
    ScrollList(1);  // rows 5 to 39
    // The last column is checked because a scroll that assumed 80 columns would leave it alone.
    EXPECT_EQ(AttrAt(39, 131), Attr(Role::DEFAULT));
}

}  // namespace
