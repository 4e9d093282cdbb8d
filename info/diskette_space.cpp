/*
 * Estimates how many diskettes of five types the marked files need and shows the result as a table
 * until a key is pressed. DisketteSpace collects the sizes in display order and the directory
 * count, EstimateDiskettes turns them into one line per type, and the drawing code fits those
 * figures to the columns. The order of the sizes matters: max depends on it, min does not.
 */
#include "info/diskette_space.h"

#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "console/keyboard.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "view/entry_format.h"

namespace {

constexpr int kFigureWidth = 7;  // Min, Max and Too_Big are 8 columns apart; Bytes has 8 to the border

}  // namespace

std::string FormatRatio(uint64_t units, uint64_t capacity) {
    if (units == 0) return "0.1";
    const uint64_t whole = units / capacity, rest = units % capacity;
    uint64_t digit = rest * 10 / capacity;
    // A remainder below a tenth still shows as 1, so it cannot pass for an exact fit: 355 units on
    // 354 leave 1, 10 / 354 is 0, and the text is "1.1".
    if (rest != 0 && digit == 0) digit = 1;
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%1llu", static_cast<unsigned long long>(whole),
                  static_cast<unsigned long long>(digit));
    return text;
}

std::string FitKilobytes(uint64_t kilo, int width) {
    static const char kUnits[] = "KMGTPE";
    int unit = 0;
    std::string text = std::to_string(kilo) + 'K';
    // Each step divides by 1,024 and drops the remainder: at width 8, 12345678 gives "12345678K",
    // one too long, then "12056M". The limit on unit keeps the index inside kUnits, so a very
    // narrow width can still be exceeded.
    while (static_cast<int>(text.size()) > width && unit < 5) {
        kilo /= 1024;
        text = std::to_string(kilo) + kUnits[++unit];
    }
    return text;
}

std::string FitRatio(const std::string& ratio, int width) {
    if (static_cast<int>(ratio.size()) <= width) return ratio;
    // Too many for a tenth to matter: the whole diskettes, rounded up, as a count.
    return FitCount(std::stoull(ratio.substr(0, ratio.find('.'))) + 1, width);
}

std::vector<DisketteLine> EstimateDiskettes(const std::vector<uint64_t>& sizes, int dirs) {
    struct Running {
        uint64_t count = 1, freeUnits = 0, tooBig = 0;
    } run[5];
    // One diskette is open from the start, so max is 1 even without files.
    for (int k = 0; k < 5; ++k) run[k].freeUnits = kDisketteTypes[k].capacity;
    uint64_t totalK = 0, totalHalf = 0;
    for (uint64_t size : sizes) {
        // An empty file is charged one unit.
        const uint64_t s = size == 0 ? 1 : size;
        // Both roundings go up: 600 bytes are 1 unit of 1,024 but 2 units of 512.
        const uint64_t k1 = (s + 1023) / 1024, k2 = (s + 511) / 512;
        totalK += k1;
        totalHalf += k2;
        for (int k = 0; k < 5; ++k) {
            const uint64_t u = kDisketteTypes[k].unit == 1024 ? k1 : k2;
            const uint64_t cap = kDisketteTypes[k].capacity;
            // A file too big for the type leaves the open diskette untouched and is missing from
            // max, yet its units stay in the totals and so in min.
            if (u > cap) {
                ++run[k].tooBig;
            } else if (run[k].freeUnits >= u) {
                run[k].freeUnits -= u;
            } else {
                ++run[k].count;  // next fit: an earlier diskette is never gone back to
                run[k].freeUnits = cap - u;
            }
        }
    }
    // These units enter the totals only, not the filling above. Files of 200K, 200K and 100K in
    // one directory need 500 units: on 354 that is min "1.4" and max 2.
    const uint64_t extra = dirs > 0 ? static_cast<uint64_t>(dirs - 1) : 0;  // a unit per further directory
    totalK += extra;
    totalHalf += extra;
    std::vector<DisketteLine> lines(5);
    for (int k = 0; k < 5; ++k) {
        const bool kUnits = kDisketteTypes[k].unit == 1024;
        const uint64_t total = kUnits ? totalK : totalHalf;
        // A single half-kilobyte unit counts as two, so it shows as 1K and not 0K; larger odd
        // totals round down.
        const uint64_t kilo = kUnits ? totalK : (totalHalf == 1 ? 2 : totalHalf) / 2;
        lines[k].bytes = FitKilobytes(kilo, kFigureWidth + 1);
        lines[k].min = FormatRatio(total, kDisketteTypes[k].capacity);
        lines[k].max = static_cast<uint32_t>(run[k].count);
        lines[k].tooBig = static_cast<uint32_t>(run[k].tooBig);
    }
    return lines;
}

int CountMarkedDirs() {
    // Counted by exact text: on this host two directories may differ only in case.
    std::unordered_set<std::string_view> dirs;
    const int visible = fileList.visibleCount();
    for (int p = 0; p < visible; ++p) {
        const int e = static_cast<int>(fileList.order[p]);
        if (IsMarkedFile(e)) dirs.insert(Path(e));
    }
    return static_cast<int>(dirs.size());
}

void DisketteSpace(int r, int q) {
    if (fileList.entryCount == 0) return;
    std::vector<uint64_t> sizes;
    const int visible = fileList.visibleCount();
    for (int p = 0; p < visible; ++p) {
        const int e = static_cast<int>(fileList.order[p]);
        if (IsMarkedFile(e)) sizes.push_back(Size(e));
    }
    const std::vector<DisketteLine> lines = EstimateDiskettes(sizes, CountMarkedDirs());
    auto draw = [r, q, lines] {
        const uint8_t a = Attr(Role::MENUACTIVE);
        // The blanks also cover the top row and left column of the frame, so the box has to be
        // drawn after them.
        for (int row = r; row <= r + 8; ++row) FillCells(' ', 44, a, Pos(row, q));
        DrawBox(r, q, r + 9, q + 44, Attr(Role::MENU));
        const std::string_view head = "Diskette   Min    Max   Too_Big    Bytes";
        WriteText(head, static_cast<int>(head.size()), a, Pos(r + 2, q + 1), 0);
        FillCells('-', 43, a, Pos(r + 3, q + 1));
        for (int k = 0; k < 5; ++k) {
            const int row = r + 4 + k;
            WriteText(std::string_view(kDisketteTypes[k].name, 5), 5, a, Pos(row, q + 1), 0);
            const DisketteLine& l = lines[k];
            // Each figure keeps a blank before the next column and the border.
            const std::string min = FitRatio(l.min, kFigureWidth);
            const std::string max = FitCount(l.max, kFigureWidth), big = FitCount(l.tooBig, kFigureWidth);
            WriteText(min, static_cast<int>(min.size()), a, Pos(row, q + 12), 0);
            WriteText(max, static_cast<int>(max.size()), a, Pos(row, q + 20), 0);
            WriteText(big, static_cast<int>(big.size()), a, Pos(row, q + 28), 0);
            WriteText(l.bytes, static_cast<int>(l.bytes.size()), a, Pos(row, q + 36), 0);
        }
    };
    ScopedOverlay overlay(draw);
    draw();
    GetKey();
}
