#pragma once
// Running one child program with the console handed over, and taking the screen back afterwards.
#include <string>

// Runs command through the command processor with the terminal the user's. Answers 1 when the
// processor ran it (whatever the command's own result), 0 when it could not be started (told in a
// box that waits for a key). The terminal stays the user's after a run, so that what the child
// printed can be read; RetakeScreen or WaitAndRetake takes it back.
int RunChild(const std::string& command);

// Gives the terminal to the user for what follows (the echo of a command line, children).
void HandConsoleToUser();

// A child of a quiet run (no wait follows) that failed is named on the user's screen, and the wait
// follows after all, so that the failure and the child's own messages can be read.
void TellFailedChild(const std::string& command);

// Unless quietRun with no failed child: "Press any key to continue..." on the user's screen and a
// key; then RetakeScreen.
void WaitAndRetake();
// After the SHELL command's shell: a shell that could not be started (not found, not executable)
// is named and waited for; then RetakeScreen.
void RetakeAfterShell(const std::string& shell);
// The program's screen back after children: refitted to the terminal's size and redrawn.
void RetakeScreen();
