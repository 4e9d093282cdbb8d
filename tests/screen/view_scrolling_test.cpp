// Moving through the list: steps, pages, centring, window-edge keys, top and bottom, jumps.
#include "view_fixture.h"

namespace {

class Scrolling : public ViewScreen {
protected:
    // The position shown on window line w, read back from the screen ("F000123.DAT" names).
    static int ShownPosition(int w) {
        const std::string name = Text(Row(w), 1, 7);
        if (name[0] != 'F') return -1;
        return std::stoi(name.substr(1));
    }
    // The window line drawn as the highlight bar, or -1.
    static int BarLine() {
        for (int w = 0; w <= screenState.listLast; ++w)
            if (Roles(Row(w), 1, 1) == "B") return w;
        return -1;
    }
    // Screen must equal a fresh full drawing of the same state.
    void ExpectScreenMatchesFullRedraw(const std::string& context) {
        const auto before = Grid();
        RedrawList(0, 0);
        EXPECT_TRUE(before == Grid()) << "incremental drawing differs from a full redraw after " << context;
    }
    void Down() { RedrawList(1, 0); }
    void Up() { RedrawList(-1, 0); }
};

TEST_F(Scrolling, FiveEntriesWindowCannotMove) {
    Open();
    AddMany(5);
    Loaded();
    RedrawList(0, 1);
    EXPECT_EQ(windowState.usedLast, 4);
    PageDownCommand();
    RedrawList(0, 0);
    EXPECT_EQ(windowState.current, 4);
    EXPECT_EQ(BarLine(), 4);
    // A step past the end stays on the last entry.
    Down();
    EXPECT_EQ(windowState.current, 4);
    EXPECT_EQ(windowState.windowTop, 0);
    EXPECT_TRUE(WindowOk());
    PageUpCommand();
    EXPECT_EQ(windowState.current, 0);
}

TEST_F(Scrolling, PagingWithoutCentring) {
    Open();
    AddMany(100);
    Loaded();
    RedrawList(0, 1);
    PageDownCommand();
    RedrawList(0, 0);
    EXPECT_EQ(windowState.windowTop, 16);
    EXPECT_EQ(windowState.windowBottom, 32);
    EXPECT_EQ(windowState.current, 16);
    EXPECT_EQ(ShownPosition(0), 16);
    EXPECT_EQ(ShownPosition(16), 32);
    EXPECT_EQ(BarLine(), 0);
    EXPECT_EQ(Text(22, 0, 11), "Line=17    ");

    PageUpCommand();
    RedrawList(0, 0);
    EXPECT_EQ(windowState.windowTop, 0);
    EXPECT_EQ(windowState.windowBottom, 16);
    EXPECT_EQ(windowState.current, 16);
    EXPECT_EQ(BarLine(), 16);

    // At the end the cursor goes to the last line; a further page down beeps and changes nothing.
    SetOption(Opt::SCROLLBEEP, 'Y');
    for (int i = 0; i < 10; ++i) PageDownCommand();
    EXPECT_EQ(windowState.current, 99);
    EXPECT_EQ(windowState.windowBottom, 99);
    const int beeps = host::HeadlessBeeps();
    PageDownCommand();
    EXPECT_EQ(host::HeadlessBeeps(), beeps + 1);
    EXPECT_EQ(windowState.current, 99);
    EXPECT_EQ(windowState.windowTop, 83);
    EXPECT_TRUE(WindowOk());
    GoTop();
    PageUpCommand();
    EXPECT_EQ(host::HeadlessBeeps(), beeps + 2);
}

TEST_F(Scrolling, CentredCursorHoldsTheMiddleLine) {
    SetOption(Opt::CENTERSCROLL, 'Y');
    Open();
    AddMany(100);
    Loaded();
    RedrawList(0, 1);
    std::vector<int> bars;
    for (int i = 0; i < 99; ++i) {
        Down();
        bars.push_back(BarLine());
        ASSERT_TRUE(WindowOk()) << "after Down " << i + 1;
        ASSERT_EQ(ShownPosition(BarLine()), windowState.current);
    }
    // The bar walks down to line 8, stays there while the list scrolls under it, then walks on to
    // the last line at the end of the list.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bars[i], i + 1);
    for (int i = 8; i < 91; ++i) EXPECT_EQ(bars[i], 8) << "Down " << i + 1;
    for (int i = 91; i < 99; ++i) EXPECT_EQ(bars[i], i - 82);
    ExpectScreenMatchesFullRedraw("99 Down");
    for (int i = 0; i < 99; ++i) {
        Up();
        ASSERT_TRUE(WindowOk()) << "after Up " << i + 1;
        ASSERT_EQ(ShownPosition(BarLine()), windowState.current);
    }
    EXPECT_EQ(windowState.current, 0);
    ExpectScreenMatchesFullRedraw("99 Up");
}

TEST_F(Scrolling, OneLineMoveRewritesOnlyTheLinesThatChange) {
    Open();
    AddMany(100);
    Loaded();
    RedrawList(0, 1);
    // Inside the window: the old and the new current line, one tail formatted at most never.
    uint64_t lines = listView.linesDrawn, tails = listView.tailsFormatted;
    Down();
    EXPECT_EQ(listView.linesDrawn - lines, 2u);
    EXPECT_EQ(listView.tailsFormatted - tails, 0u);
    EXPECT_EQ(Text(22, 0, 11), "Line=2     ");
    // At the bottom line the window scrolls: two lines drawn, one new tail.
    for (int i = 0; i < 15; ++i) Down();
    lines = listView.linesDrawn;
    tails = listView.tailsFormatted;
    Down();
    EXPECT_EQ(windowState.windowTop, 1);
    EXPECT_EQ(listView.linesDrawn - lines, 2u);
    EXPECT_EQ(listView.tailsFormatted - tails, 1u);
    ExpectScreenMatchesFullRedraw("scrolling down one line");
    // And back up through the top edge.
    for (int i = 0; i < 16; ++i) Up();
    lines = listView.linesDrawn;
    tails = listView.tailsFormatted;
    Up();
    EXPECT_EQ(windowState.windowTop, 0);
    EXPECT_EQ(listView.linesDrawn - lines, 2u);
    EXPECT_EQ(listView.tailsFormatted - tails, 1u);
    ExpectScreenMatchesFullRedraw("scrolling up one line");
}

TEST_F(Scrolling, OneLineMoveAfterASwitchChangeRedrawsEveryLine) {
    Open();
    AddMany(30);
    Loaded();
    RedrawList(0, 1);
    // DROTATE drops the tails; the next one-line move must not leave old dates on the other lines.
    listView.dateShown = 1;
    InvalidateTailCache();
    Down();
    EXPECT_EQ(Text(Row(5), 59, 8), " 2-03-01");
    ExpectScreenMatchesFullRedraw("a move after a switch change");
}

TEST_F(Scrolling, TwoLineWindowWithCentring) {
    SetOption(Opt::CENTERSCROLL, 'Y');
    Open();
    AddMany(2);
    Loaded();
    RedrawList(0, 1);
    ASSERT_EQ(windowState.usedLast, 1);
    Down();
    EXPECT_EQ(BarLine(), 1);
    EXPECT_EQ(ShownPosition(0), 0);
    ExpectScreenMatchesFullRedraw("Down on a 2-line window");
    Up();
    EXPECT_EQ(BarLine(), 0);
    EXPECT_EQ(ShownPosition(1), 1);
    ExpectScreenMatchesFullRedraw("Up on a 2-line window");
}

TEST_F(Scrolling, WindowEdgeKeys) {
    Open();
    AddMany(100);
    Loaded();
    RedrawList(0, 1);
    PageDownCommand();
    RedrawList(0, 0);
    ASSERT_EQ(windowState.current, 16);
    EXPECT_EQ(WindowEdgeKey(key::CtrlPgDn), 0);
    EXPECT_EQ(windowState.current, 32);
    EXPECT_EQ(windowState.windowTop, 16);
    EXPECT_EQ(BarLine(), 16);
    EXPECT_EQ(WindowEdgeKey(0x84E0), 0);  // grey Ctrl-PgUp
    EXPECT_EQ(windowState.current, 16);
    EXPECT_EQ(BarLine(), 0);
    ExpectScreenMatchesFullRedraw("window-edge keys");
    EXPECT_EQ(WindowEdgeKey(key::Down), key::Down);

    SetOption(Opt::CENTERSCROLL, 'Y');
    EXPECT_EQ(WindowEdgeKey(key::CtrlPgDn), key::CtrlPgDn);
    EXPECT_EQ(windowState.current, 16);
}

TEST_F(Scrolling, TopAndBottom) {
    Open();
    AddMany(100);
    Loaded();
    GoBottom();
    EXPECT_EQ(windowState.current, 99);
    EXPECT_EQ(windowState.windowBottom, 99);
    EXPECT_EQ(windowState.windowTop, 83);
    RedrawList(0, 1);
    EXPECT_EQ(BarLine(), 16);
    GoTop();
    RedrawList(0, 0);
    EXPECT_EQ(BarLine(), 0);
    EXPECT_EQ(ShownPosition(0), 0);
}

TEST_F(Scrolling, CentreMoveBringsTheCurrentNearTheMiddle) {
    Open();
    AddMany(100);
    Loaded();
    CentreMove(50);
    EXPECT_EQ(windowState.current, 50);
    EXPECT_EQ(windowState.windowTop, 42);
    EXPECT_EQ(windowState.windowBottom, 58);
    CentreMove(-45);
    EXPECT_EQ(windowState.current, 5);
    EXPECT_EQ(windowState.windowTop, 0);
    CentreMove(1000);
    EXPECT_EQ(windowState.current, 99);
    EXPECT_EQ(windowState.windowBottom, 99);
    EXPECT_TRUE(WindowOk());
}

TEST_F(Scrolling, FarStepStillEndsInTheWindow) {
    // A found name jumps many positions through RedrawList's step.
    Open();
    AddMany(100);
    Loaded();
    RedrawList(0, 1);
    RedrawList(70, 0);
    EXPECT_EQ(windowState.current, 70);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(ShownPosition(BarLine()), 70);
    RedrawList(-65, 0);
    EXPECT_EQ(windowState.current, 5);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(ShownPosition(BarLine()), 5);
}

TEST_F(Scrolling, ShowFromEndsTheWindowAndPagesOn) {
    Open();
    AddMany(100);
    Loaded();
    ShowFrom(40);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(windowState.windowTop, 40);
    EXPECT_EQ(windowState.current, 48);
    ShowFrom(3);  // before the end of the first page
    EXPECT_TRUE(WindowOk());
    ShowFrom(1000);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(windowState.windowBottom, 99);

    SetOption(Opt::CENTERSCROLL, 'Y');
    ShowFrom(40);
    EXPECT_TRUE(WindowOk());
    EXPECT_EQ(windowState.current, 40);
    EXPECT_EQ(windowState.current - windowState.windowTop, 8);
}

TEST_F(Scrolling, GoToPathFindsTheEntry) {
    Open();
    AddMany(60);
    Add("D:\\OTHER\\SUB", "..", 0, kAttrDirectory);
    Add("D:\\OTHER", "Mixed Case.Txt");
    Add("D:\\Ünï", "Café.txt");
    Loaded();
    const struct { const char* path; int target; } cases[] = {
        {"D:\\DATA\\F000042.DAT", 42},
        {"d:\\data\\f000007.dat", 7},       // without regard to case
        {"D:\\OTHER\\MIXED CASE.TXT", 61},
        {"d:\\üNÏ\\CAFÉ.TXT", 62},          // case folds beyond ASCII too
        {"D:\\OTHER\\SUB", 60},              // no entry of its own: its ".." entry
        {"D:\\NOWHERE\\X", 62},              // nothing: the last position
    };
    for (bool centre : {false, true}) {
        SetOption(Opt::CENTERSCROLL, centre ? 'Y' : 'N');
        for (const auto& c : cases) {
            EXPECT_EQ(GoToPath(c.path), c.target) << c.path;
            EXPECT_EQ(windowState.current, c.target) << c.path;
            EXPECT_TRUE(WindowOk()) << c.path;
        }
    }
}

// Long random key sequences in both scrolling modes and on two screen sizes: after every key the
// window is consistent and the screen shows exactly what a full redraw would.
TEST_F(Scrolling, InvariantsHoldAfterRandomMoves) {
    for (char centre : {'N', 'Y'}) {
        for (int count : {1, 2, 17, 18, 250}) {
            SetOption(Opt::CENTERSCROLL, centre);
            Open();
            SetOption(Opt::CENTERSCROLL, centre);
            AddMany(count);
            Loaded();
            RedrawList(0, 1);
            std::mt19937 rng(1234u + static_cast<unsigned>(count) + (centre == 'Y' ? 7u : 0u));
            for (int i = 0; i < 1500; ++i) {
                const int op = static_cast<int>(rng() % 11);
                switch (op) {
                    case 0: case 1: case 2: Down(); break;
                    case 3: case 4: case 5: Up(); break;
                    case 6: PageDownCommand(); RedrawList(0, 0); break;
                    case 7: PageUpCommand(); RedrawList(0, 0); break;
                    case 8: WindowEdgeKey(rng() % 2 ? key::CtrlPgDn : key::CtrlPgUp); break;
                    case 9: CentreMove(static_cast<int>(rng() % 41) - 20); RedrawList(0, 0); break;
                    case 10: if (rng() % 2) GoTop(); else GoBottom(); RedrawList(0, 0); break;
                }
                std::string why;
                ASSERT_TRUE(CheckWindowInvariants(&why)) << "op " << op << " step " << i << ": " << why;
                ASSERT_EQ(windowState.cursorLine, windowState.current - windowState.windowTop);
                if (i % 50 == 0) ExpectScreenMatchesFullRedraw("random move " + std::to_string(i));
            }
            TearDown();
        }
    }
}

TEST_F(Scrolling, InvariantsCheckReportsAReason) {
    Open();
    AddMany(30);
    Loaded();
    std::string why;
    EXPECT_TRUE(CheckWindowInvariants(&why));
    windowState.current = 20;  // outside the window 0..16
    EXPECT_FALSE(CheckWindowInvariants(&why));
    EXPECT_NE(why.find("current below the window"), std::string::npos) << why;
    windowState.current = 0;
    windowState.windowBottom = 15;
    EXPECT_FALSE(CheckWindowInvariants(&why));
    EXPECT_NE(why.find("height"), std::string::npos) << why;
}

// Paging through a million entries costs what a window holds, not what the list holds.
TEST_F(Scrolling, MillionEntriesPageWithoutWalkingTheList) {
    Open();
    AddMany(1000000);
    Loaded();
    RedrawList(0, 1);
    const uint64_t steps = windowState.stepMoves, tails = listView.tailsFormatted, lines = listView.linesDrawn;
    for (int i = 0; i < 10; ++i) {
        PageDownCommand();
        RedrawList(0, 0);
    }
    EXPECT_EQ(windowState.current, 160);
    // Each page: at most two pages of steps, one cache fill for the page move and one for the redraw.
    EXPECT_LE(windowState.stepMoves - steps, 10u * 2 * 17);
    EXPECT_LE(listView.tailsFormatted - tails, 10u * 2 * 17);
    EXPECT_LE(listView.linesDrawn - lines, 10u * 17);

    GoBottom();
    RedrawList(0, 1);
    EXPECT_EQ(Text(22, 0, 11), "Line=1000K ");
    const uint64_t steps2 = windowState.stepMoves, tails2 = listView.tailsFormatted;
    PageUpCommand();
    RedrawList(0, 0);
    EXPECT_EQ(windowState.current, 999983);
    EXPECT_LE(windowState.stepMoves - steps2, 2u * 17);
    EXPECT_LE(listView.tailsFormatted - tails2, 2u * 17);
    EXPECT_TRUE(WindowOk());
}

}  // namespace
