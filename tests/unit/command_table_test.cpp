// The command table, word matching, line splitting and the function-key slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "control/command_table.h"
#include "menus/menu_catalogue.h"
#include "settings/settings_block.h"

namespace {

// Log of the handler calls in the order they ran. It sits outside the fixture because the
// recorders are free functions, and a test that runs several cases has to clear it between them.
std::vector<std::pair<Cmd, std::string>> calls;

// A handler is handed only its argument text, so the command comes in as the template argument and
// there is one instantiation per command. The argument is copied because the view may point into a
// line that is gone when the test compares. Answering 0 lets the rest of the line run.
template <Cmd C>
int Record(std::string_view argument) {
    calls.emplace_back(C, std::string(argument));
    return 0;
}

// Every command that has a handler runs into the recorder instead.
template <size_t... I>
void RecordAll(std::index_sequence<I...>) {
    (SetCommandHandler(static_cast<Cmd>(I), Record<static_cast<Cmd>(I)>), ...);
}

// SetUp plugs the recorders in and there is no TearDown here to take them out, which is why the
// plain tests of the table call ResetCommandState before they look at it.
class CommandInterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // The sequence stops one short of kCommandCount, so this works as long as QUIT stays the
        // last enumerator of Cmd.
        RecordAll(std::make_index_sequence<kCommandCount - 1>{});  // all but QUIT
    }
};

TEST(CommandTableTest, HoldsTheTwentyThreeWordsInOrder) {
    ResetCommandState();
    const std::vector<std::string_view> expected = {
        "INFO", "LISTS", "COMMAND", "SHELL", "MARK", "SORT", "DROTATE", "PROFILE", "REFRESH", "SROTATE",
        "COPY", "ERASE", "MOVE", "ATTRIBUTE", "RENAME", "SUBCOPY", "TOP", "BOTTOM", "PAGEUP", "PAGEDOWN",
        "SHOWHIDE", "SELECT", "QUIT"};
    const auto table = CommandTable();
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, expected[i]);
        EXPECT_LE(table[i].name.size(), static_cast<size_t>(kCommandNameWidth));
        // Only QUIT is the interpreter's own.
        EXPECT_EQ(table[i].handler == nullptr, table[i].name == "QUIT") << table[i].name;
    }
}

// The first table entry that starts with the word wins, whatever its case. "P" gives PROFILE (7)
// although PAGEUP (18) fits too, so moving an entry can change what a short form means. A word
// longer than the name, such as "ATTRIBUTES", matches nothing.
TEST(CommandTableTest, FindCommandResolvesPrefixesInTableOrder) {
    ResetCommandState();
    struct Case {
        const char* word;
        int index;
    } cases[] = {
        {"S", 3},  // SHELL, before SORT
        {"SO", 5}, {"P", 7}, {"PAGE", 18}, {"PAGED", 19}, {"C", 2}, {"CO", 2}, {"COP", 10},
        {"M", 4}, {"MO", 12}, {"R", 8}, {"RE", 8}, {"REN", 14}, {"SE", 21}, {"SH", 3}, {"SHO", 20},
        {"T", 16}, {"Q", 22}, {"quit", 22}, {"sort", 5}, {"Attribute", 13}, {"I", 0}, {"L", 1},
        {"D", 6}, {"B", 17}, {"E", 11}, {"SU", 15}, {"SR", 9},
        {"ATTRIBUTES", -1}, {"XYZ", -1}, {"SORTX", -1}, {"", -1}, {"   ", -1}, {"~", -1},
    };
    for (const Case& c : cases) {
        // FindCommand moves the view it is given, so it works on a copy and leaves the case
        // untouched.
        std::string_view cursor = c.word;
        EXPECT_EQ(FindCommand(cursor), c.index) << '"' << c.word << '"';
    }
}

// A match takes the leading blanks, the word and the blanks behind it, so the view starts right at
// the argument. A miss leaves even the leading blanks in place, and the caller still has the whole
// text.
TEST(CommandTableTest, FindCommandMovesTheCursorOnlyOnAMatch) {
    std::string_view cursor = "   so  NAME A";
    EXPECT_EQ(FindCommand(cursor), static_cast<int>(Cmd::SORT));
    EXPECT_EQ(cursor, "NAME A");
    cursor = "  nothing here";
    EXPECT_EQ(FindCommand(cursor), -1);
    EXPECT_EQ(cursor, "  nothing here");
}

// The cursor follows the same rule as in FindCommand, but the index counts within the given list:
// "MARK" is 0 in kMark and 5 in kSortKeys. An index therefore means nothing without its list.
TEST(CommandTableTest, MatchItemWordUsesTheCatalogueNamesInMenuOrder) {
    struct Case {
        ItemList list;
        const char* text;
        int index;
        const char* rest;
    } cases[] = {
        {menu_lists::kCopy, "N D:\\X", 0, "D:\\X"},
        {menu_lists::kCopy, "quit", 8, ""},
        {menu_lists::kCopy, "w/o  E:\\", 5, "E:\\"},
        {menu_lists::kCopy, "M", 7, ""},
        {menu_lists::kAttribute, "R", 2, ""},
        {menu_lists::kAttribute, "e", 4, ""},
        {menu_lists::kSortKeys, "NAME A", 1, "A"},
        {menu_lists::kSortKeys, "REST", 12, ""},
        {menu_lists::kSortKeys, "MARK A", 5, "A"},
        {menu_lists::kMark, "MARK", 0, ""},
        {menu_lists::kMark, "GET", 8, ""},
        {menu_lists::kMark, "Z", -1, "Z"},
        {menu_lists::kErase, "", -1, ""},
        {menu_lists::kErase, "   ", -1, "   "},
        {menu_lists::kErase, "NORMALLY", -1, "NORMALLY"},
    };
    for (const Case& c : cases) {
        std::string_view cursor = c.text;
        EXPECT_EQ(MatchItemWord(cursor, c.list), c.index) << c.text;
        EXPECT_EQ(cursor, c.rest) << c.text;
    }
}

// An unknown word is skipped and the next one tried, so "XYZ SORT NAME A" still sorts; once a
// command is found, the text up to the tilde is its argument. Blanks before the argument go, those
// after it stay: "  mark   inv  ~" passes "inv  ". QUIT in command position gives 1 and drops the
// rest, so "SHELL~QUIT~INFO" records SHELL alone.
TEST_F(CommandInterpreterTest, SplitsAtTildesAndPassesTheRestOfEachCommand) {
    using Calls = std::vector<std::pair<Cmd, std::string>>;
    struct Case {
        const char* line;
        int result;
        Calls expected;
    } cases[] = {
        {"SORT NAME A~MARK MARK", 0, {{Cmd::SORT, "NAME A"}, {Cmd::MARK, "MARK"}}},
        {"QUIT~SHELL", 1, {}},
        {"SHELL~QUIT~INFO", 1, {{Cmd::SHELL, ""}}},
        {"XYZ SORT NAME A", 0, {{Cmd::SORT, "NAME A"}}},
        {"xyz abc", 0, {}},
        {"PAGE", 0, {{Cmd::PAGEUP, ""}}},
        {"~SORT~", 0, {{Cmd::SORT, ""}}},
        {"~~~", 0, {}},
        {"", 0, {}},
        {"        ", 0, {}},
        {"  mark   inv  ~  t ", 0, {{Cmd::MARK, "inv  "}, {Cmd::TOP, ""}}},
        {"SORT QUIT", 0, {{Cmd::SORT, "QUIT"}}},  // QUIT as an argument is only an argument
        {"ZZ QUIT SHELL", 1, {}},
        {"COPY N D:\\A B~ERASE N", 0, {{Cmd::COPY, "N D:\\A B"}, {Cmd::ERASE, "N"}}},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not once per case.
        calls.clear();
        EXPECT_EQ(RunCommandLine(c.line), c.result) << c.line;
        EXPECT_EQ(calls, c.expected) << c.line;
    }
}

// The first line has 5000 unknown commands before TOP, about 50000 characters, so the cost per
// skipped word must not pile up, for instance as one nested call each.
TEST_F(CommandInterpreterTest, LongLinesAndManyUnknownWordsRunToTheirEnd) {
    std::string line;
    for (int i = 0; i < 5000; ++i) line += "WHATEVER~ ";
    line += "TOP";
    EXPECT_EQ(RunCommandLine(line), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, Cmd::TOP);
    calls.clear();
    // Starts like SHELL and SORT but is longer than either, so it is skipped as unknown and MARK
    // after it runs with an empty argument.
    const std::string longWord(100000, 'S');
    EXPECT_EQ(RunCommandLine(longWord + " MARK"), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(Cmd::MARK, std::string()));
}

// The high byte picks the slot and the low byte must be zero. 0x3B to 0x44 give 0 to 9, 0x54 to
// 0x71 run on from 10 to 39, and 0x85 to 0x8C give 40 to 47; 0x6B00, for example, is 0x6B - 0x54 +
// 10 = 33. The -1 cases include the codes just outside these ranges.
TEST(FunctionKeyTest, SlotsFollowTheScanCodes) {
    struct Case {
        KeyCode key;
        int slot;
    } cases[] = {
        {0x3B00, 0}, {0x4400, 9},                            // F1, F10
        {0x5400, 10}, {0x5D00, 19},                          // Shift
        {0x5E00, 20}, {0x6700, 29},                          // Ctrl
        {0x6800, 30}, {0x7100, 39},                          // Alt
        {0x8500, 40}, {0x8600, 41}, {0x8700, 42}, {0x8800, 43},
        {0x8900, 44}, {0x8A00, 45}, {0x8B00, 46}, {0x8C00, 47},
        {0x3A00, -1}, {0x4500, -1}, {0x5300, -1}, {0x7200, -1}, {0x8400, -1}, {0x8D00, -1},
        {0x3B0D, -1}, {0x4800, -1}, {0x011B, -1}, {0x0000, -1}, {0x8CE0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FunctionKeySlot(c.key), c.slot) << std::hex << c.key;
}

// The results differ from those of RunCommandLine: here 1 says the key was a function key and its
// slot was run, even if it was blank, -1 says the slot asked to quit, and 0 leaves the key to the
// caller.
TEST_F(CommandInterpreterTest, FunctionKeysRunTheirSlots) {
    EXPECT_EQ(RunFunctionKey(0x5E00), 1);  // Ctrl-F1 "SORT NAME A"
    EXPECT_EQ(RunFunctionKey(0x6B00), 1);  // Alt-F4 "MARK ARCH"
    EXPECT_EQ(RunFunctionKey(0x8900), 1);  // Ctrl-F11 "SORT REST"
    using Calls = std::vector<std::pair<Cmd, std::string>>;
    EXPECT_EQ(calls, (Calls{{Cmd::SORT, "NAME A"}, {Cmd::MARK, "ARCH"}, {Cmd::SORT, "REST"}}));

    calls.clear();
    EXPECT_EQ(RunFunctionKey(0x3D00), -1);  // F3 "QUIT"
    EXPECT_EQ(RunFunctionKey(0x8600), 1);   // F12: eight blanks run nothing
    EXPECT_EQ(RunFunctionKey(0x1E00), 0);   // Alt-A is not a function key
    EXPECT_TRUE(calls.empty());
}

TEST_F(CommandInterpreterTest, ASlotWithoutATerminatorIsReadWithinItsSixtyFourBytes) {
    // Slot 0 filled to the brim and slot 1 right behind it: nothing of slot 1 may be read.
    char* slot = Settings().keyCommands[0];
    // "TOP " and 60 X make exactly 64 bytes, so no zero byte ends the text inside the slot.
    std::string text = "TOP ";
    text.resize(64, 'X');
    std::memcpy(slot, text.data(), 64);
    // Six bytes, so that SHELL is copied with its terminator.
    std::memcpy(Settings().keyCommands[1], "SHELL", 6);
    EXPECT_EQ(RunFunctionKey(0x3B00), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, Cmd::TOP);
    EXPECT_EQ(calls[0].second.find("SHELL"), std::string::npos);
    // 64 bytes less the four of "TOP " leave at most 60 for the argument.
    EXPECT_LE(calls[0].second.size(), 60u);
}

// No text is parsed on this way: the argument arrives as given and is empty when left out. QUIT
// answers 1 here as well, without a recorded call.
TEST_F(CommandInterpreterTest, RunCommandCallsOneHandlerDirectly) {
    EXPECT_EQ(RunCommand(Cmd::REFRESH), 0);
    EXPECT_EQ(RunCommand(Cmd::SORT, "NAME A"), 0);
    EXPECT_EQ(RunCommand(Cmd::QUIT), 1);
    using Calls = std::vector<std::pair<Cmd, std::string>>;
    EXPECT_EQ(calls, (Calls{{Cmd::REFRESH, ""}, {Cmd::SORT, "NAME A"}}));
}

// INFO without a handler is still a known word: it runs nothing, and the line goes on to QUIT,
// which gives the 1.
TEST_F(CommandInterpreterTest, APluggedHandlerCanBeTakenOutAgain) {
    SetCommandHandler(Cmd::INFO, nullptr);
    SetCommandHandler(Cmd::QUIT, Record<Cmd::QUIT>);  // ignored: QUIT is never a handler
    EXPECT_EQ(RunCommandLine("INFO~QUIT"), 1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
