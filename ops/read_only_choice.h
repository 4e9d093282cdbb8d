#pragma once
// The Bypass / Force / Quit question about a read-only file.
#include <string_view>

#include "menus/menu_catalogue.h"

// attributes: the file's attribute word, or 0 to read it from name. When the file does not exist
// or is not read-only, answers 0 at once. Otherwise beeps, shows name followed by message and asks
// with the pull-down items at the linear screen position: 1 Bypass (skip this file), -1 Quit or Esc
// (stop the operation), 0 Force: the read-only bit of name has been flipped off and the caller goes
// on.
int ReadOnlyChoice(int attributes, std::string_view name, int position, ItemList items,
                   std::string_view message);
