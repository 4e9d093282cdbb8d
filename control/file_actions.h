#pragma once
// The actions of the menu bar's Erase, Attribute and Rename buttons and of the ERASE, ATTRIBUTE
// and RENAME commands: the chosen option's index and the argument text (empty from the menu).
#include <string_view>

// 0 Normal, 1 Secure; other options do nothing. The argument may hold the confirmation word
// ("ERASE NORMAL ERASE"); without it the confirmation menu asks.
void EraseAction(int option, std::string_view argument);
// 0 Archive, 1 Hidden, 2 Readonly, 3 System, 4 Every (Set or Clear, from the argument's word or
// the menu), 5 Date; other options do nothing.
void AttributeAction(int option, std::string_view argument);
// 0 Normal, 1 Filename, 2 Extension (the argument is the text for 1 and 2); others do nothing.
void RenameAction(int option, std::string_view argument);

// Plugs the three actions into their menu bar buttons.
void InstallFileActions();
