#pragma once
// The top four rows: the menu bar in one of the three styles of the option WINDOW (A plain, B
// framed, C bars) and its help row. Whatever covers them (a pull-down, a box, a message) leaves the
// repair to these functions.
#include <cstdint>
#include <span>

#include "menus/menu_bar.h"

// The style in force: 'A', 'B' or 'C'. Any other WINDOW value counts as the default 'B'.
char TopAreaStyle();

// Rows 0 to 3 in the current style with every button in BUTTONCURRENT, then the function-key
// labels of the current shift state and the footer's mark-mode field.
void DrawTopArea(std::span<const MenuBarRecord> bar);
// One button on row 1: a blank, the name, a blank, from the button's column.
void DrawButton(std::span<const MenuBarRecord> bar, int index, uint8_t attr);
// previous back to BUTTONCURRENT, next in BUTTONACTIVE, the help row cleared and, with showHelp,
// next's help on it. Remembers both indexes in menusState.
void HighlightButton(std::span<const MenuBarRecord> bar, int previous, int next, int showHelp);
// Repairs the lower rows of the top area after a pull-down or box covered them; flag non-zero in
// style B also clears the button row.
void RestoreTopArea(int flag);
// The main bar drawn again with the remembered highlight and its help.
void RedrawMenuBar();
