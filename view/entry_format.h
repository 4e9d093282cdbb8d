#pragma once
// The texts the list view and the list writers build from one entry: the 31-character tail (size or
// directory marker, date, time, attribute letters), digit grouping, the entry's name and full name,
// and the ExList line.
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kTailWidth = 31;
constexpr int kSizeFieldWidth = 9;

// How tails are formatted: the view's display switches and the country conventions.
struct TailStyle {
    int showSize = 1;          // non-zero: sizes; zero: allocated sizes
    int dateShown = 0;         // 0 last write, 1 creation, 2 last access
    int dateOrder = 0;         // 0 month-day-year, 1 day-month-year, 2 year-month-day
    bool clock24 = true;       // false: 12-hour clock with "a"/"p"
    char dateSeparator = '-';
    char timeSeparator = ':';
};

// The tail of entry e into out (31 characters and a terminating 0).
void FormatTailText(int e, const TailStyle& style, char out[kTailWidth + 1]);
// The tail of the entry at display position pos into slot w of a cache of 32-byte slots.
void FormatEntryTail(int w, int pos, char (*cache)[kTailWidth + 1], const TailStyle& style);

// value as decimal digits right-aligned in width characters; a value with more digits than fit is
// divided by 1024 until it fits with a K, M, G or T after it (never wider than width, never wrapped).
// With a separator the digits are grouped (GroupDigits) before the fit is judged. width >= 5.
std::string FitNumber(uint64_t value, int width, char separator = 0);
// A count (of files, lines, diskettes) in at most width characters: whole, with separators when
// they fit, else whole without them, else divided by 1,000 until it fits with K, M, G or T after it.
std::string FitCount(uint64_t value, int width, char separator = 0);

// Copies digits into dest with separator inserted before every group of three digits that has more
// digits in front of it: "1234567" gives "1,234,567"; "123", "0" and "" stay as they are.
void GroupDigits(std::string_view digits, std::string& dest, char separator = ',');

// The entry's name / its directory text followed by its name, exactly as stored.
void EntryName(std::string& dest, int e);
void EntryFullPath(std::string& dest, int e);

// One ExList line without its line end: the tail, one blank, the full name. Appended to out.
void AppendExListLine(std::string& out, int e, const TailStyle& style);
