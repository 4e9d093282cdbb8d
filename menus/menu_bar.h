#pragma once
// The menu bar: seven buttons in bar order, their layout on the top rows, the pull-down each opens
// and the operation each runs. The operations live elsewhere and register themselves here with
// SetMenuAction, so a button whose operation is not built yet simply does nothing.
#include <span>
#include <string_view>

#include "menus/menu_catalogue.h"

enum class MenuRecord : int { Copy, Erase, Move, Attribute, Rename, Subcopy, Quit };
constexpr int kMenuBarCount = 7;

// An operation run for a chosen pull-down line: the line's index in the button's item list and
// the argument text (empty from the menu, the rest of the command line from a command word).
using MenuAction = void (*)(int item, std::string_view argument);

struct MenuBarRecord {
    std::string_view name;
    int nameLength = 0;        // computed by LayoutMenuBar
    std::string_view help;
    int helpLength = 0;        // computed by LayoutMenuBar
    char hotLetter = 0;        // 0: LayoutMenuBar takes the first capital of the name
    int enabled = 0;           // 1 for the operation buttons, 0 for Quit
    MenuAction action = nullptr;
    int column = 0;            // computed by LayoutMenuBar
};

struct MenusState {
    MenuBarRecord bar[kMenuBarCount];
    int currentButton = 0;   // last highlighted, remembered by HighlightButton
    int previousButton = 0;  // highlighted before it
};
extern MenusState menusState;

// Back to the built-in bar (not laid out, no actions registered) and button 0 remembered.
void ResetMenusState();

// The seven records of the main bar.
std::span<MenuBarRecord> MenuBar();

// Computes the lengths, hot letters and columns: the buttons spread over 80 columns with equal
// gaps. Ends the program with status -1 ("Button Strings too long." or "No key_stroke cap
// letter." on the error stream) when the bar cannot be laid out.
void LayoutMenuBar(std::span<MenuBarRecord> records);

// The pull-down items of button index (empty for Quit, which opens no menu).
ItemList ButtonItemList(int index);

// Column of a button on the bar, as laid out; follow-up menus of the operations open beside it.
int MenuColumn(MenuRecord record);

// Index of the first enabled button whose hot letter is letter (any case), or -1.
int FindHotLetter(std::span<const MenuBarRecord> records, char letter);

// Plugs an operation into a button; null takes it out again.
void SetMenuAction(MenuRecord record, MenuAction action);
// Runs button index's action with (item, argument). Answers false, doing nothing, when the
// button has no operation (Quit, or one not registered yet).
bool RunMenuAction(int index, int item, std::string_view argument);
