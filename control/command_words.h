#pragma once
// Words of a command line: blank-separated, matched by prefix without regard to case.
#include <string_view>

namespace command_words {
// The text after its leading blanks.
std::string_view SkipBlanks(std::string_view s);
// The run of non-blank characters at the start of s (empty when s starts with a blank or is empty).
std::string_view NextWord(std::string_view s);
// True when name begins with word, without regard to case. An empty word never matches.
bool WordBegins(std::string_view name, std::string_view word);
}  // namespace command_words
