#pragma once
// Running a command text: once for the current entry, once per marked entry ("+" first), or once
// for all marked files together ("*" first). Entries a command touched are read again afterwards.
#include <string_view>

// The message when an expanded command line does not fit the command buffer; nothing is run.
inline constexpr std::string_view kCommandTooLong = "Command line too long, not executed";

// "+" text: RunForEachMarked; "*" text: RunForAllMarked; otherwise one run for the current entry
// (nothing on an empty list). The command gets the user's own screen.
void RunCommandText(std::string_view text);
void RunForEachMarked(std::string_view text);
void RunForAllMarked(std::string_view text);

// 1 with *position moved to the next visible marked file after it (safe-marked when SAFEMARK is
// "Y"); 0 when there is none.
int NextMarkedFile(int* position);
// Reads entry e from the disk again: sizes, attributes and dates follow the file, and the list
// totals follow the sizes. A file that is gone gets the mark "*" and leaves the marked counters.
void RefreshEntry(int e);
