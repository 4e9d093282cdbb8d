#pragma once
// Renaming the marked entries (files and directories) within their own directories.
#include <string_view>

#include "ops/rename_name.h"

// Renames from to to (never replacing another file); on success the file's ".LONGNAME" is
// dropped (it named the old file) and the entry is done. On failure asks "Error renaming to ...
// continue Y/N?": N or Esc answers 1 (stop), Y or G tries once more. 0 renamed, 1 stop.
int RenameFile(std::string_view from, std::string_view to, int entry);

// Normal: asks a new name for each marked entry in turn; Esc or an empty answer ends at once.
void RenameEach();
// Filename or Extension: one text for every marked entry, asked when text is empty.
void RenameAll(RenameKind kind, std::string_view text);
