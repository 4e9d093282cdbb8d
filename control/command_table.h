#pragma once
// The command language: command lines of "~"-separated commands, each a word of the CommandTable
// (matched by prefix, without regard to case, in table order) followed by its argument text.
// Function keys, Ctrl-key shortcuts and other Parts of the program run commands through here.
#include <span>
#include <string_view>

#include "console/keys.h"
#include "menus/menu_catalogue.h"

// A command's handler takes the argument text (possibly empty) and answers 0.
using CommandHandler = int (*)(std::string_view argument);

struct CommandEntry {
    std::string_view name;  // the command word in capitals (the table pads it to 9 characters)
    CommandHandler handler;
};

// Table indexes, in table order.
enum class Cmd : int {
    INFO, LISTS, COMMAND, SHELL, MARK, SORT, DROTATE, PROFILE, REFRESH, SROTATE, COPY, ERASE, MOVE,
    ATTRIBUTE, RENAME, SUBCOPY, TOP, BOTTOM, PAGEUP, PAGEDOWN, SHOWHIDE, SELECT, QUIT,
};
constexpr int kCommandCount = 23;
constexpr int kCommandNameWidth = 9;

// The table in order, for the interpreter, the help text and the tests. QUIT has no handler: the
// interpreter recognises it and ends the line.
std::span<const CommandEntry> CommandTable();

// Subsystems built on top of the command language plug their handlers in here (INFO, LISTS,
// COMMAND, SHELL); until then such a command runs nothing. Null puts the placeholder back.
void SetCommandHandler(Cmd command, CommandHandler handler);
// Tests: every handler back to the built-in one, no profile reader.
void ResetCommandState();

// Skips blanks and reads one word; answers the index of the first table name that begins with the
// word (any case), or -1 for an empty word or no match. On a match the cursor moves past the word
// and the blanks after it; otherwise it is left where it was.
int FindCommand(std::string_view& cursor);

// Skips blanks and reads one word; answers the index (from 0) of the first line of the item list
// whose catalogue name begins with the word (any case), or -1 for an empty word or no match. On a
// match the cursor moves past the word and the blanks after it; otherwise it is left where it was.
int MatchItemWord(std::string_view& cursor, ItemList list);

// Runs one command of the table with its argument text, as a command line naming it would (the
// main loop's Ctrl-keys and Home/End/PgUp/PgDn). Answers 1 for QUIT, 0 otherwise.
int RunCommand(Cmd command, std::string_view argument = {});

// Runs a command line. Answers 1 when a QUIT command was reached (the caller ends the program),
// 0 otherwise. Words that name no command are skipped; the next word is tried instead.
int RunCommandLine(std::string_view text);

// The function-key slot (0..47) of a key, or -1 when the key is not one of the 48 function keys.
int FunctionKeySlot(KeyCode key);
// Runs the command line bound to a function key: 0 not a function key, 1 ran, -1 ran and the line
// asked to quit.
int RunFunctionKey(KeyCode key);

// Selection mode before an operation (the main loop's): 0 to go on, 1 to cancel. Kind "C" for the
// copy-like operations, a blank for the others.
int Select(std::string_view kind);
