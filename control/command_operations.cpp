// The six commands that start an operation on the marked files, and SELECT.
#include "control/command_handlers.h"
#include "control/command_table.h"
#include "menus/menu_bar.h"

namespace {

// Matches the item word against the button's menu, lets the user confirm the marks and runs the
// button's operation with the item index and the operands that follow the word. An operation that
// is not plugged in yet runs nothing, and then no selection mode is shown for it either.
int RunOperation(MenuRecord record, std::string_view argument, std::string_view kind) {
    if (argument.empty()) return 0;  // the menu is reached only through the menu bar
    const int index = static_cast<int>(record);
    const int item = MatchItemWord(argument, ButtonItemList(index));
    if (item < 0) return 0;
    if (!MenuBar()[index].action) return 0;
    if (Select(kind) != 0) return 0;
    RunMenuAction(index, item, argument);
    return 0;
}

constexpr std::string_view kCopyLike = "C";
constexpr std::string_view kOther = " ";

}  // namespace

int CopyCommand(std::string_view a) { return RunOperation(MenuRecord::Copy, a, kCopyLike); }
int EraseCommand(std::string_view a) { return RunOperation(MenuRecord::Erase, a, kOther); }
int MoveCommand(std::string_view a) { return RunOperation(MenuRecord::Move, a, kCopyLike); }
int AttributeCommand(std::string_view a) { return RunOperation(MenuRecord::Attribute, a, kOther); }
int RenameCommand(std::string_view a) { return RunOperation(MenuRecord::Rename, a, kOther); }
int SubcopyCommand(std::string_view a) { return RunOperation(MenuRecord::Subcopy, a, kCopyLike); }

int SelectCommand(std::string_view argument) {
    Select(argument);
    return 0;
}
