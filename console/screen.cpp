/*
 * Chooses colours and cursor shapes, derives the list geometry from the terminal size, and saves
 * the user's cursor and attribute. The results live in the shared screenState, which Attr, the
 * cursor functions and the clearing functions read. ScreenInit fills in the geometry and the
 * active sets; SaveCursor must come before SaveUserAttr, which reads the cell at the position
 * saved there.
 */
#include "console/screen.h"

#include <string>

#include "console/name_extra.h"
#include "platform/terminal/console.h"
#include "platform/terminal/exit_actions.h"

ScreenState screenState;

void ResetScreenState() {
    screenState = ScreenState{};
}

uint8_t Attr(Role role) {
    const uint8_t* set = screenState.activeColours ? screenState.activeColours
                                                   : Settings().colourColours;
    return set[static_cast<int>(role)];
}

static const CursorRecord& ActiveCursor() {
    return screenState.activeCursor ? *screenState.activeCursor : Settings().colourCursor;
}
uint16_t NormalCursorShape() { return static_cast<uint16_t>(ActiveCursor().normalShape & 0xFFFF); }
uint16_t InsertCursorShape() { return static_cast<uint16_t>(ActiveCursor().insertShape & 0xFFFF); }

void SetScreenGeometry(int rows, int cols) {
    screenState.screenRows = rows;
    screenState.screenCols = cols;
    // A screen of 50 rows by 132 columns gives listLast 41, cellCount 6600 and extraCols 52; with
    // 4 tenths nameExtra is 20.
    screenState.listLast = rows - 9;
    screenState.cellCount = rows * cols;
    screenState.extraCols = cols - 80;
    screenState.nameExtra = ComputeNameExtra(cols);
}

void ScreenInit() {
    host::VioMode mode;
    host::VioGetMode(mode);
    // A terminal reports no adapter or monitor type; the colour count alone decides the class.
    bool colour = (mode.colourBits % 2) == 0;
    SetScreenGeometry(mode.rows, mode.cols);

    SettingsBlock& s = Settings();
    char force = Option(Opt::FORCECOLOR);
    // FORCECOLOR Y turns colour on whatever the terminal reports, M turns it off, and other values
    // keep the detected class.
    bool useColour = colour || force == 'Y';
    if (force == 'M') useColour = false;
    screenState.monochrome = !useColour;
    screenState.activeColours = useColour ? s.colourColours : s.monoColours;
    screenState.activeCursor = useColour ? &s.colourCursor : &s.monoCursor;

    if (ScreenTooSmall(mode.rows, mode.cols)) {
        // Set before ExitProgram, since ClearUserScreen checks it.
        exitState.fatalExit = true;
        ExitProgram(1, "VELTA requires a minimum of an\n80 column by 24 row display.\n");
    }
    if (mode.graphics) {
        exitState.fatalExit = true;
        ExitProgram(1, "VELTA only runs in TEXT mode (not in GRAPHICS mode).\n");
    }
}

void SaveCursor() {
    host::CursorInfo info;
    host::VioGetCurType(info);
    screenState.savedStart = info.start;
    screenState.savedEnd = info.end;
    screenState.savedWidth = info.width;
    screenState.savedAttr = info.attr;
    host::VioGetCurPos(screenState.savedRow, screenState.savedCol);
    screenState.cursorSaved = true;
}

void SaveUserAttr() {
    auto cells = host::VioReadCellStr(screenState.savedRow, screenState.savedCol, 1);
    // When no cell comes back, userAttribute keeps its earlier value, 0x07 by default.
    if (!cells.empty()) screenState.userAttribute = cells[0].attr;
    SetBrightBackground();
}

void SetBrightBackground() { host::VioSetState_BrightBackground(); }

void ClearScreen() {
    host::VioScrollUp(0, 0, 0xFFFF, 0xFFFF, -1, host::Cell{U' ', Attr(Role::DEFAULT)});
}

void ClearUserScreen() {
    if (exitState.fatalExit) return;  // the error text must stay readable
    host::VioWrtNCell(host::Cell{U' ', screenState.userAttribute}, screenState.cellCount, 0, 0);
    host::VioPresent();
}

void SetCursor(int pos, uint16_t shape, int attr, int restoreFlag) {
    if (restoreFlag) {
        // Without a saved shape there is nothing to put back, and the cursor is left as it is.
        if (!screenState.cursorSaved) return;
        host::CursorInfo info;
        info.start = screenState.savedStart;
        info.end = screenState.savedEnd;
        info.width = screenState.savedWidth;
        info.attr = screenState.savedAttr;
        host::VioSetCurType(info);
        return;
    }
    host::CursorInfo info;
    info.start = shape >> 8;
    info.end = shape & 0xFF;
    info.width = 0;
    info.attr = attr;
    host::VioSetCurType(info);
    // Keeps the division below from meeting zero columns; at 80 columns position 163 is row 2,
    // column 3.
    int cols = screenState.screenCols > 0 ? screenState.screenCols : 80;
    host::VioSetCurPos(pos / cols, pos % cols);
}

void HideCursor() {
    host::CursorInfo info;
    info.start = 0;
    info.end = 1;
    info.width = 0;
    // Attribute -1 is what hides a Vio cursor; the saved shape is untouched, so RestoreCursorShape
    // can still bring it back.
    info.attr = -1;
    host::VioSetCurType(info);
}

void RestoreCursorShape() { SetCursor(0, 0, 0, 1); }
