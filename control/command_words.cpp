/*
 * Splits command text into blank-separated words and matches them by prefix against names. The
 * views returned point into the caller's text, which must outlive them.
 */
#include "control/command_words.h"

#include "control/command_table.h"
#include "platform/ascii.h"

namespace command_words {
// Just the space character counts as a blank; a tab is part of a word.
std::string_view SkipBlanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

std::string_view NextWord(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] != ' ') ++i;
    return s.substr(0, i);
}

bool WordBegins(std::string_view name, std::string_view word) {
    // The length test also keeps name[i] in range below.
    if (word.empty() || word.size() > name.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (AsciiUpper(word[i]) != AsciiUpper(name[i])) return false;
    return true;
}
}  // namespace command_words

int MatchItemWord(std::string_view& cursor, ItemList list) {
    using namespace command_words;
    const std::string_view rest = SkipBlanks(cursor);
    const std::string_view word = NextWord(rest);
    if (word.empty()) return -1;
    // List order settles ambiguous prefixes, so reordering a list can change what a short word
    // selects.
    for (size_t i = 0; i < list.size(); ++i) {
        if (WordBegins(MenuItemName(list[i]), word)) {
            cursor = SkipBlanks(rest.substr(word.size()));
            return static_cast<int>(i);
        }
    }
    return -1;
}
