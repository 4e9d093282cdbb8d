#pragma once
// The state both console backends share: the cell grid the drawing services write into, the cursor,
// and the key packets waiting to be read. The terminal backend presents the grid; the headless one
// only keeps it.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/console.h"

namespace host {

struct ConsoleState {
    bool open = false;
    Backend backend = Backend::Headless;
    int rows = 25;
    int cols = 80;
    int colourBits = 4;
    std::vector<Cell> cells;  // rows x cols, row-major
    int cursorRow = 0;
    int cursorCol = 0;
    CursorInfo cursor;
    bool brightBackground = false;
    uint16_t shiftState = 0;
    std::deque<KbdKeyInfo> keys;  // decoded packets not yet read
    std::deque<KbdKeyInfo> typedMeanwhile;  // headless: keys typed while the program works
    // headless: keys a test queued for the next run, typed once the program first looks for them,
    // so that the flushes of the commands and menus leading to the run do not drop them
    std::deque<KbdKeyInfo> meanwhileHeld;
    // terminal: when a look for a key typed meanwhile last found none
    std::chrono::steady_clock::time_point nothingTypedAt{};
    // headless bookkeeping
    int beeps = 0;
    int lastBeepFrequency = 0;
    int flushes = 0;
    uint64_t bytesWritten = 0;
    // A child program has the terminal (or is about to): the grid is not presented.
    bool withUser = false;
    std::string userScreen;  // headless: what was written on the user's screen
};
extern ConsoleState consoleState;

// Forgets everything: a closed console with an empty grid.
void ResetConsoleState();
// Makes the grid rows x cols, keeping what fits of the old contents.
void ResizeGrid(int rows, int cols);

inline Cell& GridCell(int row, int col) {
    return consoleState.cells[static_cast<size_t>(row) * consoleState.cols + col];
}

}  // namespace host
