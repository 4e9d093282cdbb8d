#pragma once
// The keyboard: blocking and polling reads, the reduced shift state, the main loop's key read and
// cursor-key translation, the keyboard status kept around the run, and the two beeps.
// Every wait for a key first sends the drawn screen to the terminal.
#include <cstdint>
#include <functional>

#include "console/keys.h"

struct KeyboardState {
    int shiftState = 0;        // 0, 3 Shift, 4 Ctrl, 8 Alt, 64 Caps Lock, 67 Caps Lock and Shift
    bool keyWaiting = true;    // cleared by Shifted when a character arrives
    bool statusSaved = false;  // SaveKbd succeeded: RestoreKbd has something to give back
    int resizeCount = 0;       // terminal resizes handled so far
};
extern KeyboardState keyboardState;

// What the other subsystems plug in; each may stay null.
struct ConsoleHooks {
    // After a terminal resize has refitted the geometry: redraw the whole screen (list view).
    void (*refitScreen)() = nullptr;
    // Redraw the footer's mark-mode field (called when Shift or Caps Lock changes).
    void (*drawMarkModeField)() = nullptr;
    // Back to the start of long names and paths (vertical moves do this).
    void (*resetSidewaysScroll)() = nullptr;
    // Before every wait for a key: work that must not stay pending while the user decides.
    void (*beforeWait)() = nullptr;
};
extern ConsoleHooks consoleHooks;

// Tests: shift state plain, keyWaiting set, nothing saved. The hooks are left as they are.
void ResetKeyboardState();

// The shift-state word reduced to the six values of shiftState.
int ReduceShiftState(uint16_t word);

// Waits for a key; shift reports are skipped. A terminal resize never comes back as a key: it
// refits the screen (HandleResize) and the wait goes on.
KeyCode GetKey();
// One waiting read. Updates shiftState; when the packet is a key, clears keyWaiting and stores it.
int Shifted(KeyCode& key);
// Updates shiftState from the modifiers held now (without taking a key) and shows their labels.
int ShiftCheck();
// Takes every key typed while a long run worked, without waiting: true when Esc was among them.
// The other keys are dropped, so that none is taken as the answer to a later question.
bool EscTypedMeanwhile();
void SetKbd();
void SaveKbd();
void RestoreKbd();
void FlushKbd();
// The terminal always belongs to the program: nothing to take or free.
int KbdFocus(int get);
// The main loop's read: while it waits, the function-key labels and the mark-mode field follow the
// modifiers. A terminal resize is handled inside and never returned.
KeyCode ReadCommandKey();
// Main loop form of the cursor keys (power-mark codes while the power-mark modifier is held).
KeyCode TranslateNavKey(KeyCode k);
// 1 when the power-mark modifier (POWERMARK) is held.
int PowerMarkHeld();
// The label pair that belongs to a shift state: 0 plain, 2 Shift, 4 Ctrl, 6 Alt.
int LabelPairFor(int state);
void ShowFKeyLabels(int state);
// errorFlag non-zero: the error tone; zero: the end-of-list tone, only with SCROLLBEEP "Y".
void Beep(int errorFlag);

// A terminal resize: waits while the terminal is below 80 x 24 (showing a notice), then refits the
// geometry, lets the list view redraw and the open dialogs draw themselves again.
void HandleResize();

// An open dialog registers how to draw itself again after a resize, for as long as it is open.
// Dialogs nest: the outer ones are drawn first.
class ScopedOverlay {
public:
    explicit ScopedOverlay(std::function<void()> redraw);
    ~ScopedOverlay();
    ScopedOverlay(const ScopedOverlay&) = delete;
    ScopedOverlay& operator=(const ScopedOverlay&) = delete;
private:
    std::function<void()> previous_;
};
