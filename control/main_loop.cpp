// The main loop and its own keys: the menu bar highlight, quitting, the power-mark mode and the
// sideways scroll of the current line.
#include "control/main_loop.h"

#include <cstdio>
#include <string>

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "control/command_table.h"
#include "control/control_state.h"
#include "menus/top_area.h"
#include "settings/settings_block.h"
#include "view/list_view.h"
#include "view/window.h"

MainLoopState mainLoopState;
MainLoopHooks mainLoopHooks;

void ResetMainLoopState() {
    mainLoopState = MainLoopState{};
    mainLoopHooks = MainLoopHooks{};
}

namespace {

enum class LoopKey { NotMine, Done, Quit };

void DrawBar(std::span<const MenuBarRecord> bar) {
    DrawTopArea(bar);
    HighlightButton(bar, menusState.previousButton, menusState.currentButton, 1);
}

// ESCTOQUIT: "Y" quits at once, "P" asks first, anything else leaves Esc without meaning here.
LoopKey EscapeKey() {
    switch (Option(Opt::ESCTOQUIT)) {
    case 'Y':
        return LoopKey::Quit;
    case 'P': {
        std::string answer;
        const int got = Prompt(answer, "Exit VELTA Y/N?", kPromptYesNo, true);
        std::snprintf(controlState.commandBuffer, kCommandBufferSize, "%s", answer.c_str());
        if (got == 0) return LoopKey::Done;
        if (answer == "Y") return LoopKey::Quit;
        mainLoopState.menuRedraw = 1;
        return LoopKey::Done;
    }
    default:
        return LoopKey::Done;
    }
}

LoopKey OwnKey(KeyCode key, std::span<const MenuBarRecord> bar) {
    switch (key) {
    case 0:
        return LoopKey::Done;
    case key::Esc:
        return EscapeKey();
    case key::Tab:
    case key::Right:
    case 0x4DE0:
    case key::ShiftTab:
    case key::Left:
    case 0x4BE0:
        MoveMenuHighlight(key, bar);
        return LoopKey::Done;
    case 0x1051:  // Q
    case 0x1071:  // q
        return LoopKey::Quit;
    case key::PowerLeft:
        StepMarkMode(0);
        return LoopKey::Done;
    case key::PowerRight:
        StepMarkMode(1);
        return LoopKey::Done;
    case 0x7300: case 0x73E0: case 0x7400: case 0x74E0:  // Ctrl-Left, Ctrl-Right: the path
    case 0x8D00: case 0x8DE0: case 0x9100: case 0x91E0:  // Ctrl-Up, Ctrl-Down: the name
        ScrollCurrentLine(key);
        return LoopKey::Done;
    case 0x7600: case 0x76E0: case 0x8400: case 0x84E0:
        // With CENTERSCROLL "Y" the window has no fixed edge to go to: the key does nothing.
        WindowEdgeKey(key);
        return LoopKey::Done;
    default:
        return LoopKey::NotMine;
    }
}

// What the key's action left to draw: the bar it covered, or everything after a command ran.
void AfterKey(std::span<const MenuBarRecord> bar) {
    if (mainLoopState.menuRedraw) {
        DrawBar(bar);
        mainLoopState.menuRedraw = 0;
    }
    if (mainLoopState.fullRefresh) {
        mainLoopState.fullRefresh = 0;
        FlushKbd();
        ShiftCheck();
        DrawBar(bar);
        RedrawList(0, 1);
    }
    if (mainLoopHooks.afterKey) mainLoopHooks.afterKey();
}

}  // namespace

void StepMarkMode(int forward) {
    int& m = listView.markMode;
    if (m < 0 || m > 2) m = 0;
    m = forward ? (m + 1) % 3 : (m + 2) % 3;
    DrawMarkModeField();
}

KeyCode ReadLoopKey(int takePending) {
    if (takePending && mainLoopState.pendingKey != 0) {
        const KeyCode k = mainLoopState.pendingKey;
        mainLoopState.pendingKey = 0;
        return k == key::Esc ? 0 : k;
    }
    if (mainLoopState.coastFlag && OptionIs(Opt::CNTLCOAST, 'Y')) {
        FlushKbd();
        mainLoopState.coastFlag = 0;
    }
    return TranslateNavKey(ReadCommandKey());
}

void MainLoop(std::span<MenuBarRecord> bar, int loadStatus) {
    // After a terminal resize the view redraws itself; the bar on top is ours.
    listView.redrawTopArea = RedrawMenuBar;
    ClearScreen();
    DrawTopArea(bar);
    if (loadStatus) RedrawList(0, 1);
    HighlightButton(bar, 0, 0, 1);
    for (;;) {
        const KeyCode key = ReadLoopKey(1);
        if (!DispatchListKey(key, 1)) {
            const LoopKey own = OwnKey(key, bar);
            if (own == LoopKey::Quit) return;
            if (own == LoopKey::NotMine) {
                const int ran = RunFunctionKey(key);
                if (ran < 0) return;
                if (ran > 0) {
                    mainLoopState.fullRefresh = 1;
                } else if (RunAltMacro(key)) {
                    mainLoopState.fullRefresh = 1;
                } else if (MenuChoice(key, bar)) {
                    return;
                }
            }
        }
        AfterKey(bar);
    }
}
