#pragma once
// UTF-8 decoding and cell widths shared by the console backends and the text helpers.
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

struct Utf8Char {
    char32_t cp = 0;   // U+FFFD for a byte that does not start a valid sequence
    int length = 1;    // bytes taken from the text, at least 1
    bool valid = false;
};
// Decodes the character at pos (pos < text.size()). Overlong forms, surrogates and values past
// U+10FFFF are invalid; an invalid sequence takes exactly one byte so the rest stays readable.
Utf8Char DecodeUtf8(std::string_view text, size_t pos);

// What a decoded character shows as in a cell: control characters as their code-page glyph (the
// terminal must never see them), C1 controls and invalid bytes as U+FFFD.
char32_t DisplayChar(const Utf8Char& c);

// Cells a shown character takes: 0 for combining marks and other zero-width characters (they are
// not drawn), 2 for East Asian wide and full-width characters, else 1.
int CharCells(char32_t cp);
// True for a combining mark (zero cells, drawn over the character before it); false for the other
// zero-width characters (spaces, joiners, direction marks), which show nothing.
bool IsCombiningMark(char32_t cp);

void AppendUtf8(std::string& out, char32_t cp);

}  // namespace host
