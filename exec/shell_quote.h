#pragma once
// Texts put into a command line for the command processor (/bin/sh): a name that holds a character
// the shell would interpret is quoted so that it arrives as exactly the text it is, one word, and
// can never change what the command does. Plain names stay as they are.
#include <string>
#include <string_view>

// True when the shell would take text as itself without quotes (and it is not empty).
bool ShellPlain(std::string_view text);
// Appends text as the shell must see it: unchanged when plain, else in single quotes (a quote in
// the text as '\''). An empty text appends nothing.
void AppendShellText(std::string& out, std::string_view text);
