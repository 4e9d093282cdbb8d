#pragma once
// Move: every marked file into one target directory. Within a drive a rename; across drives a copy
// that is checked complete before its source is deleted.
#include <string_view>

// The Move button's action: option 0 Normal (an existing target is asked about), 1 Replace (replaced
// unless it is read-only); other options do nothing. argument: the operands of a MOVE command (empty
// from the menu: the target is asked).
void MoveAction(int option, std::string_view argument);

// Within one drive: renames source to target, replacing an existing target in one step (the name
// holds the old file or the moved one, never neither). The rename's code.
int RenameReplacing(const std::string& source, const std::string& target);
