#pragma once
// The Bypass / Force / Quit question about a read-only file.
#include <string_view>

#include "menus/menu_catalogue.h"
#include "ops/step.h"

// attributes: the file's attribute word, or 0 to read it from name. When the file does not exist
// or is not read-only, answers GoOn at once. Otherwise beeps, shows name followed by message and
// asks with the pull-down items at the linear screen position: Skip for Bypass, Stop for Quit or
// Esc, GoOn for Force: the read-only bit of name has been flipped off and the caller goes on; when
// the bit cannot be taken off, that is told and the answer is Skip. askAlways: asks also when name
// is not read-only (its attributes then stay as they are whatever the answer).
Step ReadOnlyChoice(int attributes, std::string_view name, int position, ItemList items,
                   std::string_view message, bool askAlways = false);
