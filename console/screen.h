#pragma once
// The text screen: its geometry, the active colour set and cursor record, the user's state saved at
// start, and the drawing primitives. Every position is linear: row * screenCols + column.
// Texts are UTF-8; characters the program names by code page 437 go through host::Cp437ToUnicode.
#include <cstdint>
#include <string_view>

#include "settings/settings_block.h"

namespace host { struct CursorInfo; }

// The smallest screen the program runs on: the default size of a terminal. The list window takes
// the rows a larger screen gives (and gives one back at 24 rows); nothing else moves.
constexpr int kMinScreenRows = 24;
constexpr int kMinScreenCols = 80;
// Whether a screen of this size is too small to run on.
inline bool ScreenTooSmall(int rows, int cols) { return rows < kMinScreenRows || cols < kMinScreenCols; }

struct ScreenState {
    int screenRows = 25;
    int screenCols = 80;
    int listLast = 16;    // screenRows - 9: the list window's last line
    int cellCount = 2000;
    int extraCols = 0;    // screenCols - 80
    int nameExtra = 0;    // the part of extraCols given to the name column
    bool monochrome = false;
    const uint8_t* activeColours = nullptr;      // a colour set of Settings(), chosen by ScreenInit
    const CursorRecord* activeCursor = nullptr;  // the cursor record that goes with it
    // The user's state, taken at start.
    int savedStart = 6, savedEnd = 7, savedWidth = 0, savedAttr = 0;
    int savedRow = 0, savedCol = 0;
    bool cursorSaved = false;
    uint8_t userAttribute = 0x07;
};
extern ScreenState screenState;

// Tests: back to an 80 x 25 colour screen with nothing saved.
void ResetScreenState();

// The attribute of a role in the active colour set (the colour set before ScreenInit).
uint8_t Attr(Role role);
// The normal and insert cursor shapes of the active record (first line high byte, last line low).
uint16_t NormalCursorShape();
uint16_t InsertCursorShape();
inline int Pos(int row, int col) { return row * screenState.screenCols + col; }

// Reads the display's size and class, chooses the colour set and cursor record (FORCECOLOR). Ends
// the program with status 1 on a screen below 80 x 24 or in a graphics mode.
void ScreenInit();
// Sets screenRows/screenCols and everything derived from them (nameExtra from NAMEPERCENT).
void SetScreenGeometry(int rows, int cols);

void SaveCursor();
void SaveUserAttr();
void SetBrightBackground();
void ClearScreen();
void ClearUserScreen();

// Writes text cut to n cells from pos on; caseFlag non-zero applies UPPERDISP to the written copy.
void WriteText(std::string_view text, int n, uint8_t attr, int pos, int caseFlag);
// Writes text in exactly width cells: cut when longer, blank-padded when shorter; UPPERDISP applied.
void WritePadded(std::string_view text, int width, uint8_t attr, int pos);
// n copies of a code-page-437 character.
void FillCells(uint8_t ch, int n, uint8_t attr, int pos);
// A frame on the border cells of the rectangle; the inside is left alone.
void DrawBox(int top, int left, int bottom, int right, uint8_t attr);
// Moves the list window one line up (direction 1) or down; the freed line is blank in DEFAULT.
void ScrollList(int direction);

// restoreFlag non-zero: the user's saved shape back, nothing else. Otherwise the shape (first line
// in the high byte, last line in the low byte) with the attribute, and the cursor moved to pos.
void SetCursor(int pos, uint16_t shape, int attr, int restoreFlag);
void HideCursor();
void RestoreCursorShape();

// UPPERDISP on a copy: Y upper case, L lower case, else unchanged. Only ASCII letters change, so a
// UTF-8 name keeps its bytes intact.
void ApplyUpperDisp(std::string& text);
