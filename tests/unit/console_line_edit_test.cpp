/*
 * Checks the one-line input field, a string padded with blanks to a fixed width and a cursor that
 * may stand one past its end. Keys go in one at a time through Key, whose answer tells the caller
 * what to update on screen, and Finish cuts the padding at the end. The table tests build key
 * lists with T and +, and Run and Check play them into a new editor and compare. History and
 * macros live outside the editor in global state, which those tests fill first.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/history.h"
#include "settings/settings_block.h"

namespace {

using Keys = std::vector<KeyCode>;

// Each byte of text as a typed key (scan code 0, the byte as character).
Keys T(const std::string& text) {
    Keys out;
    // Unsigned, because where char is signed a byte such as 0xC3 would turn into a negative number
    // and not into key 0x00C3.
    for (unsigned char c : text) out.push_back(c);
    return out;
}

// The left side is taken by value, so a chain appends to its own copy and the lists it is built
// from stay as they were.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Keys operator+(Keys a, KeyCode k) {
    a.push_back(k);
    return a;
}

// Keypad forms, with a zero character byte except for backspace. The grey keys send 0xE0 there and
// are written out in the tests.
constexpr KeyCode kHome = 0x4700, kEnd = 0x4F00, kLeft = 0x4B00, kRight = 0x4D00, kIns = 0x5200,
                  kDel = 0x5300, kBs = 0x0E08, kCtrlLeft = 0x7300, kCtrlRight = 0x7400,
                  kCtrlEnd = 0x7500, kUp = 0x4800, kDown = 0x5000, kCtrlPgDn = 0x7600,
                  kAltQ = 0x1000;

struct Case {
    const char* name;
    int width;
    Keys keys;
    std::string field;  // the whole field, blanks included
    int cursor;
};

class ConsoleLineEdit : public ::testing::Test {
protected:
    // The new editor starts blank, at cursor 0 and in overwrite mode, so a case that wants to
    // insert must press kIns first.
    static LineEdit Run(int width, const Keys& keys) {
        LineEdit ed(width);
        for (KeyCode k : keys) ed.Key(k);
        return ed;
    }
    static void Check(const Case& c) {
        LineEdit ed = Run(c.width, c.keys);
        EXPECT_EQ(ed.field, c.field) << c.name;
        EXPECT_EQ(ed.cursor, c.cursor) << c.name;
        // No key may change the length: inserting pushes text out at the end and deleting fills up
        // with blanks.
        EXPECT_EQ(static_cast<int>(ed.field.size()), c.width) << c.name;
    }
};

// Some results are easy to get wrong. Backspace at index 0 removes the character under the cursor,
// and End on a blank field stops at 1, not 0. Ctrl-Right jumps from 0 over "ab" and both blanks to
// 4; in the last word it stays put, but on a full field of one word it goes to the end. In the
// grey key case Home and x give "xbc", End and Left reach 2, and Del leaves "xb".
TEST_F(ConsoleLineEdit, MovingAndEditingKeys) {
    const Case cases[] = {
        {"typing", 8, T("abc"), "abc     ", 3},
        {"insert at home", 8, T("abc") + kHome + kIns + T("x"), "xabc    ", 1},
        {"overwrite at home", 8, T("abc") + kHome + T("x"), "xbc     ", 1},
        {"insert pushes the last one out", 5, T("abcde") + kHome + kIns + T("z"), "zabcd", 1},
        {"delete in the middle", 5, T("abcde") + kHome + kRight + kDel, "acde ", 1},
        {"delete past the text", 5, T("ab") + kDel, "ab   ", 2},
        {"delete at the field's end", 3, T("abc") + kDel, "abc", 3},
        {"backspace at the end", 8, T("abc") + kBs, "ab      ", 2},
        {"backspace in the middle", 8, T("abcd") + kLeft + kBs, "abd     ", 2},
        {"backspace at index 0 removes that character", 8, T("abc") + kHome + kBs, "bc      ", 0},
        {"ctrl-end blanks to the end", 8, T("abcd") + kHome + kRight + kCtrlEnd, "a       ", 1},
        {"no typing past the width", 3, T("abcd"), "abc", 3},
        {"end on a blank field", 8, Keys{kEnd}, "        ", 1},
        {"end after the last character", 8, T("ab") + kHome + kEnd, "ab      ", 2},
        {"end on a full field", 3, T("abc") + kHome + kEnd, "abc", 3},
        {"left stops at 0", 8, T("a") + kLeft + kLeft + kLeft, "a       ", 0},
        {"right stops at the width", 3, Keys{kRight, kRight, kRight, kRight, kRight}, "   ", 3},
        {"grey keys act as keypad keys", 8,
         T("abc") + KeyCode(0x47E0) + T("x") + KeyCode(0x4FE0) + KeyCode(0x4BE0) + KeyCode(0x53E0),
         "xb      ", 2},
        {"grey key that is not listed types nothing", 8, T("a") + KeyCode(0x49E0), "a       ", 1},
        {"control characters type nothing", 8, T("a") + KeyCode(0x0F09) + KeyCode(0x1E01),
         "a       ", 1},
        {"DEL character types nothing", 8, T("a") + KeyCode(0x0E7F), "a       ", 1},
        {"unlisted extended key does nothing", 8, T("a") + KeyCode(0x3B00), "a       ", 1},
        {"character with scan code is typed", 8, Keys{0x1E61, 0x3062}, "ab      ", 2},
        {"ctrl-left from the start of a word", 8, T("ab cd") + kHome + kRight + kRight + kRight + kCtrlLeft,
         "ab cd   ", 0},
        {"ctrl-left inside a word", 8, T("ab cd") + kLeft + kCtrlLeft, "ab cd   ", 3},
        {"ctrl-left from the blanks after the text", 8, T("ab cd") + kRight + kRight + kCtrlLeft,
         "ab cd   ", 3},
        {"ctrl-left over two blanks", 8, T("ab  cd") + kHome + kCtrlRight + kCtrlLeft, "ab  cd  ", 0},
        {"ctrl-left at 0", 8, T("ab") + kHome + kCtrlLeft, "ab      ", 0},
        {"ctrl-right to the next word", 8, T("ab cd") + kHome + kCtrlRight, "ab cd   ", 3},
        {"ctrl-right over two blanks", 8, T("ab  cd") + kHome + kCtrlRight, "ab  cd  ", 4},
        {"ctrl-right in the last word does nothing", 8, T("ab cd") + kLeft + kCtrlRight, "ab cd   ", 4},
        {"ctrl-right on a full field of one word", 4, T("abcd") + kHome + kRight + kCtrlRight, "abcd", 4},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(ConsoleLineEdit, InsertKeySwitchesModes) {
    LineEdit ed(8);
    EXPECT_FALSE(ed.insertMode);
    EXPECT_EQ(ed.Key(kIns), LineEdit::Act::Moved);
    EXPECT_TRUE(ed.insertMode);
    // The grey Ins key must switch the same mode back.
    ed.Key(0x52E0);
    EXPECT_FALSE(ed.insertMode);
}

// The order matters: Left puts the cursor back on the "a", so that Del has something to remove and
// asks for a redraw.
TEST_F(ConsoleLineEdit, WhatTheScreenNeedsAfterAKey) {
    LineEdit ed(8);
    EXPECT_EQ(ed.Key('a'), LineEdit::Act::Redraw);
    EXPECT_EQ(ed.Key(kLeft), LineEdit::Act::Moved);
    EXPECT_EQ(ed.Key(kDel), LineEdit::Act::Redraw);
    EXPECT_EQ(ed.Key(0x011B), LineEdit::Act::Escape);
    EXPECT_EQ(ed.Key(0x3B00), LineEdit::Act::None);
}

// Width and cursor count bytes here, so "a", é and "b" end at cursor 4. In a field of 3, "ab"
// leaves one byte; é does not fit, and a blank takes its place. Inserting z before "abé" in 4
// bytes would cut é in half, so both its bytes go and the gap is filled: "zab ".
TEST_F(ConsoleLineEdit, Utf8CharactersStayWhole) {
    const std::string e = "\xC3\xA9";  // é
    const Case cases[] = {
        {"typed", 8, T("a" + e + "b"), "a" + e + "b    ", 4},
        {"left steps over the character", 8, T("a" + e) + kLeft, "a" + e + "     ", 1},
        {"right steps over the character", 8, T("a" + e) + kHome + kRight + kRight, "a" + e + "     ", 3},
        {"backspace removes it whole", 8, T("a" + e) + kBs, "a       ", 1},
        {"delete removes it whole", 8, T("a" + e + "b") + kHome + kRight + kDel, "ab      ", 1},
        {"overwrite replaces it whole", 8, T("a" + e + "b") + kHome + kRight + T("x"), "axb     ", 2},
        {"overwrite with a character", 8, T("abc") + kHome + T(e), e + "bc    ", 2},
        {"no half character at the end", 3, T("ab" + e), "ab ", 3},
        {"insert pushes a character out whole", 4, T("ab" + e) + kHome + kIns + T("z"), "zab ", 1},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(ConsoleLineEdit, FinishCutsTrailingBlanks) {
    LineEdit ed(8);
    for (KeyCode k : T(" ab c ")) ed.Key(k);
    // Leading and inner blanks count as text; only the one typed at the end and the padding go.
    EXPECT_EQ(ed.Finish(), 5);
    EXPECT_EQ(ed.field, " ab c");

    LineEdit blank(8);
    blank.Key(' ');
    EXPECT_EQ(blank.Finish(), 0);
    // A field without text keeps its blanks, so the caller has to go by the returned 0 and not by
    // the field's size.
    EXPECT_EQ(blank.field, "        ");

    LineEdit one(8);
    one.Key('x');
    EXPECT_EQ(one.Finish(), 1);
    EXPECT_EQ(one.field, "x");

    // With width 0 there is no cell to type into, so the key is refused.
    LineEdit none(0);
    EXPECT_EQ(none.Key('x'), LineEdit::Act::None);
    EXPECT_EQ(none.Finish(), 0);
}

TEST_F(ConsoleLineEdit, AltLetterMacros) {
    char* q = Settings().macros['Q' - 'A'];
    // Zeroed first because only the six characters are copied, without a terminator.
    std::memset(q, 0, 64);
    std::memcpy(q, "DIR /W", 6);
    LineEdit ed(20);
    for (KeyCode k : T("old text")) ed.Key(k);
    // Typing has set the flag, so it is cleared to show that the macro sets it too.
    ed.changed = false;
    EXPECT_EQ(ed.Key(kAltQ), LineEdit::Act::Redraw);
    EXPECT_EQ(ed.field, "DIR /W" + std::string(14, ' '));
    EXPECT_EQ(ed.cursor, 6);
    EXPECT_TRUE(ed.changed);

    // Cut to the field.
    LineEdit narrow(4);
    narrow.Key(kAltQ);
    EXPECT_EQ(narrow.field, "DIR ");
    EXPECT_EQ(narrow.cursor, 4);

    // Undefined: nothing happens.
    q[0] = '\0';
    // A zero first byte makes the slot undefined. That differs from a slot of blanks, which does
    // replace the field.
    LineEdit undef(8);
    undef.Key('a');
    undef.changed = false;
    EXPECT_EQ(undef.Key(kAltQ), LineEdit::Act::None);
    EXPECT_EQ(undef.field, "a       ");
    EXPECT_EQ(undef.cursor, 1);
    EXPECT_FALSE(undef.changed);

    // The default slot of 64 blanks: a blank field, the cursor after the copied blanks.
    LineEdit blanks(10);
    blanks.Key('a');
    blanks.Key(0x1E00);  // Alt-A
    EXPECT_EQ(blanks.field, std::string(10, ' '));
    EXPECT_EQ(blanks.cursor, 10);
    // Wider than the slot, so the copy ends at its 64 characters and not at the field's width.
    LineEdit wide(70);
    wide.Key(0x1E00);
    EXPECT_EQ(wide.cursor, 64);
}

// The first Up shows the line at historyPos without stepping, and only the next ones move. With
// two lines the third Up is back at the newest. A recalled line counts as unchanged until it is
// edited.
TEST_F(ConsoleLineEdit, HistoryRecallWrapsAndDownGoesForward) {
    HistoryAdd("first");
    HistoryAdd("second");
    LineEdit ed(10);
    ed.Key(kUp);
    EXPECT_EQ(ed.field, "second    ");
    EXPECT_EQ(ed.cursor, 6);
    ed.Key(kUp);
    EXPECT_EQ(ed.field, "first     ");
    ed.Key(kUp);
    EXPECT_EQ(ed.field, "second    ");
    ed.Key(kUp);
    EXPECT_EQ(ed.field, "first     ");
    ed.Key(kDown);
    EXPECT_EQ(ed.field, "second    ");
    EXPECT_FALSE(ed.changed);
}

// Down does not step either on its first press; the second one wraps from the newest line to the
// oldest.
TEST_F(ConsoleLineEdit, FirstRecallIsTheLineAtHistoryPosForEitherKey) {
    HistoryAdd("first");
    HistoryAdd("second");
    LineEdit ed(10);
    ed.Key(kDown);
    EXPECT_EQ(ed.field, "second    ");
    ed.Key(kDown);
    EXPECT_EQ(ed.field, "first     ");
}

TEST_F(ConsoleLineEdit, RecallEmptiesTheFieldAndClearsChanged) {
    LineEdit ed(6);
    for (KeyCode k : T("typed")) ed.Key(k);
    // Recall clears the field before it fetches a line, so the typed text is lost even when there
    // is none to show.
    ed.Key(kUp);  // empty history
    EXPECT_EQ(ed.field, "      ");
    EXPECT_EQ(ed.cursor, 0);
    EXPECT_FALSE(ed.changed);

    HistoryAdd("a much longer line");
    LineEdit cut(6);
    cut.Key(kUp);
    EXPECT_EQ(cut.field, "a much");
    EXPECT_EQ(cut.cursor, 6);
}

TEST_F(ConsoleLineEdit, CtrlPgDnRemovesTheRecalledLine) {
    HistoryAdd("first");
    HistoryAdd("second");
    HistoryAdd("third");
    LineEdit ed(10);
    // The first Up shows "third", the second steps to "second" at offset 6. Once that is removed,
    // "third" slides down to offset 6 and so becomes current, with 6 + 6 bytes left.
    ed.Key(kUp);
    ed.Key(kUp);  // "second"
    ed.Key(kCtrlPgDn);
    EXPECT_EQ(ed.field, std::string(10, ' '));
    EXPECT_EQ(ed.cursor, 0);
    EXPECT_EQ(historyState.historyUsed, 12);  // "first" and "third" remain
    EXPECT_EQ(HistoryCurrent(), "third");

    // Removing the newest line puts historyPos back at the start.
    ed.Key(kCtrlPgDn);
    EXPECT_EQ(historyState.historyPos, 0);
    EXPECT_EQ(HistoryCurrent(), "first");
    ed.Key(kCtrlPgDn);
    EXPECT_TRUE(HistoryEmpty());
    ed.Key(kCtrlPgDn);  // nothing left to remove
    EXPECT_TRUE(HistoryEmpty());
}

}  // namespace
