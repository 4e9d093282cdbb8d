#pragma once
// The handlers of the command words that live in the command language itself. The bodies of MARK,
// SHOWHIDE and SORT are their subsystems' (filelist/marks_command.h, filelist/filters_showhide.h,
// sort/sort_command.h).
#include <string_view>

int TopCommand(std::string_view argument);
int BottomCommand(std::string_view argument);
int PageUpHandler(std::string_view argument);
int PageDownHandler(std::string_view argument);
int DrotateCommand(std::string_view argument);
int SrotateCommand(std::string_view argument);
int RefreshCommand(std::string_view argument);
int ProfileCommand(std::string_view argument);
int SelectCommand(std::string_view argument);

// The six operation commands: an item word of the button's menu, then the operation's operands.
int CopyCommand(std::string_view argument);
int EraseCommand(std::string_view argument);
int MoveCommand(std::string_view argument);
int AttributeCommand(std::string_view argument);
int RenameCommand(std::string_view argument);
int SubcopyCommand(std::string_view argument);

// Placeholder of a command whose subsystem has not plugged its handler in: runs nothing.
int CommandNotAvailable(std::string_view argument);
