/*
 * Shows the names, dates, sizes and attributes of the current list entry in a window, and steps to
 * its neighbours while the window stays up. ShowFileInfo runs the loop: Gather queries the entry
 * and turns everything into text, DrawWindow paints that text, and a key either moves the list or
 * ends the loop. Gather and CritError communicate through fsState.lastRc, which is why that field
 * is cleared before the query and again on leaving.
 */
#include "info/file_info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "fs/fs_state.h"
#include "menus/top_area.h"
#include "settings/country_values.h"
#include "settings/settings_block.h"
#include "view/entry_format.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

constexpr int kTop = 5, kLeft = 15, kBottom = 21, kRight = 79;
constexpr int kInsideLeft = kLeft + 1, kInsideWidth = kRight - kLeft - 1;  // columns 16..78
constexpr int kTextColumn = 23, kTextWidth = 56;
constexpr int kValueColumn = 29;
// The date width is that of the longest InfoDateTime text: 8 for the date, a blank, and 7 for a
// time such as "12:59pm".
constexpr int kDateWidth = 16, kNumberWidth = 13, kAttrWidth = 4;

// Small extended attributes live in the file's own record on a long-name volume.
constexpr uint64_t kEaInRecord = 315, kEaRecordShare = 307;

// Finished text for one entry, so a repaint needs neither a new query nor the list. A string left
// empty gives a blank row.
struct InfoValues {
    bool erased = false;
    bool longNames = false;
    std::string name, path;
    std::string created, read, written;
    std::string size, allocated, eaSize, eaAllocated;
    std::string attributes;
};

std::string Number(uint64_t v) { return FitNumber(v, kNumberWidth, countryValues.thousandsSeparator); }

void DrawWindow(const InfoValues& v) {
    const uint8_t frame = Attr(Role::WINDA);
    const uint8_t a = Attr(Role::FILEINFO);
    DrawBox(kTop, kLeft, kBottom, kRight, frame);
    for (int r = kTop + 1; r < kBottom; ++r) FillCells(' ', kInsideWidth, a, Pos(r, kInsideLeft));
    const struct {
        int row;
        const char* label;
    } labels[] = {
        {6, "File - "}, {7, "Path - "}, {9, "Date/Time Information"}, {10, "Creation   - "},
        {11, "Last Read  - "}, {12, "Last Write - "}, {14, "Size Information"}, {15, "File       - "},
        {16, " Allocated - "}, {17, "EA's       - "}, {18, " Allocated - "}, {20, "Attributes - "},
    };
    for (const auto& l : labels) WriteText(l.label, static_cast<int>(std::strlen(l.label)), a, Pos(l.row, kInsideLeft), 0);
    for (int row : {8, 13, 19}) FillCells('-', kInsideWidth, a, Pos(row, kInsideLeft));
    // An erased entry gets the labels and rules but no values.
    if (v.erased) return;

    WritePadded(v.name, kTextWidth, a, Pos(6, kTextColumn));
    WritePadded(v.path, kTextWidth, a, Pos(7, kTextColumn));
    // Creation and last read appear only where the probe confirmed long names; the last write is
    // shown on every volume.
    if (v.longNames) {
        WritePadded(v.created, kDateWidth, a, Pos(10, kValueColumn));
        WritePadded(v.read, kDateWidth, a, Pos(11, kValueColumn));
    }
    WritePadded(v.written, kDateWidth, a, Pos(12, kValueColumn));
    WritePadded(v.size, kNumberWidth, a, Pos(15, kValueColumn));
    WritePadded(v.allocated, kNumberWidth, a, Pos(16, kValueColumn));
    WritePadded(v.eaSize, kNumberWidth, a, Pos(17, kValueColumn));
    WritePadded(v.eaAllocated, kNumberWidth, a, Pos(18, kValueColumn));
    WriteText(v.attributes, kAttrWidth, a, Pos(20, kValueColumn), 1);
}

// Queries the entry afresh and builds what the window shows.
InfoValues Gather(int e) {
    InfoValues v;
    std::string full;
    EntryName(v.name, e);
    EntryFullPath(full, e);
    // ".." stands for the folder that holds it.
    if (v.name == ".." && full.size() >= 3) full.resize(full.size() - 3);

    host::FileFindBuf4 record;
    // QueryEASize leaves lastRc alone when it gets code 18, so an older code would otherwise be
    // reported as this entry's.
    fsState.lastRc = 0;
    bool reporterShown = false;
    for (;;) {
        // Every attempt starts with a fresh record, so nothing from a failed one reaches the
        // window.
        record = host::FileFindBuf4{};
        QueryEASize(full, record);
        // Read before the call to CritError, which consumes lastRc.
        const int rc = fsState.lastRc;
        const int answer = CritError();
        // Code 2 can be retried silently, so it does not count as a box drawn over the top area.
        if (rc != 0 && rc != 2) reporterShown = true;
        // A positive answer means query again; 0 and -1 go on with whatever the record holds.
        if (answer <= 0) break;
    }
    // The reporter's box covered the top area.
    if (reporterShown) RedrawMenuBar();

    // Only a clear yes counts: "no answer" (5) is treated like a volume without long names, which
    // also affects the dates shown and the EA allocation.
    v.longNames = LongNameProbe(full) == 0;
    v.erased = fileList.marks[e] == kMarkErased;
    v.path = Path(e);
    v.created = InfoDateTime(record.fdateCreation, record.ftimeCreation);
    v.read = InfoDateTime(record.fdateLastAccess, record.ftimeLastAccess);
    v.written = InfoDateTime(record.fdateLastWrite, record.ftimeLastWrite);
    v.size = Number(record.cbFile);
    v.allocated = Number(record.cbFileAlloc);

    // Half of the list size is shown: a cbList of 4 becomes 2, which is the empty list and shows
    // as 0.
    uint64_t eaSize = record.cbList / 2;
    if (eaSize == 2) eaSize = 0;  // an empty list
    v.eaSize = Number(eaSize);
    const char letter = full.empty() ? '\0' : full[0];
    uint32_t unit = 0;
    // ClusterSize counts drives from 1, so 'A' (65) gives 1. A failed call sets unit back to 0,
    // which leaves the row empty just as a network path does.
    if (letter >= 'A' && letter <= 'Z' && ClusterSize(letter - 64, unit) != 0) unit = 0;
    // Without a drive letter (a network path) the allocation unit is unknown: the row stays empty.
    if (unit != 0) v.eaAllocated = Number(EaAllocation(eaSize, v.longNames, unit));

    v.attributes = "----";
    // The attributes come from the list's own copy, not from the record just queried. Each letter
    // has a fixed place: archived and read-only give "A--R".
    const uint32_t at = fileList.attributes[e];
    if (at & host::FILE_ARCHIVED) v.attributes[0] = 'A';
    if (at & host::FILE_SYSTEM) v.attributes[1] = 'S';
    if (at & host::FILE_HIDDEN) v.attributes[2] = 'H';
    if (at & host::FILE_READONLY) v.attributes[3] = 'R';
    return v;
}

}  // namespace

std::string InfoDateTime(uint16_t date, uint16_t time) {
    const TailStyle style = CurrentTailStyle();
    const int day = date & 0x1F, month = (date >> 5) & 0x0F;
    const int y = (date >> 9) & 0x7F;
    // The packed year counts from 1980 and is cut to two digits: 19 gives 99, 20 gives 0, 45 gives
    // 25.
    const int year = y < 20 ? y + 80 : (y - 20) % 100;
    // Month, day, year is the order for any dateOrder other than 1 and 2.
    int a = month, b = day, c = year;
    if (style.dateOrder == 1) {
        a = day; b = month; c = year;
    } else if (style.dateOrder == 2) {
        a = year; b = month; c = day;
    }
    const int hours = (time >> 11) & 0x1F, minutes = std::min((time >> 5) & 0x3F, 99);
    char text[32];
    const char ds = style.dateSeparator, ts = style.timeSeparator;
    if (style.clock24) {
        std::snprintf(text, sizeof text, "%2d%c%2.2d%c%2.2d %2d%c%2.2d", a, ds, b, ds, c, hours, ts, minutes);
    } else {
        const char half = hours >= 12 ? 'p' : 'a';
        // Hour 0 shows as 12 with 'a', 12 stays 12 with 'p', and 13 becomes 1 with 'p'.
        const int shown = hours == 0 ? 12 : (hours > 12 ? hours - 12 : hours);
        std::snprintf(text, sizeof text, "%2d%c%2.2d%c%2.2d %2d%c%2.2d%cm", a, ds, b, ds, c, shown, ts, minutes, half);
    }
    return text;
}

uint64_t EaAllocation(uint64_t eaSize, bool longNames, uint32_t unit) {
    uint64_t size = eaSize;
    // With long names, 315 bytes need no units at all, while 1,000 leave 693, which at a unit of
    // 512 is 2 units or 1,024 bytes.
    if (longNames) size = size <= kEaInRecord ? 0 : size - kEaRecordShare;
    // Has to come before the division below.
    if (unit == 0) return 0;
    const uint64_t units = size / unit + (size % unit ? 1 : 0);
    return units * unit;
}

int ShowFileInfo() {
    ShiftCheck();
    for (;;) {
        // Checked on every pass, before current is used as an index into order.
        if (fileList.visibleCount() <= 0) break;
        const int e = static_cast<int>(fileList.order[windowState.current]);
        const InfoValues values = Gather(e);
        DrawWindow(values);
        // The overlay owns a copy of the values and lasts until the end of this pass, so it is
        // still in place while the list moves and is redrawn.
        ScopedOverlay overlay([values] { DrawWindow(values); });
        FlushKbd();
        const KeyCode k = GetKey();
        if (k == key::Up || k == 0x48E0) {
            CentreMove(-1);
        } else if (k == key::Down || k == 0x50E0) {
            CentreMove(+1);
        } else {
            break;
        }
        RedrawList(0, 0);
    }
    // A code left by the queries must not reach the next CritError call, which would report it for
    // another operation.
    fsState.lastRc = 0;
    return 0;
}
