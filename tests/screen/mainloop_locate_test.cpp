// Finding entries by name: the locate box, the alphabetic scan, the "." key.
#include "console/history.h"
#include "control/locate.h"
#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

// Drives the locate box, the letter scan and the dot key by queued keys, then compares the current
// entry, the box text and the history with what is expected. Every Go starts the program anew on
// the same six files with the parent entry current, so the positions in the traces count from 0.
// The names are picked for the search: two begin with AP, and FILE occurs only in the middle of
// one. The last test calls FindName itself on the list a finished run leaves loaded.
class MainLoopLocate : public MainLoopScreen {
protected:
    void SetUp() override {
        MainLoopScreen::SetUp();
        for (const char* n : {"APPLE.TXT", "APRICOT.TXT", "BANANA.TXT", "CHERRY.TXT", "MYTXTFILE.DOC", "ZEBRA.TXT"})
            MakeFile(n);
    }
    // Sorted by name: 0 "..", 1 APPLE.TXT, 2 APRICOT.TXT, 3 BANANA.TXT, 4 CHERRY.TXT, 5 MYTXTFILE.DOC,
    // 6 ZEBRA.TXT.
    RunEnd Go(std::vector<Press> keys) { return Run(keys, 25, 80, {"/SFA"}); }
    // The first list is taken by value and extended, so calls can be nested and the caller's own
    // lists stay unchanged.
    static std::vector<Press> Join(std::vector<Press> a, const std::vector<Press>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(MainLoopLocate, BoxShowsPromptAndTypedText) {
    Go(Join({kSlash}, TypedText("apr")));
    EXPECT_NE(Text(1, 0, 80).find("Enter characters of filename to locate."), std::string::npos);
    EXPECT_EQ(Text(2, 1, 6), "> apr ");
    EXPECT_EQ(CurrentName(), "APRICOT.TXT");
}

TEST_F(MainLoopLocate, TypingFollowsTheNameAndTabGoesToTheNext) {
    struct Case {
        std::vector<Press> keys;
        const char* expected;
        const char* why;
    };
    // Some rows add a Down after the box closes, to show that the keys reach the list again: "ch"
    // finds 4, and Esc and Down give 5. In the Backspace row "bx" has no match and the place stays
    // at 3, where the shortened "b" matches again.
    const Case cases[] = {
        {Join({kSlash}, TypedText("a")), "APPLE.TXT", "first A"},
        {Join({kSlash}, TypedText("apr")), "APRICOT.TXT", "the search goes on from the last match"},
        {Join(Join({kSlash}, TypedText("ap")), {kTab}), "APRICOT.TXT", "Tab: the next match"},
        {Join(Join({kSlash}, TypedText("ap")), {kTab, kTab}), "APPLE.TXT", "Tab wraps to the top"},
        {Join({kSlash}, TypedText("*file")), "MYTXTFILE.DOC", "* finds the text anywhere"},
        {Join({kSlash}, TypedText("*")), "..", "* alone does not search"},
        {Join({kSlash}, TypedText("q")), "..", "no match: nothing moves"},
        {Join(Join({kSlash}, TypedText("ch")), {kEsc, kDown}), "MYTXTFILE.DOC", "Esc keeps the place"},
        {Join(Join({kSlash}, TypedText("b")), {kEnter, kDown}), "CHERRY.TXT", "Enter keeps the place"},
        {Join(Join({kSlash}, TypedText("bx")), {0x0E08}), "BANANA.TXT", "Backspace searches again"},
    };
    for (const Case& c : cases) {
        Go(c.keys);
        EXPECT_EQ(CurrentName(), c.expected) << c.why;
        EXPECT_TRUE(StateOk()) << c.why;
    }
}

TEST_F(MainLoopLocate, EnterAddsToHistoryEscDoesNot) {
    Go(Join(Join({kSlash}, TypedText("ban")), {kEnter}));
    EXPECT_EQ(HistoryCurrent(), "ban");
    Go(Join(Join({kSlash}, TypedText("ban")), {kEsc}));
    // This holds only if the history of the run before is gone, as that run did store "ban".
    EXPECT_NE(HistoryCurrent(), "ban");
    // Recalled with Up in a second locate, and found again.
    Go(Join(Join(Join({kSlash}, TypedText("ch")), {kEnter, kHome, kSlash, kUp}), {}));
    EXPECT_EQ(CurrentName(), "CHERRY.TXT");
    EXPECT_EQ(Text(2, 3, 3), "ch ");
}

// The first Up in the box takes the newest line, wherever an earlier recall left the history.
TEST_F(MainLoopLocate, FirstUpRecallsTheNewestLine) {
    std::vector<Press> keys = Join({kSlash}, TypedText("ban"));
    keys = Join(keys, Join({kEnter, kSlash}, TypedText("che")));
    // The two Ups pass "che" and reach "ban", which Enter accepts. The last Up must still give
    // "che", so accepting a recalled line does not make it the newest.
    keys = Join(keys, {kEnter, kSlash, kUp, kUp, kEnter, kSlash, kUp});
    Go(keys);
    EXPECT_EQ(Text(2, 1, 6), "> che ");
    EXPECT_EQ(CurrentName(), "CHERRY.TXT");
}

TEST_F(MainLoopLocate, LocateBoxGoesAndBarComesBack) {
    Go(Join(Join({kSlash}, TypedText("ch")), {kEnter}));
    EXPECT_EQ(Text(1, 0, 10), "║    Copy ");
    EXPECT_EQ(windowState.current, 4);
}

TEST_F(MainLoopLocate, AlphaScanSearchesLettersCtrlAOpensMenusAgain) {
    SetOption(Opt::ALPHASCAN, 'Y');
    // With the scan off, c would open the Copy pull-down; row 4 still showing the column heading
    // proves that it did not.
    Go(TypedText("c"));
    EXPECT_EQ(CurrentName(), "CHERRY.TXT");
    EXPECT_EQ(Text(4, 1, 8), "Filename") << "no pull-down opened";

    // From the last entry the scan wraps to the top.
    Go({kEnd, Typed('a')});
    EXPECT_EQ(CurrentName(), "APPLE.TXT");
    // End is position 6; the first a wraps to 1 and the second goes on to 2.
    Go({kEnd, Typed('a'), Typed('a')});
    EXPECT_EQ(CurrentName(), "APRICOT.TXT") << "the next A after the current one";

    // Ctrl-A turns the scan off for this run, so c is a menu letter again and the current entry
    // stays at 0.
    Go({kCtrlA, Typed('c')});
    EXPECT_EQ(CurrentName(), "..");
    EXPECT_NE(Text(4, 0, 80).find("Normal"), std::string::npos) << "the Copy pull-down is open";
}

TEST_F(MainLoopLocate, DotJumpsToNextParentEntry) {
    Go({kDown, kDown, Typed('.')});
    EXPECT_EQ(CurrentName(), "..") << "wraps to the only parent entry";

    SetOption(Opt::SHOWDIRS, 'N');
    const int before = host::HeadlessBeeps();
    // Without the parent entry APPLE.TXT is at 0 and Down reaches APRICOT.TXT at 1, where the dot
    // leaves it.
    Go({kDown, Typed('.')});
    EXPECT_EQ(CurrentName(), "APRICOT.TXT") << "hidden: .. is gone, APPLE.TXT comes first";
    EXPECT_GT(host::HeadlessBeeps(), before) << "without directories shown, . is no list key";
}

// FindName directly: the text is upper-cased and its trailing blanks cut; a miss changes nothing.
TEST_F(MainLoopLocate, FindNameAnswers) {
    Go({});
    EXPECT_EQ(FindName("cherry  ", 0, 0), 4);
    EXPECT_EQ(windowState.current, 4);
    EXPECT_EQ(FindName("nothing", 0, 0), -1);
    EXPECT_EQ(windowState.current, 4);
    // The start position is itself searched: 5 is MYTXTFILE.DOC, and the answer is 5.
    EXPECT_EQ(FindName("*.doc", 5, 1), 5);
    // Seven entries take positions 0 to 6, so 7 is the first start past the end.
    EXPECT_EQ(FindName("a", 7, 1), 1) << "a start past the end wraps";
    EXPECT_TRUE(StateOk());
}

}  // namespace
