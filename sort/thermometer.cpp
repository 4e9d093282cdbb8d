/*
 * Shows sort progress as a text-mode thermometer, and a notice before long default sorts.
 * InstallSortDisplay hangs the displays on sortState, through which the sorter reaches them. The
 * box call draws an empty tube and resets thermometerState.lastFill; progress calls then compare
 * against that value and redraw only on a change.
 */
#include "sort/thermometer.h"

#include <algorithm>

#include "console/messages.h"
#include "console/screen.h"
#include "platform/terminal/console.h"
#include "sort/sort_state.h"

ThermometerState thermometerState;

void ResetThermometerState() { thermometerState = ThermometerState{}; }

namespace {

// Code-page-437 parts of the thermometer.
constexpr uint8_t kTopLeft = 0xDA, kTopLine = 0xC4, kTopRight = 0xBF;
constexpr uint8_t kTubeLeft = 0xC3, kTubeRight = 0xB3;
constexpr uint8_t kBulbLeft = 0xC0, kBulb = 0xDF, kBulbRight = 0xD9;
constexpr uint8_t kFullBlock = 0xDB, kLowerHalf = 0xDC;

constexpr int kBoxLeft = 18, kBoxWidth = 10, kBoxTop = 6, kBoxBottom = 20;

void DrawRow(int row, int column, uint8_t left, uint8_t middle, uint8_t right, uint8_t middleAttr) {
    const uint8_t frame = Attr(Role::THERM);
    FillCells(left, 1, frame, Pos(row, column));
    FillCells(middle, 1, middleAttr, Pos(row, column + 1));
    FillCells(right, 1, frame, Pos(row, column + 2));
}

bool ThermometerOn() { return OptionIs(Opt::THERMO, 'Y'); }

}  // namespace

int ThermometerFill(uint64_t steps, uint64_t total) {
    if (total == 0) return 0;
    // Clamping steps keeps the result within 0 to 22. Multiplying before dividing keeps the
    // fraction: 32 of 100 gives 704 / 100 = 7 half-rows.
    return static_cast<int>(std::min(steps, total) * kThermometerHalves / total);
}

void DrawThermometer(uint64_t steps, uint64_t total, int column) {
    const int d = ThermometerFill(steps, total);
    const uint8_t frame = Attr(Role::THERM);
    const uint8_t mercury = Attr(Role::MERCURY);
    DrawRow(kThermometerTop, column, kTopLeft, kTopLine, kTopRight, frame);
    DrawRow(kThermometerBottom, column, kBulbLeft, kBulb, kBulbRight, mercury);
    const int fullRows = d / 2;
    int row = kThermometerBottom - 1;
    // Climbs from row 18 to row 8, with k counting tube rows from the bottom. With d = 7, rows 18
    // to 16 are full, row 15 gets the half block and the rest are blanked.
    for (int k = 0; row > kThermometerTop; ++k, --row) {
        if (k < fullRows)
            DrawRow(row, column, kTubeLeft, kFullBlock, kTubeRight, mercury);
        else if (k == fullRows && (d & 1))
            DrawRow(row, column, kTubeLeft, kLowerHalf, kTubeRight, mercury);
        else
            DrawRow(row, column, kTubeLeft, ' ', kTubeRight, frame);
    }
    ++thermometerState.drawings;
}

void DrawSortBox(std::string_view keyName, bool showSorting) {
    if (!ThermometerOn()) return;
    const uint8_t box = Attr(Role::THERMB);
    for (int row = kBoxTop; row <= kBoxBottom; ++row) FillCells(' ', kBoxWidth, box, Pos(row, kBoxLeft));
    if (showSorting) WriteText(" Sorting", 8, box, Pos(kBoxTop, kBoxLeft), 0);
    WriteText(keyName, kBoxWidth - 1, box, Pos(kBoxBottom, kBoxLeft + 1), 0);
    DrawThermometer(0, 1, kSortThermometerColumn);
    // Matches the empty tube just drawn, so progress calls that still compute 0 draw nothing.
    thermometerState.lastFill = 0;
    host::VioPresent();
}

void ShowSortProgress(uint32_t steps, uint32_t total) {
    // Called every 16 partition steps: the drawing happens at most 23 times a sort.
    const int d = ThermometerFill(steps, total);
    // The cheap comparison comes first, so the option is read only when the filling has changed.
    if (d == thermometerState.lastFill || !ThermometerOn()) return;
    thermometerState.lastFill = d;
    DrawThermometer(steps, total, kSortThermometerColumn);
    host::VioPresentThrottled();
}

// Unlike the box and the progress, this does not depend on the THERMO option.
void ShowDefaultSortNotice() {
    const uint8_t input = Attr(Role::INPUT);
    DrawBox(0, 0, 3, 79, input);
    FillCells(' ', 78, input, Pos(2, 1));
    ShowMessage("Default sorting in progress");
    host::VioPresent();
}

// ResetSortState clears these hooks, so call this again after it to keep the displays.
void InstallSortDisplay() {
    sortState.progress = ShowSortProgress;
    sortState.box = DrawSortBox;
    sortState.defaultSortNotice = ShowDefaultSortNotice;
}
