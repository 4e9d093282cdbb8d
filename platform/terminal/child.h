#pragma once
// Child programs and the terminal they run on. While a child runs, the terminal is the user's:
// normal screen, the user's own modes (cooked input, echo), cursor shown, keyboard protocols off.
// Afterwards the program takes it back: raw input, alternate screen, protocols, a full repaint and a
// refit when the child left the terminal resized. The hand-over works the same on the headless
// backend (tests), where the user's screen is a transcript and its keys come from the key queue.
#include <string>
#include <string_view>

namespace host {

// ---- the terminal --------------------------------------------------------------------------------
// Gives the terminal to the user; nothing when it is the user's already.
void ConsoleToUser();
// After a child: the user's modes and normal screen again, whatever the child left behind (raw
// input, the alternate screen, mouse or keyboard modes). The terminal stays the user's, its cursor at
// the start of an empty line: on the last row, and below the child's output (a new line only when
// its last line is not ended).
void ConsoleAfterChild();
// Takes the terminal back for the program (repainted from the grid); nothing when it is the
// program's. A size changed meanwhile arrives as a resize packet.
void ConsoleToProgram();
bool ConsoleWithUser();
// Writes text on the user's screen, giving the terminal to the user first.
void UserScreenWrite(std::string_view text);
// Ends a notice that waited for a key on the last line of the user's screen: wiped where the
// terminal can, so that what follows starts on its line; elsewhere what follows starts below it.
void UserScreenEndNotice();
// Waits for one key on the user's screen (no echo; Ctrl-C is a key). Answers 0, or nonzero when
// no key can be read (the terminal is gone; headless: the queue is empty).
int UserScreenKey();
// Headless: what was written on the user's screen since the console opened.
std::string HeadlessUserScreenText();

// ---- running children ------------------------------------------------------------------------------
// Why the command processor could not run a command.
enum class ChildFailure { None, NoProcessor, NoMemory, SystemError };
// Runs command through the command processor (/bin/sh -c) and waits for it to end. The program
// ignores interrupt and quit meanwhile (they are the child's); the child gets them back. None
// whatever the command's own result; otherwise why the processor did not run.
ChildFailure RunCommandProcessor(const std::string& command);
// The exit status of the last command that ran (-1 after a signal ended it).
int LastChildStatus();

// ---- the children's environment -----------------------------------------------------------------
// The value of an environment variable; false when it is not set.
bool GetEnvironment(const char* name, std::string& value);
// Sets a variable for this program and every child it starts afterwards. Answers 0 or an errno.
int SetEnvironment(const char* name, const std::string& value);
// True when the host path names a folder.
bool HostFolderExists(const std::string& hostPath);

}  // namespace host
