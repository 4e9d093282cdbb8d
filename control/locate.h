#pragma once
// Finding entries by name: the locate prompt ("/"), the alphabetic scan and the "." key.
#include <cstdint>
#include <string_view>

constexpr int kLocateWidth = 75;

// Searches the visible entries from position start to the last, then from 0 to start - 1, for a
// name that begins with text (upper-cased, trailing blanks cut), or - when text begins with "*" -
// contains the rest anywhere. A match becomes the current entry and the list is redrawn; answers
// its position, or -1 (nothing changes). step set means the caller passed start = current + 1.
int32_t FindName(std::string_view text, int32_t start, int step);

// The incremental locate box over the top rows: every key typed searches again from the last
// match; Tab goes on to the next match. Enter keeps the position, Esc too (without history).
void LocatePrompt(int32_t start);
