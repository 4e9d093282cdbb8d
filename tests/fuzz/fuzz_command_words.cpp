// Command lines of the command language: "~"-separated commands, words matched by prefix, and item
// words matched against every pull-down list. Handlers only record what they were given, so that no
// input runs an operation. The first byte picks the item list; the rest is the command line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "control/command_table.h"
#include "menus/menu_catalogue.h"

namespace {
std::string_view line;  // the text under test; every argument must be a piece of it

int Record(std::string_view argument) {
    if (!argument.empty() && (argument.data() < line.data() ||
                              argument.data() + argument.size() > line.data() + line.size()))
        std::abort();
    if (!argument.empty() && argument.front() == ' ') std::abort();  // blanks after the word are skipped
    return 0;
}

// Walks a text with a matcher the way the handlers do: a match must move the cursor forward and
// stay inside the text; no match must leave it alone.
template <typename Match>
void Walk(std::string_view text, Match match) {
    std::string_view cursor = text;
    for (int guard = 0; guard <= static_cast<int>(text.size()); ++guard) {
        const std::string_view before = cursor;
        const int i = match(cursor);
        if (i < 0) {
            if (cursor.data() != before.data() || cursor.size() != before.size()) std::abort();
            if (cursor.empty()) return;
            cursor.remove_prefix(1);
            continue;
        }
        if (cursor.size() >= before.size()) std::abort();
        if (cursor.data() + cursor.size() != before.data() + before.size()) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto lists = AllItemLists();
    const ItemList items = lists[data[0] % lists.size()].items;
    line = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);

    ResetCommandState();
    for (int c = 0; c < kCommandCount; ++c) SetCommandHandler(static_cast<Cmd>(c), Record);
    RunCommandLine(line);

    Walk(line, [](std::string_view& cursor) {
        const int i = FindCommand(cursor);
        if (i >= kCommandCount) std::abort();
        return i;
    });
    Walk(line, [items](std::string_view& cursor) {
        const int i = MatchItemWord(cursor, items);
        if (i >= static_cast<int>(items.size())) std::abort();
        return i;
    });
    ResetCommandState();
    return 0;
}
