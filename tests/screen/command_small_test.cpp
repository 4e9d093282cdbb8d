// The commands that move the window, switch display modes, start operations, read a profile and
// refresh the list, run through command lines on the headless screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "control/command_profile.h"
#include "control/command_table.h"
#include "filelist/loader.h"
#include "menus/menu_bar.h"
#include "platform/terminal/exit_actions.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view_fixture.h"

namespace {

// Key words carry the scan code in the high byte and the character in the low byte, so Esc is scan
// 0x01 with character 0x1B.
constexpr KeyCode kEsc = 0x011B, kEnter = 0x1C0D;

// Holds one call of a plugged-in menu action. The argument is copied into a string because the
// action receives only a view, which need not outlive the call.
struct ActionCall {
    int item;
    std::string argument;
};
std::vector<ActionCall> actionCalls;
void RecordAction(int item, std::string_view argument) { actionCalls.push_back({item, std::string(argument)}); }

std::vector<std::string> profilesRead;
// What FakeProfileReader returns: 1 stands for a profile that was read, 0 brings up "Profile not
// found". It lives at file scope, so SetUp puts it back to 1 before each test.
int profileAnswer = 1;
int FakeProfileReader(std::string_view path) {
    profilesRead.emplace_back(path);
    return profileAnswer;
}

class CommandScreenTest : public ViewScreen {
protected:
    void SetUp() override {
        OpenForCommands();
        actionCalls.clear();
        profilesRead.clear();
        profileAnswer = 1;
    }
    // Turns each byte into a key with no scan code. Going through unsigned char matters for bytes
    // above 0x7F: a signed char would widen 0xE9 to 0xFFE9 and no longer be a plain character.
    static std::vector<uint16_t> Typed(const std::string& text) {
        std::vector<uint16_t> out;
        for (unsigned char c : text) out.push_back(c);
        return out;
    }
};

TEST_F(CommandScreenTest, WindowMovesAndDisplaySwitches) {
    AddMany(40);
    Loaded();
    RunCommandLine("BOTTOM");
    EXPECT_EQ(windowState.current, 39);
    // The last entry sits on the last list row, so the top of the window is listLast entries above
    // it.
    EXPECT_EQ(windowState.windowTop, 39 - screenState.listLast);
    EXPECT_TRUE(WindowOk());
    RunCommandLine("T~PAGED");
    // The tilde separates commands on one line: T goes to entry 0, then PAGED moves down by
    // listLast entries. That is one less than the rows in the window.
    EXPECT_EQ(windowState.current, screenState.listLast);
    EXPECT_TRUE(WindowOk());
    RunCommandLine("PAGE~PAGE");
    // Paging past the end comes round to the first entry instead of stopping at entry 39.
    EXPECT_EQ(windowState.current, 0);
    EXPECT_TRUE(WindowOk());

    // The date shown steps through 0, 1 and 2 and then starts again, so four rotations from 0 give
    // 1, 2, 0, 1.
    const int dates[] = {1, 2, 0, 1};
    for (int want : dates) {
        RunCommandLine("DROTATE");
        EXPECT_EQ(listView.dateShown, want);
    }
    RunCommandLine("SROTATE");
    EXPECT_EQ(listView.showSize, 0);
    RunCommandLine("sr");
    EXPECT_EQ(listView.showSize, 1);
}

TEST_F(CommandScreenTest, OperationCommandsPassTheItemAndOperands) {
    Add("D:\\W", "ONE.TXT");
    Loaded();
    MarkEntry(0);
    // Only Copy and Attribute get an action here. Erase is left without one on purpose, for the
    // last row of the table.
    SetMenuAction(MenuRecord::Copy, RecordAction);
    SetMenuAction(MenuRecord::Attribute, RecordAction);
    // The item and argument columns count only where calls is 1. In "cop n  D:\X Y" the
    // abbreviated, lower-case command still finds item 0, the blanks before the operand are
    // dropped and the blank inside it stays.
    struct Case {
        const char* line;
        int calls;
        int item;
        const char* argument;
    } cases[] = {
        {"COPY", 0, 0, ""},
        {"COPY   ", 0, 0, ""},
        {"COPY ZZZ D:\\X", 0, 0, ""},
        {"COPY QUIT", 1, 8, ""},
        {"cop n  D:\\X Y", 1, 0, "D:\\X Y"},
        {"ATTRIBUTE R +", 1, 2, "+"},
        {"ERASE N", 0, 0, ""},  // no erase operation plugged in: nothing, not even selection mode
    };
    for (const Case& c : cases) {
        actionCalls.clear();
        // Without this key, a command that waits in selection mode would run the headless queue
        // dry and stop the program. When the command does not take it, the loop at the end of the
        // case reads it, so it cannot leak into the next case.
        host::HeadlessPushKeys({kEnter});  // ends a selection mode, should one be shown
        RunCommandLine(c.line);
        // This has to be an ASSERT, since the checks below index actionCalls[0].
        ASSERT_EQ(static_cast<int>(actionCalls.size()), c.calls) << c.line;
        if (c.calls) {
            EXPECT_EQ(actionCalls[0].item, c.item) << c.line;
            EXPECT_EQ(actionCalls[0].argument, c.argument) << c.line;
        }
        while (host::HeadlessPendingKeys()) GetKey();
    }
}

TEST_F(CommandScreenTest, OperationCommandsDoNothingWithNothingMarked) {
    Add("D:\\W", "ONE.TXT");
    Loaded();
    // The action is plugged in and an entry is loaded, so the missing mark is the one thing that
    // can keep MOVE from calling it.
    SetMenuAction(MenuRecord::Move, RecordAction);
    host::HeadlessPushKeys({kEnter});
    RunCommandLine("MOVE N D:\\");
    EXPECT_TRUE(actionCalls.empty());
}

TEST_F(CommandScreenTest, ProfileAsksForANameAndReadsIt) {
    // With the fake reader in place no file is opened, and the test sees the name just as it was
    // typed at the prompt.
    SetProfileReader(FakeProfileReader);
    std::vector<uint16_t> keys = Typed("my.pro");
    keys.push_back(kEnter);
    host::HeadlessPushKeys(keys);
    RunCommandLine("PROFILE");
    EXPECT_EQ(profilesRead, std::vector<std::string>{"my.pro"});
    EXPECT_NE(Text(1).find("Enter customization profile (e.g. d:\\path\\file.ext)."), std::string::npos);

    profileAnswer = 0;
    keys = Typed("none.pro");
    keys.push_back(kEnter);
    keys.push_back(kEsc);  // the key that closes "Profile not found"
    host::HeadlessPushKeys(keys);
    RunCommandLine("P");
    EXPECT_NE(Text(2).find("Profile not found"), std::string::npos);
    // An empty queue shows that the Esc was taken by the message and not left over for the next
    // command.
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);

    profilesRead.clear();
    // Esc at the name prompt gives up before the reader is called, which is why the list of names
    // must stay empty.
    host::HeadlessPushKeys({kEsc});
    RunCommandLine("PROFILE");
    EXPECT_TRUE(profilesRead.empty());
}

TEST_F(CommandScreenTest, ProfileReadsTheTypedFileFromTheDrives) {
    // No fake reader is set in this test, so the command reads a real file: root stands behind
    // drive D:. The stream is a temporary that closes at the end of the statement, so both lines
    // are on disk before PROFILE runs.
    std::ofstream(root / "my.pro") << "PF1 \"Leave\" QUIT\nLOGO N\n";
    std::vector<uint16_t> keys = Typed("D:\\my.pro");
    keys.push_back(kEnter);
    host::HeadlessPushKeys(keys);
    RunCommandLine("PROFILE");
    // PF1 is key index 0.
    EXPECT_EQ(KeyCommand(0), "QUIT");
    EXPECT_EQ(Option(Opt::LOGO), 'N');
    EXPECT_EQ(Text(2).find("Profile not found"), std::string::npos);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);

    keys = Typed("D:\\missing.pro");
    keys.push_back(kEnter);
    keys.push_back(kEsc);
    host::HeadlessPushKeys(keys);
    RunCommandLine("PROFILE");
    EXPECT_NE(Text(2).find("Profile not found"), std::string::npos);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

TEST_F(CommandScreenTest, RefreshReloadsTheRecordedPathsAndSortsAgain) {
    std::filesystem::create_directories(root / "data");
    for (const char* n : {"b.txt", "a.txt"}) std::ofstream(root / "data" / n) << "x";
    // The result 1 means success and is not a count, as two files were loaded.
    ASSERT_EQ(LoadSpec("D:\\data\\*.txt ", kLoadAdd), 1);
    EXPECT_EQ(fileList.entryCount, 2);
    SetCurrentSortSpec("ND");
    // Written after the load, so c.txt can get into the list only if REFRESH reads the directory
    // again.
    std::ofstream(root / "data" / "c.txt") << "x";
    MarkEntry(0);

    RunCommandLine("REFRESH");
    ASSERT_EQ(fileList.entryCount, 3);
    std::vector<std::string> names;
    // order maps a position on the screen to an entry index, so the names come out in the sorted
    // order and not in the order of loading.
    for (int p = 0; p < fileList.visibleCount(); ++p) names.emplace_back(Name(static_cast<int>(fileList.order[p])));
    // Descending by name, with the new file in its place, shows that the sort specification
    // outlived the reload and was applied to the new list.
    EXPECT_EQ(names, (std::vector<std::string>{"c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(fileList.markedFiles, 0);  // a new list: the marks are gone
    EXPECT_EQ(loadState.refreshSpec, "D:\\data\\*.txt ");
    EXPECT_TRUE(WindowOk());
    // usedLast is the index of the last used row, so three entries give 2 and an empty list gives
    // -1.
    EXPECT_EQ(windowState.usedLast, 2);
    EXPECT_NE(Text(1).find("Control-R pressed for refreshing, please be patient......"), std::string::npos);
}

TEST_F(CommandScreenTest, RefreshWithNothingRecordedLeavesAnEmptyList) {
    // Add puts in an entry without recording a path, so REFRESH drops the list and has nothing to
    // load in its place.
    Add("D:\\W", "ONE.TXT");
    RunCommandLine("REFRESH");
    EXPECT_EQ(fileList.entryCount, 0);
    // An empty list still has room allocated for entries.
    EXPECT_GT(fileList.capacity, 0);
    EXPECT_EQ(windowState.usedLast, -1);
}

}  // namespace
