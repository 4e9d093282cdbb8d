// The LISTS command through its item words: loading more, a new list, list files written and read
// back, the directory of the current entry, and the refresh text each loading item records.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "control/command_handlers.h"
#include "filelist/list_check.h"
#include "filelist/list_read.h"
#include "control/list_read_screen.h"
#include "filelist/loader.h"
#include "view/window.h"
#include "view_fixture.h"

namespace {

constexpr KeyCode kEsc = 0x011B;
constexpr KeyCode kEnter = 0x1C0D;

class ListsCommandTest : public ViewScreen {
protected:
    void SetUp() override {
        OpenForCommands();
        for (const char* f : {"w/a.txt", "w/sub/b.txt"}) {
            const auto p = root / f;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << f;
        }
    }
    static std::set<std::string> Shown() {
        std::set<std::string> out;
        for (int p = 0; p < fileList.visibleCount(); ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            out.insert(std::string(Path(e)) + Name(e));
        }
        return out;
    }
    static int Find(const std::string& full) {
        for (int p = 0; p < fileList.visibleCount(); ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            if (std::string(Path(e)) + Name(e) == full) return p;
        }
        return -1;
    }
    std::string ReadFile(const std::string& rel) const {
        std::ifstream in(root / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ListsCommandTest, ItemWordsLoadWriteAndReadWithoutPrompts) {
    ListsCommand("MORE D:\\w");
    EXPECT_EQ(Shown(), (std::set<std::string>{"D:\\w\\..", "D:\\w\\a.txt", "D:\\w\\sub"}));
    EXPECT_EQ(loadState.refreshSpec, "D:\\w ");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);

    MarkEntry(static_cast<int>(fileList.order[Find("D:\\w\\a.txt")]));
    MarkEntry(static_cast<int>(fileList.order[Find("D:\\w\\sub")]));
    ListsCommand("WRITE D:\\out.lst");
    EXPECT_EQ(ReadFile("out.lst"), "D:\\w\\a.txt\n");

    // Clear & More left at its prompt: an empty list.
    host::HeadlessPushKeys({kEsc});
    ListsCommand("CLEAR");
    EXPECT_EQ(fileList.entryCount, 0);
    EXPECT_EQ(loadState.refreshSpec, "");

    ListsCommand("READ D:\\out.lst");
    EXPECT_EQ(Shown(), (std::set<std::string>{"D:\\w\\a.txt"}));
    EXPECT_EQ(loadState.refreshSpec, "@D:\\out.lst ");
    std::string why;
    EXPECT_TRUE(CheckFileList(&why)) << why;
    EXPECT_TRUE(WindowOk());
}

TEST_F(ListsCommandTest, RefreshReadsAgainAListWhoseNameHasABlank) {
    {
        std::ofstream(root / "my list.lst", std::ios::binary) << "D:\\w\\a.txt\r\nD:\\w\\sub\\b.txt\r\n";
    }
    InstallListReadScreen();  // as start-up does: REFRESH reads "@" lists through it
    ListsCommand("READ D:\\my list.lst");
    const std::set<std::string> read = {"D:\\w\\a.txt", "D:\\w\\sub\\b.txt"};
    ASSERT_EQ(Shown(), read);
    host::HeadlessPushKeys({kEsc});  // would answer a question the refresh has no cause to ask
    RefreshCommand("");
    EXPECT_EQ(Shown(), read);
    EXPECT_EQ(host::HeadlessPendingKeys(), 1);
    EXPECT_EQ(loadState.refreshSpec, "\"@D:\\my list.lst\" ");
}

TEST_F(ListsCommandTest, WrongOptionIsToldAndTheFirstTreeOptionHoldsFromTheStart) {
    host::HeadlessPushKeys({kEnter});
    ListsCommand("MORE /X D:\\w");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);  // "Invalid option ignored" took its key
    EXPECT_EQ(Shown(), (std::set<std::string>{"D:\\w\\..", "D:\\w\\a.txt", "D:\\w\\sub"}));

    // A drive that is not mapped is told (it takes a key), and the list stays.
    host::HeadlessPushKeys({kEnter});
    ListsCommand("MORE Q:\\x");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    EXPECT_EQ(Shown().size(), 3u);

    ListsCommand("CLEAR D:\\w /T");
    EXPECT_EQ(Shown(), (std::set<std::string>{"D:\\w\\..", "D:\\w\\a.txt", "D:\\w\\sub", "D:\\w\\sub\\..",
                                              "D:\\w\\sub\\b.txt"}));
}

TEST_F(ListsCommandTest, AddDirAndNewDirLoadTheCurrentDirectory) {
    ListsCommand("MORE /D D:\\w");
    // On a file: told, nothing changes.
    windowState.current = Find("D:\\w\\a.txt");
    host::HeadlessPushKeys({kEnter});
    ListsCommand("ADDDIR");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    EXPECT_EQ(Shown().size(), 3u);

    windowState.current = Find("D:\\w\\sub");
    ListsCommand("NEWDIR");
    EXPECT_EQ(Shown(), (std::set<std::string>{"D:\\w\\sub\\b.txt", "D:\\w\\sub\\.."}));
    EXPECT_EQ(loadState.refreshSpec, "\"D:\\w\\sub\\*\" ");

    // ".." goes back up and lands on the directory it came from.
    windowState.current = Find("D:\\w\\sub\\..");
    ListsCommand("NEWDIR");
    EXPECT_EQ(Shown(), (std::set<std::string>{"D:\\w\\a.txt", "D:\\w\\sub", "D:\\w\\.."}));
    EXPECT_EQ(windowState.current, Find("D:\\w\\sub"));

    // REFRESH reloads exactly what was recorded.
    RefreshCommand("");
    EXPECT_EQ(Shown(), (std::set<std::string>{"D:\\w\\a.txt", "D:\\w\\sub", "D:\\w\\.."}));
    EXPECT_TRUE(WindowOk());
}

TEST_F(ListsCommandTest, ProduceDirMakesMissingParentsAndListsTheNewDirectory) {
    ListsCommand("MORE D:\\w");
    // Asked even with words after the item; the parents are made without a question.
    std::vector<KeyCode> keys;
    for (unsigned char c : std::string("D:\\w\\new\\deep")) keys.push_back(c);
    keys.push_back(kEnter);
    host::HeadlessPushKeys(keys);
    ListsCommand("PRODUCE ignored");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(root / "w" / "new" / "deep"));
    EXPECT_FALSE(std::filesystem::exists(root / "w" / "new" / "deep" / "dummy"));
    const int p = Find("D:\\w\\new\\deep");
    ASSERT_GE(p, 0);
    EXPECT_TRUE(fileList.attributes[fileList.order[p]] & kAttrDirectory);
    EXPECT_EQ(windowState.current, p) << "the bar lands on the new directory";
    std::string why;
    EXPECT_TRUE(CheckFileList(&why)) << why;
    EXPECT_TRUE(WindowOk());
}

TEST_F(ListsCommandTest, SpaceWaitsForAKey) {
    ListsCommand("MORE D:\\w");
    host::HeadlessPushKeys({kEnter});
    ListsCommand("SPACE");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

}  // namespace

namespace {

std::vector<KeyCode> Typed(const std::string& text) {
    std::vector<KeyCode> keys(text.begin(), text.end());
    keys.push_back(kEnter);
    return keys;
}

}  // namespace

// A line typed at the More files prompt reads host paths as the command line does; an option typed
// there is for that line only, and a word that only looks like one (a path beginning "/t") never
// turns the subtree search on.
TEST_F(ListsCommandTest, TypedLinesReadHostPathsAndKeepTheirOptionsToThemselves) {
    const std::set<std::string> w = {"D:\\w\\..", "D:\\w\\a.txt", "D:\\w\\sub"};
    const std::string host = root.string();
    ASSERT_EQ(host.rfind('/', 0), 0u);
    struct Case {
        std::string typed;
        std::set<std::string> shown;
        int keys;  // taken by the messages
    };
    const std::vector<Case> cases = {
        {host + "/w", w, 0},
        {host + "/w/", w, 0},
        {"\"" + host + "/w\"", w, 0},
        {"D:/w", w, 0},
        {host + "/w/*.txt", {"D:\\w\\a.txt"}, 0},
        {host + "/w/sub/../a.txt", {"D:\\w\\a.txt"}, 0},
        // Not an option and not a path: told and left out; nothing else changes.
        {"/tx D:\\w", w, 1},
        {"/userprof=x D:\\w", w, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host::HeadlessPushKeys({kEsc});
        ListsCommand("CLEAR");
        host::HeadlessPushKeys(Typed(c.typed));
        for (int i = 0; i < c.keys; ++i) host::HeadlessPushKeys({kEnter});
        ListsCommand("MORE");
        EXPECT_EQ(host::HeadlessPendingKeys(), 0);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(loadState.subtreeSearch, 0);
    }

    // /T searches below for its own line; the next line searches as the run does.
    host::HeadlessPushKeys({kEsc});
    ListsCommand("CLEAR");
    host::HeadlessPushKeys(Typed(host + "/w /T"));
    ListsCommand("MORE");
    EXPECT_EQ(Shown().count("D:\\w\\sub\\b.txt"), 1u);
    EXPECT_EQ(loadState.subtreeSearch, 0);
    ListsCommand("CLEAR D:\\w");
    EXPECT_EQ(Shown(), w);
    RefreshCommand("");
    EXPECT_EQ(Shown(), w);
    EXPECT_EQ(loadState.subtreeSearch, 0);
}
