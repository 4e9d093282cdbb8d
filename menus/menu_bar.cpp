/*
 * Holds the one shared menusState and answers questions about it. Start-up and ResetMenusState
 * both copy the built-in table, which has zero lengths, hot letters and columns, so LayoutMenuBar
 * must follow before columns or hot letters mean anything. Operations register through
 * SetMenuAction, and RunMenuAction later calls the stored pointer.
 */
#include "menus/menu_bar.h"

#include "platform/ascii.h"

namespace {
constexpr MenuBarRecord kBuiltInBar[kMenuBarCount] = {
    {"Copy", 0, "Copy marked files to a specified drive and/or path.", 0, 0, 1, nullptr, 0},
    {"Erase", 0, "Erase marked files from disk.", 0, 0, 1, nullptr, 0},
    {"Move", 0, "Move marked files to a specified drive and/or path.", 0, 0, 1, nullptr, 0},
    {"Attribute", 0, "Set attributes of marked files.", 0, 0, 1, nullptr, 0},
    {"Rename", 0, "Rename marked files.", 0, 0, 1, nullptr, 0},
    {"Subcopy", 0, "Copy marked files, preserving their path (Subdirectories).", 0, 0, 1, nullptr, 0},
    {"Quit", 0, "Exit VELTA version 1.13", 0, 0, 0, nullptr, 0},
};

using namespace menu_lists;
// Indexed like kBuiltInBar and MenuRecord, so all three must keep the same order.
constexpr ItemList kButtonLists[kMenuBarCount] = {
    kCopy, kErase, kMove, kAttribute, kRename, kSubcopy, {},
};

constexpr MenusState BuiltInState() {
    MenusState s{};
    for (int i = 0; i < kMenuBarCount; ++i) s.bar[i] = kBuiltInBar[i];
    return s;
}
}  // namespace

// Constant-initialized, so the bar is there before any other start-up code runs.
constinit MenusState menusState = BuiltInState();

void ResetMenusState() { menusState = BuiltInState(); }

std::span<MenuBarRecord> MenuBar() { return menusState.bar; }

ItemList ButtonItemList(int index) {
    if (index < 0 || index >= kMenuBarCount) return {};
    return kButtonLists[index];
}

int MenuColumn(MenuRecord record) { return menusState.bar[static_cast<int>(record)].column; }

// Records not laid out have hot letter 0 and cannot match. Quit is not enabled, so 'q' answers -1
// even after layout.
int FindHotLetter(std::span<const MenuBarRecord> records, char letter) {
    letter = AsciiUpper(letter);
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].enabled && records[i].hotLetter != 0 && records[i].hotLetter == letter) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SetMenuAction(MenuRecord record, MenuAction action) {
    menusState.bar[static_cast<int>(record)].action = action;
}

// True means only that the action was called; its outcome is not reported here.
bool RunMenuAction(int index, int item, std::string_view argument) {
    if (index < 0 || index >= kMenuBarCount) return false;
    MenuAction action = menusState.bar[index].action;
    if (action == nullptr) return false;
    action(item, argument);
    return true;
}
