/*
 * Reads keys from the console service and keeps the held modifiers in keyboardState, in the
 * reduced form that the labels and power marking test. GetKey loops until a key comes, while
 * Shifted makes a single read, so that ReadCommandKey can redraw labels between reads; keyWaiting
 * tells it when a key has arrived. Resizes come through the same reads and are handled there.
 * SaveKbd has to succeed before RestoreKbd does anything.
 */
#include "console/keyboard.h"

#include "console/fkey_lines.h"
#include "console/screen.h"
#include "platform/terminal/console.h"
#include "platform/terminal/exit_actions.h"

KeyboardState keyboardState;
ConsoleHooks consoleHooks;

void ResetKeyboardState() { keyboardState = KeyboardState{}; }

// The mask drops every bit but Shift, Ctrl, Alt and Caps Lock. Caps Lock is ignored beside Ctrl or
// Alt (0x44 gives 4) but kept beside Shift (0x42 gives 67).
int ReduceShiftState(uint16_t word) {
    switch (word & 0x4F) {
        case 0x01: case 0x02: case 0x03: return 3;
        case 0x04: case 0x44: return 4;
        case 0x08: case 0x48: return 8;
        case 0x40: return 64;
        case 0x41: case 0x42: case 0x43: return 67;
        default: return 0;  // nothing held, or two of Shift/Ctrl/Alt together
    }
}

namespace {
bool IsResize(const host::KbdKeyInfo& k) { return k.code() == host::kKeyResized; }
bool CarriesKey(const host::KbdKeyInfo& k) {
    return !(k.fbStatus & host::kStatusShiftReport) && k.fbStatus >= 0x20;
}
}  // namespace

KeyCode GetKey() {
    if (consoleHooks.beforeWait) consoleHooks.beforeWait();
    for (;;) {
        // Inside the loop, so that what HandleResize has redrawn reaches the terminal before the
        // next wait.
        host::VioPresent();
        host::KbdKeyInfo k;
        int rc = host::KbdCharIn(k, host::kKbdWait);
        if (rc) FatalError("Error in GetKey (KbdCharIn) rc = %d\n", rc);
        keyboardState.shiftState = ReduceShiftState(k.fsState);
        if (IsResize(k)) {
            HandleResize();
            continue;
        }
        if (k.fbStatus == 0 || (k.fbStatus & host::kStatusShiftReport)) continue;
        return k.code();
    }
}

// Returns after one packet, whether or not it was a key. key is written only when one arrived, so
// the caller must give it a value first.
int Shifted(KeyCode& key) {
    if (consoleHooks.beforeWait) consoleHooks.beforeWait();
    host::VioPresent();
    host::KbdKeyInfo k;
    int rc = host::KbdCharIn(k, host::kKbdWait);
    if (rc) FatalError("Error in Shifted (KbdCharIn) rc = %d\n", rc);
    keyboardState.shiftState = ReduceShiftState(k.fsState);
    if (IsResize(k)) {
        HandleResize();
    } else if (CarriesKey(k)) {
        keyboardState.keyWaiting = false;
        key = k.code();
    }
    return keyboardState.shiftState;
}

int ShiftCheck() {
    // Reading the held modifiers directly: a read without waiting would swallow a typed-ahead key.
    keyboardState.shiftState = ReduceShiftState(host::KbdShiftState());
    ShowFKeyLabels(keyboardState.shiftState);
    return keyboardState.shiftState;
}

bool EscTypedMeanwhile() {
    bool esc = false;
    for (;;) {
        host::KbdKeyInfo k;
        // A failing read ends the loop just as an empty buffer does; FatalError is not called
        // here.
        if (host::KbdCharInMeanwhile(k) != 0 || k.fbStatus == 0) return esc;
        if (IsResize(k)) {
            HandleResize();
            continue;
        }
        if (CarriesKey(k) && k.code() == key::Esc) esc = true;
    }
}

void SetKbd() {
    int rc = host::KbdSetBinaryMode();
    if (rc) FatalError("Error in SetKbd (KbdSetStatus) rc = %d\n", rc);
    KbdFocus(1);
}

void SaveKbd() {
    int rc = host::KbdSaveStatus();
    if (rc) FatalError("Error in SaveKbd rc = %d\n", rc);
    keyboardState.statusSaved = true;
}

void RestoreKbd() {
    // Before SaveKbd there is nothing of the user's to give back (a refusal early in start-up).
    if (!keyboardState.statusSaved) return;
    int rc = host::KbdRestoreStatus();
    if (rc) FatalError("Error in RestoreKbd rc = %d\n", rc);
    KbdFocus(0);
}

void FlushKbd() { host::KbdFlushBuffer(); }

int KbdFocus(int) { return 0; }

KeyCode ReadCommandKey() {
    // 255 cannot come out of either mask (at most 0x43 and 0x4F), so the first packet draws both
    // the field and the labels.
    int lastFull = 255, lastShift = 255;
    int resizes = keyboardState.resizeCount;
    KeyCode key = 0;
    while (keyboardState.keyWaiting) {
        int s = Shifted(key);
        if (keyboardState.resizeCount != resizes) {
            // The screen was drawn anew: show labels and field again whatever the modifiers.
            resizes = keyboardState.resizeCount;
            lastFull = lastShift = 255;
        }
        // The field depends on Shift and Caps Lock alone, the labels on Ctrl and Alt too. Pressing
        // Ctrl from the plain state changes s from 0 to 4: the labels are redrawn, the field is
        // not.
        if ((s & 0x43) != lastShift) {
            if (consoleHooks.drawMarkModeField) consoleHooks.drawMarkModeField();
            lastShift = s & 0x43;
        }
        if ((s & 0x4F) != lastFull) {
            ShowFKeyLabels(s);
            lastFull = s & 0x4F;
        }
    }
    // Set again for the next call, whose loop would otherwise not run and would answer key 0.
    keyboardState.keyWaiting = true;
    return key;
}

// With POWERMARK 'C' either Shift or Caps Lock marks, but both together cancel out. With other
// settings Shift marks whatever Caps Lock is, and Caps Lock alone does not.
int PowerMarkHeld() {
    int s = keyboardState.shiftState & 0x43;
    bool caps = Option(Opt::POWERMARK) == 'C';
    switch (s) {
        case 3: return 1;
        case 64: return caps ? 1 : 0;
        case 67: return caps ? 0 : 1;
        default: return 0;
    }
}

namespace {
void ResetSideways() {
    if (consoleHooks.resetSidewaysScroll) consoleHooks.resetSidewaysScroll();
}
}  // namespace

KeyCode TranslateNavKey(KeyCode k) {
    // Only the scan code counts: keypad, grey block and Num Lock digits of a key are one key.
    KeyCode b = k & 0xFF00;
    // Only six keys have power codes. Home, End and the rest go on to the plain switch even with
    // the modifier held.
    if (PowerMarkHeld()) {
        switch (b) {
            case key::Up: ResetSideways(); return key::PowerUp;
            case key::Down: ResetSideways(); return key::PowerDown;
            case key::Left: return key::PowerLeft;
            case key::Right: return key::PowerRight;
            case key::PgUp: return key::PowerPgUp;
            case key::PgDn: return key::PowerPgDn;
            default: break;
        }
    }
    switch (b) {
        case key::Up:
        case key::Down:
            ResetSideways();
            return b;
        case key::Left:
        case key::Right:
            return b;
        case key::Home:
        case key::PgUp:
        case key::End:
        case key::PgDn:
        case key::CtrlPgDn:
        case key::CtrlPgUp:
            ResetSideways();
            return b;
        // Other keys keep their low byte, since it holds the typed character.
        default:
            return k;
    }
}

int LabelPairFor(int state) {
    if (state & 0x03) return 2;
    if (state & 0x04) return 4;
    if (state & 0x08) return 6;
    return 0;  // Caps Lock alone counts as plain
}

void ShowFKeyLabels(int state) { DrawFKeyLines(LabelPairFor(state)); }

void Beep(int errorFlag) {
    if (errorFlag)
        host::DosBeep(150, 100);
    else if (Option(Opt::SCROLLBEEP) == 'Y')
        host::DosBeep(200, 100);
}
