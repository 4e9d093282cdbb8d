#pragma once
// The list view: column header on row 4, the list window from row 5, the footer of counters below it.
// Everything shown is recomputed from the FileList, the window (view/window.h) and the display
// switches below; the only thing kept is the tail of each window line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "view/entry_format.h"

struct ListViewState {
    // Display switches.
    int showSize = 1;   // non-zero: sizes; zero: allocated sizes (SROTATE flips it)
    int dateShown = 0;  // 0 last write, 1 creation, 2 last access (DROTATE steps it)
    int markMode = 0;   // power-mark mode: 0 Toggle, 1 Mark, 2 Unmark

    // Tail cache: slot w holds the tail of the entry on window line w. At least listLast + 1 slots.
    std::unique_ptr<char[][kTailWidth + 1]> tailCache;
    int cacheSlots = 0;
    int32_t cacheTop = -1;  // windowTop the slots were filled for; -1 = nothing valid

    // Redraws the top area (menu bar) after a refit; set by the main loop.
    void (*redrawTopArea)() = nullptr;

    // Work counters for tests and benchmarks.
    uint64_t linesDrawn = 0;
    uint64_t tailsFormatted = 0;
};
extern ListViewState listView;

// Tests: switches, cache, hooks and counters back to their start values (the window too).
void ResetViewState();

// The tail format in force: display switches and country conventions.
TailStyle CurrentTailStyle();

// ---- the whole view ----------------------------------------------------------------------------
// Moves the current position by step (a one-line step goes to the one-line update), refreshes the
// tail cache and redraws the list window; full also redraws the header labels and the whole footer.
// RedrawList(0, 0) is the usual refresh after a change of the list, the marks or the switches.
void RedrawList(int32_t step, int full);

// The window lines alone (current line highlighted, unused lines blank); sets cursorLine.
void DrawWindowLines();

// ---- lines -------------------------------------------------------------------------------------
// One list line w (row w + 5) for entry e, in the normal colours / as the highlight bar. The tail comes
// from cache slot w.
void DrawListLine(int w, int e);
void DrawCurrentLine(int w, int e);
// The name as the name field shows it: a short-form (8.3) name laid out as base padded to 8, "." and
// extension, padded to 13 cells; any other name as stored.
std::string NameFieldText(std::string_view name);
bool IsShortFormName(std::string_view name);

// ---- tail cache --------------------------------------------------------------------------------
// Refreshes the cache for window top t after a move by step: a one-line move of the window shifts
// the slots and formats one tail; any other step formats every window line.
void FillTailCache(int32_t t, int32_t step);
// Makes room for rows slots (never fewer than the current list window needs) and forgets the slots.
void ResizeTailCache(int rows);
void InvalidateTailCache();

// ---- footer ------------------------------------------------------------------------------------
// The whole footer: template, mark mode, Files, drive and Space, then Line, Size and M.
void DrawFooter();
// Line, Size and M: what a move or a mark changes.
void DrawFooterCounts();
// "*Toggle", "*Mark" or "*Unmark"; in role POWER while the power mark is held. Nothing while the list
// is empty.
void DrawMarkModeField();
// Current drive letter and its free space.
void DrawDriveSpace();
