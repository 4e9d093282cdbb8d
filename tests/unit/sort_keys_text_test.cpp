/*
 * Checks how a text of key and direction letters is parsed, held as the current sort spec, applied
 * to the list and extended by new sort choices. ParseSortSpec turns the text into steps, and
 * DefaultSort sorts by the spec that SetCurrentSortSpec stored. RecordSortChoice extends both that
 * spec and the sort option at the end of loadState.refreshSpec. Spec and refresh text are shared
 * program state, so tests reset them or set them before use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sort/default_sort.h"
#include "sort/sort_list.h"
#include "sort/sort_record.h"
#include "sort_fixture.h"

namespace {

using Names = std::vector<std::string>;

std::string Steps(std::string_view keys) {
    std::string out;
    for (const SortStep& s : ParseSortSpec(keys)) {
        out += KeyInfo(s.key).letter;
        out += s.direction < 0 ? 'D' : 'A';
    }
    return out;
}

TEST(SortSpec, PairsOfKeyAndDirection) {
    struct Case { const char* keys; const char* steps; };
    const Case cases[] = {
        {"DD", "DD"}, {"NAPD", "NAPD"}, {"napd", "NAPD"}, {"FA", "FA"},
        {"", "UA"},        // nothing: load order
        {"X1", "UA"},      // an unknown first letter counts as U
        {"1", "UA"},
        {"NAX1PD", "NA"},  // a later unknown letter ends the list
        {"N", "NA"},       // no direction letter: ascending
        {"NXSD", "NASD"},  // anything but D is ascending
        {"UD", "UD"},
    };
    for (const Case& c : cases) EXPECT_EQ(Steps(c.keys), c.steps) << c.keys;
}

// The limit is 15 characters. A text of 16 returns 0 and is cut to 14, seven whole pairs, because
// a cut at 15 would part a key from its direction.
TEST(SortSpec, CurrentSortSpecKeepsWholePairsWithinFifteen) {
    ResetSortState();
    EXPECT_EQ(SetCurrentSortSpec("FANAPDSDEADTAUA"), 1);
    EXPECT_EQ(CurrentSortSpec(), "FANAPDSDEADTAUA");
    EXPECT_EQ(SetCurrentSortSpec("FANAPDSDEADTAUAD"), 0);
    EXPECT_EQ(CurrentSortSpec(), "FANAPDSDEADTAU");
    ResetSortState();
}

class DefaultSortTest : public SortListFixture {
protected:
    void AddCount(int n) {
        // Names count down, f3, f2, f1 for n = 3, so load order is not already name order.
        for (int i = 0; i < n; ++i) Add({"C:\\", "f" + std::to_string(n - i)});
    }
};

int notices = 0;

TEST_F(DefaultSortTest, NoticeOnlyPastTwoHundredFifty) {
    sortState.defaultSortNotice = [] { ++notices; };
    struct Case { int count; const char* keys; int notices; };
    const Case cases[] = {{250, "DD", 0}, {251, "DD", 1}, {251, "", 0}, {251, "X1", 1}};
    for (const Case& c : cases) {
        // SetUp resets the program state, so each case gets an empty list and the notice hook has
        // to be set again.
        TearDown();
        SetUp();
        sortState.defaultSortNotice = [] { ++notices; };
        notices = 0;
        AddCount(c.count);
        SetCurrentSortSpec(c.keys);
        DefaultSort();
        EXPECT_EQ(notices, c.notices) << c.count << " " << c.keys;
    }
}

TEST_F(DefaultSortTest, UnknownFirstLetterShowsLoadOrder) {
    Add({"C:\\", "b"});
    Add({"C:\\", "c"});
    Add({"C:\\", "a"});
    // Sorting by name first moves the entries, so the later result b, c, a shows that load order
    // was really restored.
    SetCurrentSortSpec("FA");
    DefaultSort();
    EXPECT_EQ(DisplayNames(), (Names{"a", "b", "c"}));
    SetCurrentSortSpec("X1");
    DefaultSort();
    EXPECT_EQ(DisplayNames(), (Names{"b", "c", "a"}));
    EXPECT_EQ(sortState.lastSortKey, static_cast<int>(SortKey::Unsort));
}

TEST_F(DefaultSortTest, RecordingBuildsTheRefreshOptionAndTheSpec) {
    loadState.refreshSpec = "\"C:\\X\" ";
    SortRecorder rec;
    RecordSortChoice(rec, SortKey::Name, 1);
    EXPECT_EQ(loadState.refreshSpec, "\"C:\\X\" /SNA ");
    EXPECT_EQ(CurrentSortSpec(), "NA");
    RecordSortChoice(rec, SortKey::Extension, -1);
    EXPECT_EQ(loadState.refreshSpec, "\"C:\\X\" /SNAED ");
    EXPECT_EQ(CurrentSortSpec(), "NAED");

    // Past 15 characters the oldest pairs go: the newest sort is the primary order.
    for (SortKey k : {SortKey::Size, SortKey::Date, SortKey::Path, SortKey::Tree, SortKey::Marked, SortKey::Fullname})
        RecordSortChoice(rec, k, 1);
    // Eight pairs would make 16 characters, so the oldest, NA, is dropped whole and 14 remain.
    EXPECT_EQ(CurrentSortSpec(), "EDSADAPATAMAFA");
    EXPECT_EQ(loadState.refreshSpec, "\"C:\\X\" /SEDSADAPATAMAFA ");

    // A new command starts its own option and a fresh keys.
    SortRecorder next;
    RecordSortChoice(next, SortKey::Size, -1);
    EXPECT_EQ(CurrentSortSpec(), "SD");
    EXPECT_EQ(loadState.refreshSpec, "\"C:\\X\" /SEDSADAPATAMAFA /SSD ");
}

TEST_F(DefaultSortTest, RecordingNeverPassesTheRefreshLimit) {
    // The text starts at limit - 5 characters and /SNA with its blank brings it to the limit. A
    // second pair would pass limit + 1, so the older pair leaves the option, while the spec keeps
    // all three.
    loadState.refreshSpec = std::string(kRefreshSpecMax - 6, 'x') + ' ';
    SortRecorder rec;
    RecordSortChoice(rec, SortKey::Name, 1);
    RecordSortChoice(rec, SortKey::Size, -1);
    RecordSortChoice(rec, SortKey::Date, 1);
    EXPECT_LE(loadState.refreshSpec.size(), kRefreshSpecMax + 1);
    EXPECT_EQ(loadState.refreshSpec.substr(kRefreshSpecMax - 5), "/SDA ");
    EXPECT_EQ(CurrentSortSpec(), "NASDDA");

    // Here there is no room for an option at all: the refresh text keeps its size, yet the spec
    // still records the choice.
    loadState.refreshSpec = std::string(kRefreshSpecMax, 'x') + ' ';
    SortRecorder full;
    RecordSortChoice(full, SortKey::Name, 1);
    EXPECT_EQ(loadState.refreshSpec.size(), kRefreshSpecMax + 1);
    EXPECT_EQ(CurrentSortSpec(), "NA");
}

}  // namespace
