#pragma once
// Enter on the list (ENTERSCROLL "F"): the current file goes to the ENTERCOMMAND, a directory
// replaces the list. Both run through the command table, so they act once the COMMAND and LISTS
// handlers are plugged in and do nothing before.
#include <cstdint>

namespace dispatch {
enum class Outcome { NotHandled, Done, Redraw };
struct Result {
    Outcome outcome;
    int32_t step;  // the cursor move to draw with Redraw
};
}  // namespace dispatch

// ENTERCOMMAND followed by " /Q /" through the COMMAND handler, for the current file.
void EnterOnFile();
// The LISTS sub-command NewDir on the current directory entry.
void EnterOnDirectory();
