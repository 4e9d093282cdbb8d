#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/console.h"

using namespace host;

TEST(ConsoleText, Cp437TableCoversEveryByte) {
    struct Case { uint8_t byte; char32_t expected; };
    const Case cases[] = {
        {0x00, U' '},    {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x1B, U'\u2190'}, {0x20, U' '},
        {0x41, U'A'},    {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB3, U'\u2502'},
        {0xBA, U'\u2551'}, {0xBB, U'\u2557'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
        {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xE0, U'\u03B1'}, {0xF1, U'\u00B1'},
        {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.expected) << int(c.byte);
    // Every byte maps to a distinct character except NUL and blank, which both show as a blank.
    std::u32string seen;
    for (int b = 1; b < 256; ++b) {
        char32_t u = Cp437ToUnicode(static_cast<uint8_t>(b));
        EXPECT_EQ(seen.find(u), std::u32string::npos) << b;
        seen += u;
    }
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\x10"), "\u2554\u2550\u25BA");
}

TEST(ConsoleText, CellsOfText) {
    struct Case { const char* text; int cells; };
    const Case cases[] = {
        {"", 0},
        {"README.TXT", 10},
        {"caf\u00e9", 4},
        {"cafe\u0301", 4},            // combining accent takes no cell
        {"\u65e5\u672c", 4},          // two wide characters
        {"a\xff" "b", 3},             // an invalid byte is one replacement cell
        {"\xe2\x82", 2},              // truncated sequence: one cell per byte
        {"\xc0\xaf", 2},              // overlong form
        {"\xed\xa0\x80", 3},          // surrogate
        {"\x01\x7f", 2},              // controls show as glyphs
        {"\U0001F600", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(TextCells(c.text), c.cells) << c.text;
}

TEST(ConsoleText, CutNeverSplitsACharacter) {
    struct Case { const char* text; int cells; const char* expected; };
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 10, "abc"},
        {"abc", 0, ""},
        {"\u65e5\u672c\u8a9e", 3, "\u65e5"},      // the second wide character would need cell 4
        {"\u65e5\u672c\u8a9e", 4, "\u65e5\u672c"},
        {"e\u0301x", 1, "e\u0301"},              // the mark stays with its base
        {"\xc3\xa9\xc3\xa9", 1, "\xc3\xa9"},
        {"a\xff" "b", 2, "a\xff"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(CutToCells(c.text, c.cells)), c.expected) << c.text;
}
