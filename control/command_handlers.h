#pragma once
// The handlers of the command words: each reads its argument words or asks through its menus, then
// calls the subsystem that does the work.
#include <string_view>

int InfoCommand(std::string_view argument);
int TopCommand(std::string_view argument);
int BottomCommand(std::string_view argument);
int PageUpHandler(std::string_view argument);
int PageDownHandler(std::string_view argument);
int DrotateCommand(std::string_view argument);
int SrotateCommand(std::string_view argument);
int RefreshCommand(std::string_view argument);
int ProfileCommand(std::string_view argument);
int SelectCommand(std::string_view argument);
// COMMAND: the text (asked for when empty) run for the current or the marked files, then the wait.
int CommandCommand(std::string_view argument);
// SHELL: the user's shell; "/Q" skips the notice before it, "/L" shows it even with QUICKDOS "Y".
int ShellCommand(std::string_view argument);
// Plugs the command runner into the layers below: the selection mode of "+" and "*" runs and the
// format of the critical-error menu.
void InstallCommandRunner();

// MARK: one item word of the MARK menu ("MARK ARCH", "MARK GET") runs that action once; an empty
// argument opens the menu, which with MENUTOSTAY "Y" comes back after each action until Quit or Esc.
int MarkCommand(std::string_view argument);

// SHOWHIDE. Argument words come in pairs, a kind (Hidden, Readonly, System, Directory) and an
// action (Show, Hide), and are applied while they remain ("SHOWHIDE H HIDE S HIDE"); an empty
// argument, or a pair cut short, takes its choices from the two menus. With MENUTOSTAY "Y" the menus
// come back after the words are used up, until Quit or Esc.
int ShowHideCommand(std::string_view argument);

// SORT: keys and directions from argument words ("SORT NAME A", "SORT REST") or from the two
// pull-down menus, one sort per choice, each recorded so that REFRESH sorts the same way. With
// MENUTOSTAY or SORTMENUSTAY "Y" the key menu comes back after every sort until Quit or Esc. Restore
// replays the pairs of DEFAULTSORT, one sort per pair.
int SortCommand(std::string_view argument);

// LISTS: an item word of the LISTS menu ("LISTS MORE C:\\X", "LISTS SPACE") runs that item, the rest of
// the argument being its input (asked for when empty); an empty argument or an unknown word opens the
// menu, which with MENUTOSTAY "Y" comes back after each item until Quit or Esc.
int ListsCommand(std::string_view argument);

// The six operation commands: an item word of the button's menu, then the operation's operands.
int CopyCommand(std::string_view argument);
int EraseCommand(std::string_view argument);
int MoveCommand(std::string_view argument);
int AttributeCommand(std::string_view argument);
int RenameCommand(std::string_view argument);
int SubcopyCommand(std::string_view argument);
