// Sideways scrolling of the current line, and refitting the window to a changed screen.
#include "view_fixture.h"

namespace {

class Sideways : public ViewScreen {};

std::string Pattern(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
    return s;
}

TEST_F(Sideways, LongPathScrollsByHalfTheField) {
    Open();
    const std::string dir = "D:\\" + Pattern(46);  // with its backslash the path is 50 characters
    const std::string path = dir + "\\";
    Add(dir, "FILE.TXT");
    Add(dir, "NEXT.TXT");
    Loaded();
    RedrawList(0, 1);
    const struct { KeyCode key; int offset; } steps[] = {
        {key::CtrlRight, 17}, {0x74E0, 16}, {key::CtrlRight, 16}, {key::CtrlLeft, 0}, {0x73E0, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(ScrollCurrentLine(s.key), 0);
        EXPECT_EQ(windowState.pathOffset, s.offset);
        EXPECT_EQ(Text(Row(0), 15, 34), (path.substr(static_cast<size_t>(s.offset)) + std::string(34, ' ')).substr(0, 34));
        EXPECT_EQ(Roles(Row(0), 15, 34), std::string(34, 'B'));
    }
    // Other lines never move sideways; the next redraw shows the path from its start again.
    ScrollCurrentLine(key::CtrlRight);
    EXPECT_EQ(Text(Row(1), 15, 34), path.substr(0, 34));
    RedrawList(0, 0);
    EXPECT_EQ(Text(Row(0), 15, 34), path.substr(0, 34));
    // A vertical move resets the offsets (the key translation calls the view's hook).
    ASSERT_EQ(windowState.pathOffset, 17);
    TranslateNavKey(key::Down);
    EXPECT_EQ(windowState.pathOffset, 0);
}

TEST_F(Sideways, LongNameScrollsWithCtrlUpDown) {
    Open();
    const std::string name = "A very long file name that goes on.txt";  // 38 characters
    Add("D:\\X", name);
    Loaded();
    RedrawList(0, 1);
    const struct { KeyCode key; int offset; } steps[] = {
        // Steps of half the field; once less than half a field is left the end of the name shows.
        {0x9100, 6}, {0x9100, 12}, {0x91E0, 18}, {0x9100, 24}, {0x9100, 30}, {0x9100, 25}, {0x9100, 25},
        {0x8D00, 19}, {0x8DE0, 13},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(ScrollCurrentLine(s.key), 0);
        EXPECT_EQ(windowState.nameOffset, s.offset);
        EXPECT_EQ(Text(Row(0), 1, 14), (name.substr(static_cast<size_t>(s.offset)) + std::string(13, ' ')).substr(0, 13) + " ");
        EXPECT_EQ(Roles(Row(0), 1, 14), std::string(14, 'B'));
    }
}

TEST_F(Sideways, ShortTextsAndOtherKeys) {
    Open();
    Add("D:\\X", "SHORT.TXT");
    Loaded();
    RedrawList(0, 1);
    const auto before = Grid();
    for (KeyCode k : {key::CtrlLeft, key::CtrlRight, KeyCode(0x8D00), KeyCode(0x9100)}) {
        EXPECT_EQ(ScrollCurrentLine(k), 0);
        EXPECT_EQ(windowState.nameOffset, 0);
        EXPECT_EQ(windowState.pathOffset, 0);
    }
    EXPECT_TRUE(before == Grid());
    EXPECT_EQ(ScrollCurrentLine(key::Left), key::Left);
    EXPECT_EQ(ScrollCurrentLine(key::Enter), key::Enter);
}

TEST_F(Sideways, Utf8PathScrollsWholeCharacters) {
    Open();
    std::string dir = "D:\\";
    for (int i = 0; i < 30; ++i) dir += "é";  // two bytes, one cell each
    dir += "Z";
    Add(dir, "F.TXT");
    Loaded();
    RedrawList(0, 1);
    // 35 cells in a 34-cell field: offsets count cells, never bytes.
    EXPECT_EQ(ScrollCurrentLine(key::CtrlRight), 0);
    EXPECT_EQ(windowState.pathOffset, 17);
    EXPECT_EQ(host::HeadlessCell(Row(0), 15).ch, U'é');
    EXPECT_EQ(host::HeadlessCell(Row(0), 15 + 16).ch, U'Z');
    EXPECT_EQ(ScrollCurrentLine(key::CtrlRight), 0);
    EXPECT_EQ(windowState.pathOffset, 1);
    EXPECT_EQ(host::HeadlessCell(Row(0), 15).ch, U':');
    EXPECT_EQ(host::HeadlessCell(Row(0), 15 + 32).ch, U'Z');
}

class Refit : public ViewScreen {
protected:
    void SetUpList() {
        Open();
        AddMany(100);
        Loaded();
        RedrawList(0, 1);
        PageDownCommand();
        PageDownCommand();
        RedrawList(0, 0);
        ASSERT_EQ(windowState.current, 32);
        ASSERT_EQ(windowState.windowTop, 32);
    }
};

TEST_F(Refit, TerminalResizeRefitsTheWindow) {
    SetUpList();
    host::HeadlessResize(43, 132);
    HandleResize();  // the console's resize handling calls the view's hook
    EXPECT_EQ(screenState.listLast, 34);
    EXPECT_EQ(windowState.usedLast, 34);
    EXPECT_EQ(windowState.windowTop, 32);
    EXPECT_EQ(windowState.windowBottom, 66);
    EXPECT_EQ(windowState.current, 32);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(Text(Row(34), 1, 7), "F000066");
    EXPECT_EQ(Roles(Row(0), 1, 1), "B");
    EXPECT_EQ(Text(40, 0, 11), "Line=33    ");
    EXPECT_EQ(Text(4, 101, 9), "  Size   ");
    // The function-key label lines follow on the last two rows.
    EXPECT_EQ(Text(41).substr(0, 80), std::string(LabelLine(0)));
    EXPECT_EQ(Text(42).substr(0, 80), std::string(LabelLine(1)));
    EXPECT_EQ(Text(41).substr(80), std::string(52, ' '));

    // Back to a smaller screen with the current below the new window: the window moves down to it.
    windowState.current = 60;
    host::HeadlessResize(25, 80);
    HandleResize();
    EXPECT_EQ(windowState.usedLast, 16);
    EXPECT_EQ(windowState.windowBottom, 60);
    EXPECT_EQ(windowState.windowTop, 44);
    EXPECT_EQ(windowState.current, 60);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(Roles(Row(16), 1, 1), "B");
    EXPECT_EQ(Text(22, 0, 11), "Line=61    ");
}

TEST_F(Refit, GrowingAtTheEndOfTheListPullsTheTopUp) {
    SetUpList();
    GoBottom();
    RedrawList(0, 0);
    host::HeadlessResize(43, 80);
    RefitWindow();
    EXPECT_EQ(windowState.windowBottom, 99);
    EXPECT_EQ(windowState.windowTop, 65);
    EXPECT_EQ(windowState.current, 99);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(Roles(Row(34), 1, 1), "B");
    // Shrinking back keeps the bar on the last entry.
    host::HeadlessResize(25, 80);
    RefitWindow();
    EXPECT_EQ(windowState.current, 99);
    EXPECT_EQ(windowState.windowBottom, 99);
    EXPECT_EQ(windowState.windowTop, 83);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(Roles(Row(16), 1, 1), "B");
}

TEST_F(Refit, LabelsFollowTheHeldModifierAndTheTopAreaHookRuns) {
    SetUpList();
    static int topAreaDrawn = 0;
    topAreaDrawn = 0;
    listView.redrawTopArea = [] { ++topAreaDrawn; };
    keyboardState.shiftState = 4;  // Ctrl held
    RefitWindow();
    EXPECT_EQ(topAreaDrawn, 1);
    EXPECT_EQ(Text(23), std::string(LabelLine(4)));
    EXPECT_EQ(Text(24), std::string(LabelLine(5)));
}

TEST_F(Refit, ListHooksRefitAndGoToTheTop) {
    SetUpList();
    // Marks recounted (after a filter change): window refitted, cursor at the top, list redrawn.
    MarkEntry(3);
    RecountMarks();
    EXPECT_EQ(windowState.current, 0);
    EXPECT_EQ(Roles(Row(0), 1, 1), "B");
    EXPECT_EQ(Text(22, 44, 2), "1 ");
    // The list cleared: nothing visible.
    ClearList();
    EXPECT_EQ(windowState.usedLast, -1);
    EXPECT_TRUE(WindowOk());
}

}  // namespace
