#pragma once
// The main loop: one key at a time, offered in a fixed order to the list keys, the loop's own keys,
// the function-key bindings, the Alt-letter macros and the menu bar's hot letters.
#include <span>
#include <string_view>

#include "console/keys.h"
#include "menus/menu_bar.h"

struct MainLoopState {
    // A key handed back by copy, move and erase; the loop's next read takes it (Esc becomes 0).
    KeyCode pendingKey = 0;
    // Set by paging, cursor and power-mark keys: with CNTLCOAST "Y" the next read first empties the
    // keyboard buffer, so that auto-repeat does not run on after the key is released.
    int coastFlag = 0;
    // The top of the screen was covered: redraw the menu bar and its highlight after this key.
    int menuRedraw = 0;
    // Footer, function-key labels, menu bar and list all drawn again after this key.
    int fullRefresh = 0;
};
extern MainLoopState mainLoopState;

// What later subsystems plug in; each may stay null, and then its call point does nothing.
struct MainLoopHooks {
    // Called once each key of the main loop is fully handled and drawn (tests watch the state here).
    void (*afterKey)() = nullptr;
};
extern MainLoopHooks mainLoopHooks;

// Tests: flags and hooks back to their start values.
void ResetMainLoopState();

// Runs until the user quits. loadStatus non-zero: the list is drawn before the first key.
void MainLoop(std::span<MenuBarRecord> bar, int loadStatus);

// The next key of the main loop (takePending 1: a handed-back key first) or of selection mode (0):
// a read after the coast flush (CNTLCOAST), translated for the list keys.
KeyCode ReadLoopKey(int takePending);

// The list keys. enterAllowed is 1 in the main loop, 0 in selection mode. Answers 1 when the key
// was handled (the list view is then up to date), 0 otherwise.
int DispatchListKey(KeyCode key, int enterAllowed);

// Tab / Right: the next button (after the last comes the first); Shift-Tab / Left: the previous.
// Other keys change nothing.
void MoveMenuHighlight(KeyCode key, std::span<const MenuBarRecord> bar);

// The menu choice for a key nobody else took: Enter opens the highlighted pull-down, a hot letter
// opens its button's (or, with the alpha scan on, searches names). Answers 1 when the user chose
// the Quit button, 0 otherwise.
int MenuChoice(KeyCode key, std::span<MenuBarRecord> bar);

// Alt-letter macros: 0 not an Alt-letter key, 1 handled (an empty slot beeps).
int RunAltMacro(KeyCode key);

// The power-mark mode one step back (0 -> 2 -> 1 -> 0) or forward (0 -> 1 -> 2 -> 0), footer redrawn.
void StepMarkMode(int forward);
