#include "view/entry_format.h"

#include <cstdio>
#include <cstring>

#include "filelist/file_list.h"

namespace {

// Right-aligns text in the first `width` characters of out (no terminator written).
void PutRight(char* out, int width, std::string_view text) {
    int pad = width - static_cast<int>(text.size());
    if (pad < 0) pad = 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text.data(), text.size() < size_t(width) ? text.size() : size_t(width));
}

// A number below 100 in two places: blank-padded, or with a leading zero.
void PutBlankPadded(char* out, int v) {
    out[0] = v >= 10 ? static_cast<char>('0' + v / 10) : ' ';
    out[1] = static_cast<char>('0' + v % 10);
}
void PutTwoDigits(char* out, int v) {
    out[0] = static_cast<char>('0' + v / 10);
    out[1] = static_cast<char>('0' + v % 10);
}

// A size right-aligned in the size field; one too wide for it is scaled as FitNumber does.
void PutSize(char* out, uint64_t v) {
    char digits[kSizeFieldWidth];
    int n = 0;
    uint64_t rest = v;
    do {
        digits[kSizeFieldWidth - 1 - n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && n < kSizeFieldWidth);
    if (rest != 0) {
        PutRight(out, kSizeFieldWidth, FitNumber(v, kSizeFieldWidth));
        return;
    }
    std::memset(out, ' ', static_cast<size_t>(kSizeFieldWidth - n));
    std::memcpy(out + kSizeFieldWidth - n, digits + kSizeFieldWidth - n, static_cast<size_t>(n));
}

// Two-digit year of a packed date: 1980-1999 as 80-99, later years modulo 100 (so 2100 and after
// never widen the field).
int TwoDigitYear(uint32_t date) {
    int y = static_cast<int>((date >> 9) & 0x7F);
    return y < 20 ? y + 80 : (y - 20) % 100;
}

}  // namespace

std::string FitNumber(uint64_t value, int width, char separator) {
    static const char kUnits[] = " KMGTPE";
    auto render = [&](uint64_t v) {
        std::string digits = std::to_string(v);
        if (!separator) return digits;
        std::string grouped;
        GroupDigits(digits, grouped, separator);
        return grouped;
    };
    std::string text = render(value);
    int unit = 0;
    while (static_cast<int>(text.size()) > width && unit < 6) {
        value /= 1024;
        ++unit;
        text = render(value) + kUnits[unit];
    }
    return text;
}

std::string FitCount(uint64_t value, int width, char separator) {
    static const char kUnits[] = " KMGTPE";
    std::string text = std::to_string(value);
    if (separator) {
        std::string grouped;
        GroupDigits(text, grouped, separator);
        if (static_cast<int>(grouped.size()) <= width) return grouped;
    }
    int unit = 0;
    while (static_cast<int>(text.size()) > width && unit < 6) {
        value /= 1000;
        ++unit;
        text = std::to_string(value) + kUnits[unit];
    }
    return text;
}

void GroupDigits(std::string_view digits, std::string& dest, char separator) {
    dest.clear();
    const size_t n = digits.size();
    dest.reserve(n + n / 3);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) dest.push_back(separator);
        dest.push_back(digits[i]);
    }
}

void FormatTailText(int e, const TailStyle& style, char out[kTailWidth + 1]) {
    const FileList& l = fileList;
    if (l.marks[e] == kMarkErased) {
        std::memcpy(out, "           has been erased     ", kTailWidth + 1);
        return;
    }
    std::memset(out, ' ', kTailWidth);
    out[kTailWidth] = 0;

    // Size field.
    if (l.attributes[e] & kAttrDirectory) {
        const char* n = Name(e);
        PutRight(out, kSizeFieldWidth, std::strcmp(n, "..") == 0 ? "<PARENT>" : "<-DIR->");
    } else {
        const uint64_t v = style.showSize ? l.sizes[e] : l.allocSizes[e];
        PutSize(out, v);
    }

    uint32_t date, time;
    switch (style.dateShown) {
        case 1: date = l.createDates[e]; time = l.createTimes[e]; break;
        case 2: date = l.accessDates[e]; time = l.accessTimes[e]; break;
        default: date = l.writeDates[e]; time = l.writeTimes[e]; break;
    }
    const int day = date & 0x1F, month = (date >> 5) & 0x0F, year = TwoDigitYear(date);
    int a, b, c;
    if (style.dateOrder == 0) {
        a = month; b = day; c = year;
    } else if (style.dateOrder == 1) {
        a = day; b = month; c = year;
    } else {
        a = year; b = month; c = day;
    }
    // Every number is below 100 by construction (4- to 7-bit fields, minutes capped); written by
    // hand, since a list of a million lines spends much of its printing time here.
    char rest[21];
    int hours = (time >> 11) & 0x1F, minutes = (time >> 5) & 0x3F;
    if (minutes > 99) minutes = 99;
    PutBlankPadded(rest, a);
    rest[2] = style.dateSeparator;
    PutTwoDigits(rest + 3, b);
    rest[5] = style.dateSeparator;
    PutTwoDigits(rest + 6, c);
    rest[8] = ' ';
    if (style.clock24) {
        PutBlankPadded(rest + 9, hours);
        rest[11] = style.timeSeparator;
        PutTwoDigits(rest + 12, minutes);
        std::memcpy(rest + 14, "   ", 3);
    } else {
        const char half = hours >= 12 && hours < 24 ? 'p' : 'a';
        const int shown = hours == 0 ? 12 : (hours > 12 && hours < 24 ? hours - 12 : hours);
        PutBlankPadded(rest + 9, shown);
        rest[11] = style.timeSeparator;
        PutTwoDigits(rest + 12, minutes);
        rest[14] = half;
        rest[15] = 'm';
        rest[16] = ' ';
    }
    std::memcpy(rest + 17, "----", 4);
    char* attrs = rest + 17;
    const uint32_t at = l.attributes[e];
    if (at & kAttrArchive) attrs[0] = 'A';
    if (at & kAttrSystem) attrs[1] = 'S';
    if (at & kAttrHidden) attrs[2] = 'H';
    if (at & kAttrReadOnly) attrs[3] = 'R';
    std::memcpy(out + kSizeFieldWidth + 1, rest, 21);
}

void FormatEntryTail(int w, int pos, char (*cache)[kTailWidth + 1], const TailStyle& style) {
    FormatTailText(static_cast<int>(fileList.order[pos]), style, cache[w]);
}

// Names are stored as the file system gave them: a blank at the end belongs to the name, and cutting
// it would point at another file.
void EntryName(std::string& dest, int e) { dest.assign(Name(e)); }

void EntryFullPath(std::string& dest, int e) {
    dest.assign(Path(e));
    dest.append(Name(e));
}

void AppendExListLine(std::string& out, int e, const TailStyle& style) {
    char tail[kTailWidth + 1];
    FormatTailText(e, style, tail);
    out.append(tail, kTailWidth);
    out.push_back(' ');
    out.append(Path(e));
    out.append(Name(e));
}
