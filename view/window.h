#pragma once
// The list window: which display positions are shown, which one is current, and the moves that keep
// them consistent. Positions index the FileList's display order; only the first visibleCount count.
//
// Invariants after every operation here: 0 <= windowTop <= current <= windowBottom <= visibleCount-1,
// and windowBottom - windowTop == usedLast whenever at least usedLast + 1 entries are visible.
// Code that changes the number of visible entries calls FitUsedLast and then GoTop (or another
// positioning operation) before drawing.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"

struct WindowState {
    int32_t current = 0;       // position of the current entry
    int32_t windowTop = 0;     // position on window line 0
    int32_t windowBottom = 0;  // position on the last used window line
    int32_t usedLast = -1;     // last used window line: min(listLast, visibleCount - 1); -1 = none
    int32_t cursorLine = 0;    // window line of `current`, valid after a full redraw
    int32_t nameOffset = 0;    // sideways scroll of the current line's name (cells)
    int32_t pathOffset = 0;    // sideways scroll of the current line's path (cells)
    int32_t topBeforeStep = 0;      // windowTop before the last StepMove (for OneLineUpdate)
    int32_t currentBeforeStep = 0;  // current before the last StepMove

    // Work counters for tests and benchmarks: they show that a move costs what the window holds,
    // never what the list holds.
    uint64_t stepMoves = 0;
};
extern WindowState windowState;

// Everything back to an empty window (tests, and before the first list is loaded).
void ResetWindowState();
// True when the invariants hold; otherwise false with a one-line reason.
bool CheckWindowInvariants(std::string* reason = nullptr);

// usedLast = min(listLast, visibleCount - 1).
void FitUsedLast();

// Centring values: half = usedLast / 2 with CENTERSCROLL "Y", else 0; lower = half + 1 when usedLast is
// odd and half is not 0, else half.
int32_t CentreHalf();
int32_t CentreLower(int32_t half);
bool CentreScrollOn();

// ---- moves (no drawing) ------------------------------------------------------------------------
// current by n (normally +1 or -1), the window by at most one line. A longer jump that would leave
// `current` outside the window brings the window to it.
void StepMove(int32_t n);
// Brings the window to `current` (centring it) when current is outside the window.
void EnsureCurrentVisible();
// current by n, then the window as far as needed to bring current near the middle.
void CentreMove(int32_t n);
// current by n one step at a time, then the cursor placed as a page key expects; refreshes the tail
// cache for the new window.
void PageMove(int32_t n);

// The commands TOP, BOTTOM, PAGEUP and PAGEDOWN (the window variables only; the caller redraws).
void GoTop();
void GoBottom();
void PageUpCommand();    // scroll-end beep at position 0, then a page up
void PageDownCommand();  // scroll-end beep at the last position, then a page down

// Places the window so that it ends at position p, then pages forward.
void ShowFrom(int32_t p);
// Makes the entry whose directory text plus name equals fullPath (ignoring case) current; failing
// that the "<fullPath>\.." entry; failing that the last visible position. Answers the new current.
int32_t GoToPath(std::string_view fullPath);

// ---- keys --------------------------------------------------------------------------------------
// Ctrl-PgDn / Ctrl-PgUp: current to the last / first line of the window and redraw; answers 0.
// With CENTERSCROLL "Y", or for any other key, answers the key unchanged.
KeyCode WindowEdgeKey(KeyCode key);
// Ctrl-Left/Right scroll the current line's path, Ctrl-Up/Down its name, by half the field. Answers
// 0 when the key is one of those four (whether or not anything moved), the key itself otherwise.
KeyCode ScrollCurrentLine(KeyCode key);
// nameOffset and pathOffset back to 0 (every vertical move).
void ResetSidewaysScroll();

// ---- geometry ----------------------------------------------------------------------------------
// After a child program, a shell or a terminal resize: screen state read again, the window fitted to
// the new size, the top area and the whole list view redrawn.
void RefitWindow();
// Installs RefitWindow as the console's "terminal resized" hook and the list's redraw hooks.
void InstallViewHooks();

// Redraw after a one-position move that StepMove already made (+1 or -1): rewrites only the lines
// whose colours change, scrolling the window region when the window moved, then the footer's Line,
// Size and M. Falls back to a redraw of the window when the screen is not what the move expects.
void OneLineUpdate(int32_t d);
