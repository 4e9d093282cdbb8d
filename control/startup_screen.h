#pragma once
// The screen and keyboard steps of start-up.

// Registers the console's exit actions. On every way out they run in this order: the user's cursor
// shape back, the screen blanked in the user's colours (skipped after a fatal error, so that its
// message stays), the user's keyboard modes back, and the terminal given back. Call it first, before
// any other exit action is registered (actions registered later run earlier).
void RegisterScreenExitActions();

// Takes the terminal (unless a console is already open, as in tests), checks it (ScreenInit ends
// the program with status 1 below 80 x 24), allocates the view's per-line cache, saves the user's
// cursor, colours and keyboard modes, puts the keyboard in raw mode, hides the cursor and fits the
// name column. Answers 0.
int StartScreen();

// Clears the screen and, with LOGO "Y", shows the banner while the files load.
void ShowStartBanner();

// Set by the list view: allocates its per-line cache for a screen of that many rows.
extern void (*allocateTailCache)(int screenRows);
