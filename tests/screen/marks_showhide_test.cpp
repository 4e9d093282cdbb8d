// MARK and SHOWHIDE through their menus and argument words, on the headless screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command_handlers.h"
#include "control/command_table.h"
#include "filelist/filters_showhide.h"
#include "filelist/loader.h"
#include "filelist/marks_group.h"
#include "menus/menu_bar.h"
#include "platform/terminal/exit_actions.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view_fixture.h"

namespace {

constexpr KeyCode kEsc = 0x011B;
char32_t Ch(int row, int col) { return host::HeadlessCell(row, col).ch; }
KeyCode Letter(char c) { return static_cast<KeyCode>(static_cast<unsigned char>(c)); }

class MarksScreenTest : public ViewScreen {
protected:
    void SetUp() override {
        OpenForCommands();
        Add("D:\\W", "..", 0, kAttrDirectory);
        Add("D:\\W", "ALPHA.TXT", 10, kAttrArchive);
        Add("D:\\W", "BETA.SYS", 20, kAttrSystem | kAttrHidden);
        Add("D:\\W", "CFG", 0, kAttrDirectory | kAttrHidden);
        Add("D:\\W", "DELTA.RO", 30, kAttrReadOnly);
        Add("D:\\W", "ECHO", 0, kAttrDirectory);
        Add("D:\\W", "FOX.TXT", 40, 0);
        Loaded();
        RedrawList(0, 1);
    }
    static std::vector<std::string> Visible() {
        std::vector<std::string> out;
        for (int p = 0; p < fileList.visibleCount(); ++p) out.emplace_back(Name(static_cast<int>(fileList.order[p])));
        return out;
    }
    static std::string MarkedNames() {
        std::string out;
        for (int p = 0; p < fileList.visibleCount(); ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            if (IsMarked(e)) out += std::string(Name(e)) + ' ';
        }
        return out;
    }
    // The unlisted counters as a fresh count would give them, and the listed entries in front.
    static void ExpectUnlistedConsistent() {
        int dirs = 0, files = 0;
        uint64_t bytes = 0;
        for (int e = 0; e < fileList.entryCount; ++e) {
            if (fileList.listed[e]) continue;
            if (fileList.attributes[e] & kAttrDirectory) ++dirs; else { ++files; bytes += Size(e); }
        }
        EXPECT_EQ(fileList.unlistedDirs, dirs);
        EXPECT_EQ(fileList.unlistedFiles, files);
        EXPECT_EQ(fileList.unlistedBytes, bytes);
        EXPECT_EQ(fileList.unlistedCount, fileList.unlistedDirs + fileList.unlistedFiles);
        for (int p = 0; p < fileList.orderCount; ++p)
            EXPECT_EQ(fileList.listed[fileList.order[p]] != 0, p < fileList.visibleCount()) << p;
    }
};

TEST_F(MarksScreenTest, MarkMenuRunsOneChoice) {
    host::HeadlessPushKeys({Letter('a')});
    MarkCommand("");
    EXPECT_EQ(MarkedNames(), "ALPHA.TXT ");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    // The list is drawn again over the menu: the marked line shows the mark character.
    EXPECT_EQ(Ch(Row(1), 0), host::Cp437ToUnicode(0x10));
}

TEST_F(MarksScreenTest, MarkMenuStaysWithMenuToStay) {
    SetOption(Opt::MENUTOSTAY, 'Y');
    host::HeadlessPushKeys({Letter('m'), Letter('P'), Letter('i'), kEsc});
    MarkCommand("");
    // Mark all, put them aside, inverse: the safe-marked entries stay aside, ".." is never touched.
    EXPECT_EQ(MarkedNames(), "");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    host::HeadlessPushKeys({Letter('g'), Letter('q')});
    MarkCommand("");
    EXPECT_EQ(MarkedNames(), "ALPHA.TXT BETA.SYS CFG DELTA.RO ECHO FOX.TXT ");
}

TEST_F(MarksScreenTest, MarkMenuOpensAtRowFiveColumnThirty) {
    host::HeadlessPushKeys({kEsc});
    MarkCommand("");  // left with Esc: nothing runs and the menu is still on the screen
    EXPECT_EQ(Ch(5, 30), host::Cp437ToUnicode(0xC9));
    EXPECT_EQ(Text(6, 31, 8), "Mark all");
    EXPECT_EQ(Text(15, 31, 4), "Quit");
    EXPECT_EQ(MarkedNames(), "");
}

TEST_F(MarksScreenTest, ShowHideWordsHideTwoKindsInOneCommand) {
    ShowHideCommand("Hidden Hide System Hide");
    EXPECT_EQ(showSwitches.showHidden, 0);
    EXPECT_EQ(showSwitches.showSystem, 0);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"..", "ALPHA.TXT", "DELTA.RO", "ECHO", "FOX.TXT"}));
    EXPECT_EQ(fileList.unlistedFiles, 1);
    EXPECT_EQ(fileList.unlistedDirs, 1);  // CFG is a hidden directory, and stays a directory
    EXPECT_EQ(fileList.unlistedBytes, 20u);
    ExpectUnlistedConsistent();
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(windowState.current, 0);
}

TEST_F(MarksScreenTest, HideThenShowDirectoriesGivesBackTheList) {
    SetCurrentSortSpec("ND");
    ShowHideCommand("R H");  // something else hidden first, so the sort and filters combine
    const std::vector<std::string> before = Visible();
    ShowHideCommand("dir hide");
    EXPECT_EQ(Visible(), (std::vector<std::string>{"FOX.TXT", "BETA.SYS", "ALPHA.TXT"}));
    EXPECT_EQ(fileList.unlistedDirs, 3);
    ShowHideCommand("D SHOW");
    EXPECT_EQ(Visible(), before);
    ExpectUnlistedConsistent();
}

TEST_F(MarksScreenTest, ShowingByAnotherKindKeepsTheCountersRight) {
    // CFG (a hidden directory) is hidden as a hidden file, then shown by the directory switch.
    ShowHideCommand("H H D H H S D S");
    EXPECT_EQ(fileList.visibleCount(), 7);
    EXPECT_EQ(fileList.unlistedCount, 0);
    EXPECT_EQ(fileList.unlistedDirs, 0);
    EXPECT_EQ(fileList.unlistedFiles, 0);
    EXPECT_EQ(fileList.unlistedBytes, 0u);
    ExpectUnlistedConsistent();
}

TEST_F(MarksScreenTest, ShowHideMenusAndCutShortWords) {
    host::HeadlessPushKeys({Letter('s'), Letter('h')});  // System, Hide
    ShowHideCommand("");
    EXPECT_EQ(showSwitches.showSystem, 0);
    host::HeadlessPushKeys({Letter('h')});  // the action of a lone kind word comes from the menu
    ShowHideCommand("READ");
    EXPECT_EQ(showSwitches.showReadOnly, 0);
    host::HeadlessPushKeys({kEsc});
    ShowHideCommand("HIDDEN");
    EXPECT_EQ(showSwitches.showHidden, 1);
    ShowHideCommand("NOTHING HIDE");
    EXPECT_EQ(showSwitches.showHidden, 1);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    ExpectUnlistedConsistent();
}

TEST_F(MarksScreenTest, ShowHideWordsThenMenuWithMenuToStay) {
    SetOption(Opt::MENUTOSTAY, 'Y');
    host::HeadlessPushKeys({Letter('d'), Letter('h'), Letter('q')});
    ShowHideCommand("S H");
    EXPECT_EQ(showSwitches.showSystem, 0);
    EXPECT_EQ(showSwitches.showDirs, 0);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

}  // namespace
