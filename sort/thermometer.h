#pragma once
// Progress display: the thermometer column, the sort's progress box and the notice of a long
// default sort. InstallSortDisplay hangs them on the sorter.
#include <cstdint>
#include <string_view>

constexpr int kThermometerTop = 7;     // row of the top cap
constexpr int kThermometerBottom = 19; // row of the bulb
constexpr int kThermometerHalves = 22; // half-rows of the tube (rows 18 up to 8)
constexpr int kSortThermometerColumn = 20;

// Half-rows filled for steps out of total: trunc(min(steps, total) * 22 / total); 0 when total is 0.
int ThermometerFill(uint64_t steps, uint64_t total);

// Draws the thermometer, three cells wide from column, rows 7 to 19: frame in THERM, mercury in
// MERCURY, every tube row in full.
void DrawThermometer(uint64_t steps, uint64_t total, int column);

struct ThermometerState {
    int lastFill = -1;       // half-rows shown by the sort's thermometer; -1 before the first drawing
    uint64_t drawings = 0;   // thermometer drawings since the last reset (the cost check of the bench)
};
extern ThermometerState thermometerState;
void ResetThermometerState();

// The sort's progress box: blank 10 columns from column 18 over rows 6 to 20 in THERMB, " Sorting"
// on row 6 when showSorting, the key name on row 20, and the empty thermometer.
void DrawSortBox(std::string_view keyName, bool showSorting);
// The sort's progress: draws the thermometer again only when its filling changes.
void ShowSortProgress(uint32_t steps, uint32_t total);
// The box over the top rows with "Default sorting in progress".
void ShowDefaultSortNotice();

// Plugs the three displays into the sorter (start-up does this once).
void InstallSortDisplay();
