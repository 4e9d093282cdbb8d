/*
 * Paints the bar, its help row and the surrounding style on rows 0 to 3. DrawTopArea lays down
 * backgrounds first and buttons over them, all unselected; HighlightButton then marks one, shows
 * its help and records the choice in menusState. RedrawMenuBar chains the two from that record.
 * Columns and lengths come from the records, so LayoutMenuBar must have run.
 */
#include "menus/top_area.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/screen.h"

namespace {
constexpr int kWidth = 80;        // the top area's own width; wider screens are blanked beyond it
constexpr int kInner = 78;        // columns 1 to 78, inside the frame of style B
constexpr int kHelpRow = 2;

int Cols() { return screenState.screenCols; }

void FillRow(int row, int col, int n, Role role) { FillCells(' ', n, Attr(role), Pos(row, col)); }

// On screens wider than 80 columns the rows of the top area run on beyond column 79.
void BlankBeyondBar(char style) {
    // A 132-column screen has 52 extra cells per row; at 80 or fewer there is nothing to blank.
    const int extra = Cols() - kWidth;
    if (extra <= 0) return;
    const Role edge = style == 'C' ? Role::MENUBARS : Role::WINDA;
    FillRow(0, kWidth, extra, edge);
    FillRow(1, kWidth, extra, Role::BUTTONCURRENT);
    FillRow(2, kWidth, extra, Role::MENUBARS);
    FillRow(3, kWidth, extra, edge);
}
}  // namespace

char TopAreaStyle() {
    const char s = Option(Opt::WINDOW);
    return s == 'A' || s == 'C' ? s : 'B';
}

void DrawButton(std::span<const MenuBarRecord> bar, int index, uint8_t attr) {
    // An index outside the bar draws nothing, so HighlightButton can pass its indexes on
    // unchecked.
    if (index < 0 || index >= static_cast<int>(bar.size())) return;
    const MenuBarRecord& r = bar[index];
    const int pos = Pos(1, r.column);
    FillCells(' ', 1, attr, pos);
    WriteText(r.name, r.nameLength, attr, pos + 1, 0);
    FillCells(' ', 1, attr, pos + 1 + r.nameLength);
}

void DrawTopArea(std::span<const MenuBarRecord> bar) {
    const char style = TopAreaStyle();
    FillRow(1, 1, kInner, Role::DEFAULT);
    FillRow(2, 1, kInner, Role::DEFAULT);
    if (style == 'A' || style == 'C') {
        for (int row = 0; row < 4; ++row) FillRow(row, 0, kWidth, Role::DEFAULT);
    } else {
        FillRow(1, 1, kInner, Role::WINDA);
    }
    for (int i = 0; i < static_cast<int>(bar.size()); ++i) DrawButton(bar, i, Attr(Role::BUTTONCURRENT));
    if (style == 'C') {
        FillRow(0, 0, kWidth, Role::MENUBARS);
        FillRow(2, 0, kWidth, Role::MENUBARS);
    } else if (style == 'B') {
        DrawBox(0, 0, 3, kWidth - 1, Attr(Role::WINDA));
    }
    BlankBeyondBar(style);
    ShowFKeyLabels(keyboardState.shiftState);
    // The hook is optional and is skipped while unset.
    if (consoleHooks.drawMarkModeField) consoleHooks.drawMarkModeField();
}

void HighlightButton(std::span<const MenuBarRecord> bar, int previous, int next, int showHelp) {
    // The old button is drawn first, so when previous equals next the button ends up active.
    DrawButton(bar, previous, Attr(Role::BUTTONCURRENT));
    DrawButton(bar, next, Attr(Role::BUTTONACTIVE));
    menusState.previousButton = previous;
    menusState.currentButton = next;
    const bool valid = next >= 0 && next < static_cast<int>(bar.size());
    int offset = 0;
    if (TopAreaStyle() == 'C') {
        FillRow(0, 0, kWidth, Role::MENUBARS);
        FillRow(3, 0, kWidth, Role::MENUBARS);
        // Style C centres the help: a length of 29 gives (77 - 29) / 2 = 24, so the text starts at
        // column 26. Other styles keep offset 0.
        if (valid) offset = std::max(0, (77 - bar[next].helpLength) / 2);
    }
    FillRow(kHelpRow, 1, kInner, Role::MENUBARS);
    if (showHelp && valid) {
        // Column 79 is the frame's: the help stops before it.
        const int n = std::min(bar[next].helpLength, 77 - offset);
        WriteText(bar[next].help, n, Attr(Role::MENUBARS), Pos(kHelpRow, 2 + offset), 0);
    }
}

void RestoreTopArea(int flag) {
    switch (TopAreaStyle()) {
    case 'A':
        FillRow(3, 0, kWidth, Role::DEFAULT);
        break;
    case 'C':
        FillRow(3, 0, kWidth, Role::MENUBARS);
        break;
    default:
        // This wipes the buttons too, so the bar must be drawn again afterwards. Styles A and C
        // ignore flag.
        if (flag) FillRow(1, 1, kInner, Role::DEFAULT);
        DrawBox(0, 0, 3, kWidth - 1, Attr(Role::WINDA));
        break;
    }
}

void RedrawMenuBar() {
    DrawTopArea(MenuBar());
    // Must follow DrawTopArea, which paints every button unselected. Passing the remembered
    // indexes back leaves them unchanged.
    HighlightButton(MenuBar(), menusState.previousButton, menusState.currentButton, 1);
}
