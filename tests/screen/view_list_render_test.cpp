// The list view's drawing: header, list lines, tails, footer, on 80 x 25 and 132 x 43.
#include "view_fixture.h"

#include "view/entry_format.h"

namespace {

class ListRender : public ViewScreen {
protected:
    // Six entries of D:\DOCS covering the name layouts, directory markers and attribute letters.
    void AddFixture() {
        Add("D:\\DOCS", "README.TXT", 1234, kAttrArchive);
        Add("D:\\DOCS", "..", 0, kAttrDirectory);
        Add("D:\\DOCS", "SUB", 0, kAttrDirectory);
        Add("D:\\DOCS", "LONG FILE NAME.DOCUMENT", 5000000, kAttrArchive | kAttrReadOnly);
        Add("D:\\DOCS", "A", 0, kAttrHidden | kAttrSystem);
        Add("D:\\DOCS", "ABC.", 42, kAttrArchive);
        Loaded();
    }
    std::string SpaceText() {
        host::FsAllocate info;
        EXPECT_EQ(host::DosQueryFSInfo(4, info), 0);
        return FitNumber(info.FreeBytes(), 13, ',');
    }
};

TEST_F(ListRender, GoldenScreen80x25) {
    Open(25, 80);
    AddFixture();
    RedrawList(0, 1);

    EXPECT_EQ(Text(4), " Filename      Fullpath                            Size     Date (W)        Attr");
    const char* const lines[] = {
        " README  .TXT  D:\\DOCS\\                               1234  3-05-97 14:07   A---",
        " ..            D:\\DOCS\\                           <PARENT>  3-05-97 14:07   ----",
        " SUB           D:\\DOCS\\                            <-DIR->  3-05-97 14:07   ----",
        " LONG FILE NAM D:\\DOCS\\                            5000000  3-05-97 14:07   A--R",
        " A             D:\\DOCS\\                                  0  3-05-97 14:07   -SH-",
        " ABC           D:\\DOCS\\                                 42  3-05-97 14:07   A---",
    };
    for (int w = 0; w < 6; ++w) EXPECT_EQ(Text(Row(w)), lines[w]) << "window line " << w;
    for (int w = 6; w <= 16; ++w) EXPECT_EQ(Text(Row(w)), std::string(80, ' ')) << "window line " << w;

    std::string footer = "Line=1     Files=4     Size=5,001,276     M=0     *Toggle D:Space=";
    const std::string space = SpaceText();
    footer += space + std::string(14 - space.size(), ' ');
    EXPECT_EQ(Text(22), footer);

    // Colours: header, mark column, highlight bar on the current line, normal lines, footer.
    EXPECT_EQ(Roles(4, 0, 80), std::string(80, 'h'));
    EXPECT_EQ(Roles(Row(0), 0, 80), "k" + std::string(79, 'B'));
    EXPECT_EQ(Roles(Row(1), 0, 80), "k" + std::string(79, 'd'));
    EXPECT_EQ(Roles(Row(9), 0, 80), std::string(80, 'd'));
    EXPECT_EQ(Roles(22, 0, 80), std::string(80, 'f'));
    EXPECT_EQ(windowState.cursorLine, 0);
}

TEST_F(ListRender, WideScreenGivesNameExtraToTheNameField) {
    SetOption(Opt::NAMEPERCENT, '4');
    Open(43, 132);
    ASSERT_EQ(screenState.nameExtra, 20);
    AddFixture();
    RedrawList(0, 1);

    // Name field 33 cells, path field 66, tail from column 101.
    const std::string line3 = Text(Row(3));
    EXPECT_EQ(line3.substr(0, 35), " LONG FILE NAME.DOCUMENT           ");
    EXPECT_EQ(line3.substr(35, 66), "D:\\DOCS\\" + std::string(58, ' '));
    EXPECT_EQ(line3.substr(101), "  5000000  3-05-97 14:07   A--R");
    EXPECT_EQ(Text(4).substr(0, 50), " Filename                          Fullpath       ");
    EXPECT_EQ(Text(4).substr(101), "  Size     Date (W)        Attr");
    // 35 window lines; the footer on row 40; the whole footer row in FOOTING.
    EXPECT_EQ(screenState.listLast, 34);
    EXPECT_EQ(Text(40).substr(0, 23), "Line=1     Files=4     ");
    EXPECT_EQ(Roles(40, 0, 132), std::string(132, 'f'));
    EXPECT_EQ(Text(Row(34)), std::string(132, ' '));
}

TEST_F(ListRender, SwitchesChangeHeaderAndTails) {
    Open();
    AddFixture();
    listView.dateShown = 1;
    listView.showSize = 0;
    RedrawList(0, 1);
    EXPECT_EQ(Text(4, 49, 20), "Allocated  Date (C) ");
    // Creation date and time; the allocated size of 1234 bytes is 1536.
    EXPECT_EQ(Text(Row(0), 49, 31), "     1536  2-03-01  4:05   A---");
    // The footer totals follow showSize when nothing is marked.
    EXPECT_EQ(Text(22, 28, 13), "5,002,240    ");

    listView.dateShown = 2;
    RedrawList(0, 0);
    EXPECT_EQ(Text(4, 65, 3), "(R)");
    EXPECT_EQ(Text(Row(0), 49, 31), "     1536 12-31-24 23:59   A---");
}

TEST_F(ListRender, MarkedFilesDriveTheSizeAndMFields) {
    Open();
    const int a = Add("D:\\X", "ONE", 1000);
    const int b = Add("D:\\X", "TWO", 2500);
    Add("D:\\X", "THREE", 7);
    Loaded();
    MarkEntry(a);
    MarkEntry(b);
    for (int showSize : {1, 0}) {
        listView.showSize = showSize;
        RedrawList(0, 1);
        EXPECT_EQ(Text(22, 23, 27), "Size=3,500         M=2     ") << "showSize " << showSize;
    }
    // The mark character in column 0: SETMARK (0x10, a right-pointing triangle) in MARKFILES.
    EXPECT_EQ(host::HeadlessCell(Row(0), 0).ch, host::Cp437ToUnicode(0x10));
    EXPECT_EQ(Roles(Row(1), 0, 1), "k");
    EXPECT_EQ(Text(Row(2), 0, 1), " ");
}

TEST_F(ListRender, ErasedEntryShowsStarAndErasedTail) {
    Open();
    Add("D:\\X", "GONE.TXT", 10);
    Add("D:\\X", "KEPT.TXT", 10);
    Loaded();
    fileList.marks[0] = kMarkErased;
    RedrawList(0, 1);
    EXPECT_EQ(Text(Row(0)), "*GONE    .TXT  D:\\X\\" + std::string(29, ' ') + "           has been erased     ");
}

TEST_F(ListRender, ThreeEntriesBlankTheRestOfTheWindow) {
    Open();
    // Something on every row first, so that blanking shows.
    for (int r = 0; r < 25; ++r) FillCells('#', 80, 0x07, Pos(r, 0));
    Add("D:\\X", "A1");
    Add("D:\\X", "A2");
    Add("D:\\X", "A3");
    Loaded();
    RedrawList(0, 1);
    EXPECT_EQ(windowState.usedLast, 2);
    for (int w = 0; w < 3; ++w) EXPECT_EQ(Text(Row(w), 1, 2), "A" + std::to_string(w + 1));
    for (int w = 3; w <= 16; ++w) {
        EXPECT_EQ(Text(Row(w)), std::string(80, ' '));
        EXPECT_EQ(Roles(Row(w), 0, 80), std::string(80, 'd'));
    }
}

// An empty list keeps its frame: the header, blank lines, and a footer of zeros in place of old counts.
TEST_F(ListRender, EmptyListKeepsHeaderAndFooterAndBlanksTheWindow) {
    Open();
    for (int r = 0; r < 25; ++r) FillCells('#', 80, 0x07, Pos(r, 0));
    FitUsedLast();
    GoTop();
    RedrawList(0, 1);
    EXPECT_EQ(Text(4, 0, 24), " Filename      Fullpath ");
    for (int w = 0; w <= 16; ++w) EXPECT_EQ(Text(Row(w)), std::string(80, ' '));
    EXPECT_EQ(Text(22, 0, 50), "Line=0     Files=0     Size=0             M=0     ");
    // The mark-mode field draws nothing on an empty list.
    const std::string footer = Text(22);
    DrawMarkModeField();
    EXPECT_EQ(Text(22), footer);
}

TEST_F(ListRender, EverythingUnlistedClearsTheOldLines) {
    Open();
    Add("D:\\X", "A1");
    Add("D:\\X", "A2");
    Loaded();
    RedrawList(0, 1);
    ASSERT_EQ(Text(Row(1), 1, 2), "A2");
    // Both entries filtered out, as Unlist does.
    for (int e = 0; e < 2; ++e) fileList.listed[e] = 0;
    fileList.unlistedFiles = 2;
    fileList.unlistedCount = 2;
    fileList.unlistedBytes = fileList.totalBytes;
    FitUsedLast();
    GoTop();
    RedrawList(0, 1);
    EXPECT_EQ(Text(Row(0)), std::string(80, ' '));
    EXPECT_EQ(Text(Row(1)), std::string(80, ' '));
    EXPECT_EQ(Text(22, 0, 23), "Line=1     Files=0     ");
    EXPECT_TRUE(WindowOk());
}

TEST_F(ListRender, MarkModeFieldAndPowerColour) {
    Open();
    Add("D:\\X", "A1");
    Loaded();
    const struct { int mode; int shift; const char* text; const char* roles; } cases[] = {
        {0, 0, "*Toggle", "fffffff"},
        {1, 0, "*Mark  ", "fffffff"},
        {2, 0, "*Unmark", "fffffff"},
        {1, 3, "*Mark  ", "PPPPPPP"},   // Shift held: the power mark
        {0, 64, "*Toggle", "fffffff"},  // Caps Lock alone with POWERMARK "S"
    };
    for (const auto& c : cases) {
        listView.markMode = c.mode;
        keyboardState.shiftState = c.shift;
        RedrawList(0, 1);
        EXPECT_EQ(Text(22, 50, 7), c.text) << c.mode << "/" << c.shift;
        EXPECT_EQ(Roles(22, 50, 7), c.roles) << c.mode << "/" << c.shift;
    }
    // The console redraws the field through its hook when the modifiers change.
    keyboardState.shiftState = 0;
    ASSERT_NE(consoleHooks.drawMarkModeField, nullptr);
    consoleHooks.drawMarkModeField();
    EXPECT_EQ(Roles(22, 50, 7), "fffffff");
}

TEST_F(ListRender, DriveWhoseFreeSpaceCannotBeReadShowsZero) {
    Open();
    Add("D:\\X", "A1");
    Loaded();
    host::HostInjectFault(host::HostService::QueryFSInfo, 1, 21);
    RedrawList(0, 1);
    EXPECT_EQ(Text(22, 58, 22), "D:Space=0             ");
    host::HostClearFaults();
    DrawDriveSpace();
    EXPECT_EQ(Text(22, 58, 8), "D:Space=");
    EXPECT_NE(Text(22, 66, 1), "0");
}

TEST_F(ListRender, UpperDispAppliesToNamesAndPathsButNotTails) {
    SetOption(Opt::UPPERDISP, 'L');
    Open();
    Add("D:\\Docs", "ReadMe.Txt", 5, kAttrArchive | kAttrReadOnly);
    Loaded();
    RedrawList(0, 1);
    EXPECT_EQ(Text(Row(0)), " readme  .txt  d:\\docs\\" + std::string(26, ' ') + "        5  3-05-97 14:07   A--R");
}

TEST_F(ListRender, Utf8NamesTakeTheirCells) {
    Open();
    Add("D:\\Ünï", "日本語.txt", 1);
    Add("D:\\Ünï", "naïve café résumé notes.txt", 1);
    Loaded();
    RedrawList(0, 1);
    // A short name of wide characters: base padded to 8 cells, then the extension.
    EXPECT_TRUE(Text(Row(0)).starts_with(" 日本語  .txt  D:\\Ünï\\ ")) << Text(Row(0));
    EXPECT_EQ(host::HeadlessCell(Row(0), 15).ch, U'D');
    // A long UTF-8 name is cut to 13 cells without splitting a character.
    EXPECT_TRUE(Text(Row(1)).starts_with(" naïve café ré D:")) << Text(Row(1));
    EXPECT_EQ(host::HeadlessCell(Row(1), 15).ch, U'D');
}

TEST_F(ListRender, NumbersTooWideForTheirFieldAreScaled) {
    Open();
    Add("D:\\BIG", "HUGE.IMG", 5ull << 40);  // 5 TiB
    Loaded();
    RedrawList(0, 1);
    EXPECT_EQ(Text(22, 28, 13), "5,242,880M   ");
    EXPECT_EQ(Text(Row(0), 49, 9), " 5242880M");
}

}  // namespace
