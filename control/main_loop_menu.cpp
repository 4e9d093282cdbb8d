// The menu bar from the main loop: moving its highlight, opening pull-downs by letter or Enter and
// running the chosen item's operation.
#include <string>

#include "console/keyboard.h"
#include "control/command_table.h"
#include "control/control_state.h"
#include "control/locate.h"
#include "control/main_loop.h"
#include "menus/menu_catalogue.h"
#include "menus/pull_down.h"
#include "menus/top_area.h"
#include "platform/ascii.h"
#include "settings/settings_block.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

constexpr int kQuitButton = static_cast<int>(MenuRecord::Quit);

bool IsEnterKey(KeyCode k) { return k == 0x1C0D || k == 0xE00D; }
bool IsCtrlEnterKey(KeyCode k) { return k == 0x1C0A || k == 0xE00A; }

// A character the alphabetic scan can look for: printable, and not the 0xE0 of the grey keys.
bool ScanCharacter(KeyCode k) {
    const uint8_t c = KeyChar(k);
    return c > 0x20 && c != 0x7F && !(c == 0xE0 && KeyScan(k) != 0);
}

void DrawBar(std::span<const MenuBarRecord> bar) {
    DrawTopArea(bar);
    HighlightButton(bar, menusState.previousButton, menusState.currentButton, 1);
}

// Copy, Move and Subcopy confirm their marks as copy-like operations.
std::string_view SelectKind(int button) {
    switch (static_cast<MenuRecord>(button)) {
    case MenuRecord::Copy:
    case MenuRecord::Move:
    case MenuRecord::Subcopy:
        return "C";
    default:
        return " ";
    }
}

// The chosen line d of the button's pull-down: its operation after the selection mode. An item that
// quits the menu, a disabled button, or an operation not built yet runs nothing.
void RunChosenItem(std::span<MenuBarRecord> bar, int button, int d) {
    const ItemList items = ButtonItemList(button);
    if (d < 0 || d >= static_cast<int>(items.size())) return;
    if (items[d] == kItemQuitMenu || !bar[button].enabled || bar[button].action == nullptr) return;
    if (Select(SelectKind(button)) != 0) return;
    RunMenuAction(button, d, "");
}

// Opens the highlighted button's pull-down, and its neighbours' while the user walks sideways.
// Answers 1 when the highlighted button is Quit.
int OpenHighlighted(std::span<MenuBarRecord> bar) {
    if (menusState.currentButton == kQuitButton) return 1;
    for (;;) {
        const int button = menusState.currentButton;
        const int answer = OpenButtonPullDown(button);
        if (IsPullDownSideKey(answer)) {
            RestoreTopArea(0);
            RedrawList(0, 1);
            MoveMenuHighlight(static_cast<KeyCode>(answer), bar);
            continue;
        }
        DrawBar(bar);
        RedrawList(0, 1);
        if (answer != kPullDownQuit) {
            RunChosenItem(bar, button, answer);
            // The operation drew over the screen: everything shows the list as it is now.
            DrawBar(bar);
            RedrawList(0, 1);
        }
        return 0;
    }
}

}  // namespace

void MoveMenuHighlight(KeyCode key, std::span<const MenuBarRecord> bar) {
    const int last = static_cast<int>(bar.size()) - 1;
    if (last < 0) return;
    int current = menusState.currentButton;
    if (current < 0 || current > last) current = 0;
    int next = current;
    if (key == key::Tab || IsKey(key, key::Right))
        next = current == last ? 0 : current + 1;
    else if (key == key::ShiftTab || IsKey(key, key::Left))
        next = current == 0 ? last : current - 1;
    else
        return;
    HighlightButton(bar, current, next, 1);
}

int MenuChoice(KeyCode key, std::span<MenuBarRecord> bar) {
    if (IsEnterKey(key) || IsCtrlEnterKey(key)) {
        // With ENTERSCROLL "F" or "Y" plain Enter belongs to the list; Ctrl-Enter still opens.
        const char mode = Option(Opt::ENTERSCROLL);
        if (IsEnterKey(key) && (mode == 'F' || mode == 'Y')) return 0;
        return OpenHighlighted(bar);
    }
    if (controlState.alphaScan && ScanCharacter(key)) {
        const char letter[2] = {AsciiUpper(static_cast<char>(KeyChar(key))), '\0'};
        FindName(letter, windowState.current + 1, 1);
        mainLoopState.menuRedraw = 1;
        return 0;
    }
    const int button = FindHotLetter(bar, AsciiUpper(static_cast<char>(KeyChar(key))));
    if (button < 0 || KeyChar(key) == 0) {
        Beep(1);
        return 0;
    }
    HighlightButton(bar, menusState.currentButton, button, 1);
    return OpenHighlighted(bar);
}
