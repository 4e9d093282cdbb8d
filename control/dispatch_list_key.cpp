// The list keys: moving, paging, marking, locating and the Ctrl-key commands. One table row per key.
#include <array>
#include <initializer_list>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "control/command_table.h"
#include "control/control_state.h"
#include "control/dispatch_enter.h"
#include "control/locate.h"
#include "control/main_loop.h"
#include "control/mark_current.h"
#include "filelist/file_list.h"
#include "filelist/marks_safe.h"
#include "filelist/show_switches.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

using dispatch::Outcome;
using dispatch::Result;

constexpr Result kNotHandled{Outcome::NotHandled, 0};
// The key is used up but nothing is redrawn, unlike Moved(0), which redraws with the cursor left
// in place.
constexpr Result kDone{Outcome::Done, 0};
constexpr Result Moved(int32_t step) { return {Outcome::Redraw, step}; }

int32_t LastVisible() { return fileList.visibleCount() - 1; }
bool AtTop() { return windowState.current <= 0; }
// With an empty list LastVisible() is -1, so position 0 counts as both top and bottom and neither
// Up nor Down can leave it.
bool AtBottom() { return windowState.current >= LastVisible(); }

// Within this namespace this hides the global RunCommand. It calls the table's handler with no
// argument; coverTop sets menuRedraw, which DispatchListKey turns into the second argument of
// RedrawList.
Result RunCommand(Cmd c, bool coverTop) {
    CommandTable()[static_cast<int>(c)].handler("");
    if (coverTop) mainLoopState.menuRedraw = 1;
    return Moved(0);
}

Result AlphaScanToggle(int) {
    controlState.alphaScan = controlState.alphaScan ? 0 : 1;
    return Moved(0);
}
Result BrightBackground(int) {
    SetBrightBackground();
    return Moved(0);
}
Result Drotate(int) { return RunCommand(Cmd::DROTATE, true); }
Result SafeMarksBack(int) {
    GetSafeMarks();
    return Moved(0);
}
Result Profile(int) { return RunCommand(Cmd::PROFILE, true); }
Result Refresh(int) { return RunCommand(Cmd::REFRESH, true); }
Result Srotate(int) { return RunCommand(Cmd::SROTATE, true); }
Result Top(int) { return RunCommand(Cmd::TOP, false); }
Result Bottom(int) { return RunCommand(Cmd::BOTTOM, false); }
Result PageUp(int) {
    mainLoopState.coastFlag = 1;
    return RunCommand(Cmd::PAGEUP, false);
}
Result PageDown(int) {
    mainLoopState.coastFlag = 1;
    return RunCommand(Cmd::PAGEDOWN, false);
}

Result Up(int) {
    mainLoopState.coastFlag = 1;
    // At the end of the list the key beeps and answers kDone, so no step beyond the first line is
    // ever asked for.
    if (AtTop()) {
        Beep(0);
        return kDone;
    }
    return Moved(-1);
}
Result Down(int) {
    mainLoopState.coastFlag = 1;
    if (AtBottom()) {
        Beep(0);
        return kDone;
    }
    return Moved(1);
}

Result PowerUp(int) {
    // The mark goes on the line being left, so it must be set before the step is asked for. At the
    // top the step is 0, but the redraw still happens and shows the mark.
    MarkCurrent(listView.markMode);
    mainLoopState.coastFlag = 1;
    return Moved(AtTop() ? 0 : -1);
}
Result PowerDown(int) {
    MarkCurrent(listView.markMode);
    mainLoopState.coastFlag = 1;
    return Moved(AtBottom() ? 0 : 1);
}
// A page of marks: each line passed over gets the mode, and the cursor stops at the list's end.
Result PowerPage(int direction) {
    mainLoopState.coastFlag = 1;
    // At most ListLast() lines are marked in one press.
    for (int i = 0; i < ListLast(); ++i) {
        MarkCurrent(listView.markMode);
        // Tested between marking and stepping, so the end line is marked too and the cursor is not
        // sent past it.
        if (direction < 0 ? AtTop() : AtBottom()) break;
        StepMove(direction);
    }
    // StepMove has already moved the cursor, so a step other than 0 would move it once more.
    return Moved(0);
}
Result PowerPgUp(int) { return PowerPage(-1); }
Result PowerPgDn(int) { return PowerPage(1); }

Result Space(int) {
    MarkCurrent(kMarkToggle);
    return Moved(0);
}

Result Enter(int enterAllowed) {
    // The key counts as handled here, so the main loop does not go on to open a pull-down. The
    // count test also guards the order[] lookup below against an empty list.
    if (!enterAllowed || fileList.visibleCount() <= 0 || windowState.usedLast < 0) return kDone;
    switch (Option(Opt::ENTERSCROLL)) {
    case 'F': {
        // The cursor is a position in the sorted order; marks and IsFile need the entry index
        // stored there.
        const int e = static_cast<int>(fileList.order[windowState.current]);
        // An erased entry can no longer be opened, so the key is handed back to the caller.
        if (fileList.marks[e] == kMarkErased) return kNotHandled;
        if (IsFile(e))
            EnterOnFile();
        else
            EnterOnDirectory();
        mainLoopState.menuRedraw = 1;
        return Moved(0);
    }
    case 'Y':
        // Enter then acts as the Down key, with its beep on the last line.
        return Down(enterAllowed);
    default:
        return kNotHandled;  // the main loop opens the highlighted pull-down
    }
}

Result Locate(int) {
    LocatePrompt(windowState.current);
    mainLoopState.menuRedraw = 1;
    return Moved(0);
}

Result NextParent(int) {
    if (!showSwitches.showDirs) return kNotHandled;
    // Starting one past the cursor lets repeated presses go on from one ".." entry to the next.
    FindName("..", windowState.current + 1, 1);
    mainLoopState.menuRedraw = 1;
    return Moved(0);
}

// One row gives a handler up to three key codes, so variants of a key share one action.
struct ListKey {
    std::array<KeyCode, 3> codes;  // unused slots are 0, which no row matches
    Result (*act)(int enterAllowed);
};

// The search stops at the first row holding the code, so a code repeated in a later row would have
// no effect there.
constexpr ListKey kListKeys[] = {
    {{0x1E01}, AlphaScanToggle},         // Ctrl-A
    {{key::CtrlB}, BrightBackground},    // Ctrl-B
    {{0x2004}, Drotate},                 // Ctrl-D
    {{0x320D}, SafeMarksBack},           // Ctrl-M
    {{0x1910}, Profile},                 // Ctrl-P
    {{0x1312}, Refresh},                 // Ctrl-R
    {{0x1F13}, Srotate},                 // Ctrl-S
    {{0x4700, 0x47E0}, Top},             // Home
    {{0x4F00, 0x4FE0}, Bottom},          // End
    {{0x4900, 0x49E0}, PageUp},
    {{0x5100, 0x51E0}, PageDown},
    {{0x4800, 0x48E0}, Up},
    {{0x5000, 0x50E0}, Down},
    {{key::PowerUp}, PowerUp},
    {{key::PowerDown}, PowerDown},
    {{key::PowerPgUp}, PowerPgUp},
    {{key::PowerPgDn}, PowerPgDn},
    {{0x3920}, Space},
    {{0x1C0D, 0xE00D}, Enter},
    {{0x352F, 0xE02F, 0x082F}, Locate},  // "/"
    {{0x342E, 0x532E}, NextParent},      // "."
};

}  // namespace

// Answers 1 when the key was used up and 0 when the caller may still act on it.
int DispatchListKey(KeyCode key, int enterAllowed) {
    if (key == 0) return 0;
    for (const ListKey& row : kListKeys) {
        bool hit = false;
        // The zero test skips the filler in unused slots.
        for (KeyCode c : row.codes) hit = hit || (c != 0 && c == key);
        if (!hit) continue;
        // The action runs before menuRedraw is read below, so a flag it sets takes effect in this
        // same redraw.
        const Result r = row.act(enterAllowed);
        if (r.outcome == Outcome::NotHandled) return 0;
        // A key that only beeped, or did nothing, leaves the screen as it is.
        if (r.outcome == Outcome::Redraw) RedrawList(r.step, mainLoopState.menuRedraw ? 1 : 0);
        return 1;
    }
    return 0;
}
