#pragma once
// The Bypass / Force / Quit question about a read-only file.
#include <string_view>

#include "menus/menu_catalogue.h"

// attributes: the file's attribute word, or 0 to read it from name. When the file does not exist
// or is not read-only, answers 0 at once. Otherwise beeps, shows name followed by message and asks
// with the pull-down items at the linear screen position: 1 Bypass (skip this file), -1 Quit or Esc
// (stop the operation), 0 Force: the read-only bit of name has been flipped off and the caller goes
// on; when the bit cannot be taken off, that is told and the answer is 1. askAlways: asks also
// when name is not read-only (its attributes then stay as they are whatever the answer).
int ReadOnlyChoice(int attributes, std::string_view name, int position, ItemList items,
                   std::string_view message, bool askAlways = false);
