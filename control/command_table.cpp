/*
 * Keeps the live table that ties command words to handlers and runs single commands or whole
 * command lines from it. RunCommandLine cuts the text at each tilde, FindCommand picks the entry
 * and moves past its word, and the handler gets what is left of the segment as its argument. The
 * constant table is never changed, so a handler plugged into commandState can be taken out again.
 */
#include "control/command_table.h"

#include <array>

#include "control/command_handlers.h"
#include "control/command_profile.h"
#include "control/command_words.h"

namespace {

constexpr std::array<CommandEntry, kCommandCount> kBuiltInTable{{
    {"INFO", InfoCommand},
    {"LISTS", ListsCommand},
    {"COMMAND", CommandCommand},
    {"SHELL", ShellCommand},
    {"MARK", MarkCommand},
    {"SORT", SortCommand},
    {"DROTATE", DrotateCommand},
    {"PROFILE", ProfileCommand},
    {"REFRESH", RefreshCommand},
    {"SROTATE", SrotateCommand},
    {"COPY", CopyCommand},
    {"ERASE", EraseCommand},
    {"MOVE", MoveCommand},
    {"ATTRIBUTE", AttributeCommand},
    {"RENAME", RenameCommand},
    {"SUBCOPY", SubcopyCommand},
    {"TOP", TopCommand},
    {"BOTTOM", BottomCommand},
    {"PAGEUP", PageUpHandler},
    {"PAGEDOWN", PageDownHandler},
    {"SHOWHIDE", ShowHideCommand},
    {"SELECT", SelectCommand},
    {"QUIT", nullptr},
}};

struct CommandState {
    std::array<CommandEntry, kCommandCount> table = kBuiltInTable;
};
CommandState commandState;

}  // namespace

// The span looks at the live table, so a handler set later shows through a span taken earlier.
std::span<const CommandEntry> CommandTable() { return commandState.table; }

void SetCommandHandler(Cmd command, CommandHandler handler) {
    const int i = static_cast<int>(command);
    if (command == Cmd::QUIT) return;  // recognised by the interpreter, never a handler
    // Null brings back the built-in handler, so entries other than QUIT stay callable without a
    // null check.
    commandState.table[i].handler = handler ? handler : kBuiltInTable[i].handler;
}

void ResetCommandState() {
    commandState = CommandState{};
    SetProfileReader(nullptr);
}


int FindCommand(std::string_view& cursor) {
    using namespace command_words;
    const std::string_view rest = SkipBlanks(cursor);
    const std::string_view word = NextWord(rest);
    if (word.empty() || word.size() > static_cast<size_t>(kCommandNameWidth)) return -1;
    for (int i = 0; i < kCommandCount; ++i) {
        // The first match in table order wins: "S" runs SHELL and "CO" runs COMMAND, while SORT
        // needs "SO" and COPY needs "COP".
        if (WordBegins(commandState.table[i].name, word)) {
            cursor = SkipBlanks(rest.substr(word.size()));
            return i;
        }
    }
    return -1;
}

int RunCommand(Cmd command, std::string_view argument) {
    if (command == Cmd::QUIT) return 1;
    commandState.table[static_cast<int>(command)].handler(argument);
    return 0;
}

int RunCommandLine(std::string_view text) {
    using namespace command_words;
    while (!text.empty()) {
        const size_t tilde = text.find('~');
        std::string_view segment = text.substr(0, tilde);
        // Without the npos test, npos + 1 would wrap to 0 and the same text would be run again
        // without end.
        text = tilde == std::string_view::npos ? std::string_view{} : text.substr(tilde + 1);
        for (;;) {
            segment = SkipBlanks(segment);
            if (segment.empty()) break;
            const int i = FindCommand(segment);
            if (i < 0) {
                // For "FOO TOP", FOO is dropped here and the next round finds TOP.
                segment.remove_prefix(NextWord(segment).size());  // not a command: try the next word
                continue;
            }
            // Must come before the handler call, since QUIT's handler is null; segments after it
            // are not run.
            if (i == static_cast<int>(Cmd::QUIT)) return 1;
            commandState.table[i].handler(segment);
            break;  // the rest of the segment was the command's argument
        }
    }
    return 0;
}
