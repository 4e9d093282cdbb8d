#pragma once
// Every pull-down item of the program: one catalogue of names and help lines by item number, and
// the item lists that choose from it. Lists are data so that the command words, the help text and
// the tests can walk them.
#include <span>
#include <string_view>

struct MenuItem {
    std::string_view name;
    std::string_view help;
};

constexpr int kMenuItemCount = 81;
extern const MenuItem MenuItemCatalogue[kMenuItemCount];

// Catalogue numbers with a meaning of their own to callers.
constexpr int kItemQuitMenu = 35;       // "Quit menu.": runs nothing
constexpr int kItemQuitOperation = 47;  // "Quit menu, don't continue operation"
constexpr int kItemQuitToProgram = 56;  // "Quit operation, return to VELTA"

// A pull-down's items: catalogue numbers in menu order; the last is always a quit item.
using ItemList = std::span<const int>;

// Name and help of a catalogue item; an empty text for a number outside the catalogue.
std::string_view MenuItemName(int item);
std::string_view MenuItemHelp(int item);
// Name and help of the index-th line of a list (index from 0); empty outside the list.
std::string_view ListItemName(ItemList list, int index);
std::string_view ListItemHelp(ItemList list, int index);

namespace menu_lists {
// The six operation buttons, in bar order.
inline constexpr int kCopy[] = {7, 8, 11, 28, 61, 68, 73, 74, 35};
inline constexpr int kErase[] = {7, 27, 35};
inline constexpr int kMove[] = {42, 43, 35};
inline constexpr int kAttribute[] = {0, 1, 2, 3, 59, 4, 35};
inline constexpr int kRename[] = {39, 40, 41, 35};
inline constexpr int kSubcopy[] = {7, 8, 9, 10, 28, 61, 35};
// Follow-up questions of the operations.
inline constexpr int kAttributeSetClear[] = {5, 6, 35};
inline constexpr int kEraseConfirm[] = {37, 38, 35};
inline constexpr int kEraseReadOnly[] = {45, 46, 47};
inline constexpr int kMoveReadOnly[] = {45, 50, 47};
inline constexpr int kMoveTargetExists[] = {53, 54, 47};
inline constexpr int kTargetReadOnly[] = {51, 52, 47};
inline constexpr int kTargetFull[] = {57, 60, 47};
inline constexpr int kCritErrorFormat[] = {60, 55, 58, 56};
inline constexpr int kCritError[] = {60, 55, 56};
// Command menus.
inline constexpr int kSortKeys[] = {65, 12, 13, 14, 15, 16, 17, 29, 71, 72, 66, 64, 70, 35};
inline constexpr int kSortDirection[] = {18, 19, 35};
inline constexpr int kShowHideKinds[] = {75, 76, 77, 78, 35};
inline constexpr int kShowHideAction[] = {79, 80, 35};
inline constexpr int kMark[] = {20, 21, 22, 30, 31, 32, 33, 48, 49, 35};
inline constexpr int kLists[] = {23, 24, 25, 26, 34, 36, 44, 62, 63, 67, 69, 35};
}  // namespace menu_lists

// Every list above by a short name, for walking them all.
struct NamedItemList {
    std::string_view name;
    ItemList items;
};
std::span<const NamedItemList> AllItemLists();
