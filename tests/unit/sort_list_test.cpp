/*
 * Loads file lists of known content, sorts them and compares the resulting order with one written
 * by hand or made by the plain comparators of sort_reference. The list lives in the global
 * fileList and the direction in sortState, shared by the sorter and the reference, so a test that
 * needs a new list halfway calls TearDown and SetUp itself. A sort starts from the order the
 * previous one left and equal entries keep that order, so the sequence of sort calls is part of
 * what is tested. The last test watches the progress hooks in sortState.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "sort/default_sort.h"
#include "sort/sort_keys.h"
#include "sort/sort_list.h"
#include "sort_fixture.h"
#include "sort_reference.h"

namespace {

using Names = std::vector<std::string>;

class SortListTest : public SortListFixture {
protected:
    // Entries are added in the order of names, which becomes the load order that ties fall back
    // on.
    void AddNames(const Names& names, const std::string& dir = "C:\\") {
        for (const auto& n : names) Add({dir, n});
    }
};

// Packs a date as year since 1980, month and day from the high bits down, so comparing the numbers
// compares the dates: Date(2024, 5, 1) is 44 << 9 | 5 << 5 | 1 = 22689. Seven bits are left for
// the year, which limits it to 1980..2107.
uint16_t Date(int y, int m, int d) { return static_cast<uint16_t>(((y - 1980) << 9) | (m << 5) | d); }
// Seconds are kept in units of two to fit five bits, so an odd second is lost: Time(23, 59, 58)
// ends in 29, and second 59 would give the same value.
uint16_t Time(int h, int m, int s) { return static_cast<uint16_t>((h << 11) | (m << 5) | (s / 2)); }

// One sort of a list of names, key by key.
TEST_F(SortListTest, NameKeysOnTheirEdgeCases) {
    // load is also the previous order for the one sort of the case, so it decides the ties; dir is
    // 1 for ascending and -1 for descending.
    struct Case { const char* what; Names load; SortKey key; int dir; Names expected; };
    // Descending reverses the key but not the ties: of b.2, A, B.1 the two with base b stay in
    // load order and A follows. The UTF-8 literals are split after the escape because a hex escape
    // takes in each hex digit behind it: "\xA9" followed directly by "cran" would read the c as
    // part of the number.
    const Case cases[] = {
        {"end of a base name is smaller than a dot, a dot smaller than letters",
         {"ABC.TXT", "ABC", "AB.X"}, SortKey::Name, 1, {"AB.X", "ABC", "ABC.TXT"}},
        {"extensions do not count for Name: ties keep their order",
         {"ABC.TXT", "abc.doc", "ABC.AAA"}, SortKey::Name, 1, {"ABC.TXT", "abc.doc", "ABC.AAA"}},
        {"Name descending, ties still in previous order",
         {"b.2", "A", "B.1"}, SortKey::Name, -1, {"b.2", "B.1", "A"}},
        {"Fullname ignores case", {"b", "A", "a.c", "B.A"}, SortKey::Fullname, 1, {"A", "a.c", "b", "B.A"}},
        {"Fullname compares in lower case: '_' before letters", {"Zed", "a", "_x"}, SortKey::Fullname, 1,
         {"_x", "a", "Zed"}},
        {"no extension compares as three blanks: after an empty one, before every other",
         {"b.a", "a.", "Z", "c.TXT", "A"}, SortKey::Extension, 1, {"a.", "Z", "A", "b.a", "c.TXT"}},
        {"Fullname folds accented, Greek and Cyrillic capitals",
         {"\xC3\xA9" "cran", "zebra", "\xC3\x89" "cran", "\xCE\xA9", "\xD0\x96", "\xCF\x89", "\xD0\xB6", "\xC3\xA9" "crao"},
         SortKey::Fullname, 1,
         {"zebra", "\xC3\xA9" "cran", "\xC3\x89" "cran", "\xC3\xA9" "crao", "\xCE\xA9", "\xCF\x89", "\xD0\x96", "\xD0\xB6"}},
        {"Name and Extension fold the same letters", {"\xC3\x89.\xC3\x89", "\xC3\xA9.\xC3\xA8", "\xC3\xA9.\xC3\xA9"},
         SortKey::Extension, 1, {"\xC3\xA9.\xC3\xA8", "\xC3\x89.\xC3\x89", "\xC3\xA9.\xC3\xA9"}},
        {"Name folds non-ASCII capitals too", {"\xC3\xA9" "b", "\xC3\x89" "a", "\xC3\xA9" "c"}, SortKey::Name, 1,
         {"\xC3\x89" "a", "\xC3\xA9" "b", "\xC3\xA9" "c"}},
        {"Extension descending puts the extension-less last", {"Z", "b.a", "c.txt"}, SortKey::Extension, -1,
         {"c.txt", "b.a", "Z"}},
        {"the text after the first dot is the extension", {"x.b.a", "y.a", "z.B"}, SortKey::Extension, 1,
         {"y.a", "z.B", "x.b.a"}},
        {"'..' counts as a name without extension", {"a.txt", "..", "b", ".profile"}, SortKey::Extension, 1,
         {"..", "b", ".profile", "a.txt"}},
        {"long names beyond the precomputed prefix",
         {"a_very_long_common_prefix_2", "a_very_long_common_prefix_10", "A_VERY_LONG_COMMON_PREFIX_1"},
         SortKey::Fullname, 1,
         {"A_VERY_LONG_COMMON_PREFIX_1", "a_very_long_common_prefix_10", "a_very_long_common_prefix_2"}},
        {"long names beyond the precomputed prefix, descending",
         {"a_very_long_common_prefix_2", "A_VERY_LONG_COMMON_PREFIX_1", "a_very_long_common_prefix_10"},
         SortKey::Fullname, -1,
         {"a_very_long_common_prefix_2", "a_very_long_common_prefix_10", "A_VERY_LONG_COMMON_PREFIX_1"}},
        {"Unsort keeps load order", {"c", "a", "b"}, SortKey::Unsort, 1, {"c", "a", "b"}},
        {"Unsort descending reverses it", {"c", "a", "b"}, SortKey::Unsort, -1, {"b", "a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Google Test runs SetUp and TearDown only once around the whole test; without these calls
        // the names of the earlier cases would still be in the list and in DisplayNames.
        TearDown();
        SetUp();
        AddNames(c.load);
        SortByKey(c.key, c.dir);
        EXPECT_EQ(DisplayNames(), c.expected);
    }
}

TEST_F(SortListTest, NumericKeys) {
    // Marks order as unsigned bytes: 0xF1 has to come last under Marked, while as a signed char it
    // would be negative and come first.
    const uint8_t mark = 0x10, safe = 0xF1;
    Add({"C:\\", "blank", 300, kAttrArchive, Date(2024, 5, 1), Time(10, 0, 0), kMarkBlank});
    Add({"C:\\", "safe", 5, kAttrReadOnly, Date(2024, 5, 1), Time(9, 0, 0), safe});
    // One more than 32 bits can hold: cut to 32 bits this size would be 0 and the entry would sort
    // next to "dir" instead of last.
    Add({"C:\\", "gone", 0x100000000ull, kAttrHidden | kAttrSystem, Date(2023, 12, 31), Time(23, 59, 58), '*'});
    Add({"C:\\", "dir", 0, kAttrDirectory, Date(2024, 6, 1), Time(0, 0, 0), mark});
    Add({"C:\\", "marked", 300, kAttrArchive | 0x100, Date(2024, 5, 1), Time(9, 0, 2), mark});

    struct Case { SortKey key; int dir; Names expected; };
    // "blank" and "marked" share the size 300, so they keep their load order in both directions.
    // Date takes the time in as well: on 2024-05-01 "safe" (9:00:00) precedes "marked" (9:00:02)
    // and "blank" (10:00:00). Tree only separates directories from the rest.
    const Case cases[] = {
        {SortKey::Size, 1, {"dir", "safe", "blank", "marked", "gone"}},
        {SortKey::Size, -1, {"gone", "blank", "marked", "safe", "dir"}},
        {SortKey::Marked, 1, {"dir", "marked", "blank", "gone", "safe"}},
        {SortKey::Attribute, 1, {"safe", "gone", "dir", "blank", "marked"}},  // only the low byte
        {SortKey::Date, 1, {"gone", "safe", "marked", "blank", "dir"}},
        {SortKey::Date, -1, {"dir", "blank", "marked", "safe", "gone"}},
        {SortKey::Tree, 1, {"blank", "safe", "gone", "marked", "dir"}},
        {SortKey::Tree, -1, {"dir", "blank", "safe", "gone", "marked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KeyInfo(c.key).name) + (c.dir > 0 ? " A" : " D"));
        // Back to load order, or the ties would depend on the case before: after Date descending,
        // Tree would give blank, marked, safe, gone instead of blank, safe, gone, marked.
        SetLoadOrder(1);
        SortByKey(c.key, c.dir);
        EXPECT_EQ(DisplayNames(), c.expected);
    }
}

TEST_F(SortListTest, CreatedAndLastReadUseTheirOwnDates) {
    // The three dates are rotated among the entries so that each of the three keys gives a
    // different order; a key reading another key's date would fail.
    Add({"C:\\", "a", 0, kAttrArchive, Date(2020, 1, 1), 0, kMarkBlank, true, Date(2022, 1, 1), Date(2021, 1, 1)});
    Add({"C:\\", "b", 0, kAttrArchive, Date(2021, 1, 1), 0, kMarkBlank, true, Date(2020, 1, 1), Date(2022, 1, 1)});
    Add({"C:\\", "c", 0, kAttrArchive, Date(2022, 1, 1), 0, kMarkBlank, true, Date(2021, 1, 1), Date(2020, 1, 1)});
    SortByKey(SortKey::Created, 1);
    EXPECT_EQ(DisplayNames(), (Names{"b", "c", "a"}));
    SortByKey(SortKey::LastRead, 1);
    EXPECT_EQ(DisplayNames(), (Names{"c", "a", "b"}));
    SortByKey(SortKey::Date, 1);
    EXPECT_EQ(DisplayNames(), (Names{"a", "b", "c"}));
}

TEST_F(SortListTest, PathsCompareByTextNotByBlock) {
    Add({"C:\\B\\", "1"});
    Add({"c:\\a\\", "2"});
    Add({"C:\\A\\SUB\\", "3"});
    NewSearchOf("C:\\B\\");
    Add({"C:\\B\\", "4"});
    Add({"C:\\A\\", "5"});
    SortByKey(SortKey::Path, 1);
    EXPECT_EQ(DisplayNames(), (Names{"2", "5", "3", "1", "4"}));
    // The groups of equal paths change places, but within a group "2" stays before "5" and "1"
    // before "4".
    SortByKey(SortKey::Path, -1);
    EXPECT_EQ(DisplayNames(), (Names{"1", "4", "3", "2", "5"}));
}

TEST_F(SortListTest, SuccessiveSortsCombine) {
    // The Name sort leaves a.h, a.c, a, b.c, b.h, c. The Extension sort then groups by extension
    // and keeps the names ascending in each group, so the key sorted last is the main one.
    AddNames({"b.c", "a.h", "b.h", "a.c", "c", "a"});
    SortByKey(SortKey::Name, 1);
    SortByKey(SortKey::Extension, 1);
    EXPECT_EQ(DisplayNames(), (Names{"a", "c", "a.c", "b.c", "a.h", "b.h"}));

    // NAPD: name ascending, then path descending; paths decide, names within a path.
    TearDown();
    SetUp();
    Add({"C:\\A\\", "y"});
    Add({"C:\\B\\", "x"});
    Add({"C:\\A\\", "x"});
    Add({"C:\\B\\", "y"});
    SetCurrentSortSpec("NAPD");
    // The spec is applied from left to right, one sort for each pair of key letter and direction,
    // so Path is sorted last and is the key left in lastSortKey.
    DefaultSort();
    std::vector<std::string> full;
    // Each name occurs in both directories, so only path and name together identify an entry.
    for (uint32_t e : Order()) full.push_back(std::string(Path(e)) + Name(e));
    EXPECT_EQ(full, (Names{"C:\\B\\x", "C:\\B\\y", "C:\\A\\x", "C:\\A\\y"}));
    EXPECT_EQ(sortState.lastSortKey, static_cast<int>(SortKey::Path));
}

TEST_F(SortListTest, UnlistedEntriesGoLastInTheirPreviousOrder) {
    Add({"C:\\", "small", 1});
    // The sizes of the hidden entries would place them among the others, and descending would put
    // hidden2 (99) before hidden1 (50); neither may happen, as the size is ignored once both
    // entries are unlisted.
    Add({"C:\\", "hidden1", 50, kAttrArchive, 0, 0, kMarkBlank, false});
    Add({"C:\\", "big", 100});
    Add({"C:\\", "hidden2", 99, kAttrArchive, 0, 0, kMarkBlank, false});
    Add({"C:\\", "middle", 10});
    for (int dir : {1, -1}) {
        SetLoadOrder(1);
        SortByKey(SortKey::Size, dir);
        Names got = DisplayNames();
        // The first three places belong to the listed entries.
        EXPECT_EQ(Names(got.begin() + 3, got.end()), (Names{"hidden1", "hidden2"}));
    }
    // Checks the order left by the last pass of the loop, the descending one.
    EXPECT_EQ(DisplayNames(), (Names{"big", "middle", "small", "hidden1", "hidden2"}));
}

TEST_F(SortListTest, PrecomputedKeysAgreeWithTheComparators) {
    // Names with long shared prefixes, mixed case, dots and a few unlisted entries.
    std::mt19937 rng(12345);
    const char* stems[] = {"img_20230101_1200", "IMG_20230101_1200", "report", "\xC3\x89" "cran", "\xC3\xA9" "cran",
                           "x.y.z", "..", "very_long_directory_like_name_\xCE\xA9", "very_long_directory_like_name_\xCF\x89", "\xD0\x96"};
    const char* exts[] = {"", ".txt", ".TXT", ".c", ".", ".tar.gz", ".Doc"};
    // The second and third differ only in case and must tie. The last two share 23 characters and
    // differ in the 24th, so a comparison that stops at a short prefix would take them for equal.
    const char* dirs[] = {"C:\\", "C:\\SRC\\", "c:\\src\\", "D:\\A\\VERY\\LONG\\PATH\\NAME\\", "D:\\A\\VERY\\LONG\\PATH\\NAMF\\"};
    for (int i = 0; i < 1500; ++i) {
        SortEntry e;
        e.dir = dirs[rng() % 5];
        e.name = std::string(stems[rng() % 10]) + std::to_string(rng() % 40) + exts[rng() % 7];
        // Drops number and extension now and then, which makes many exactly equal names whose
        // order rests on the previous position alone.
        if (rng() % 9 == 0) e.name = stems[rng() % 10];
        e.size = rng() % 50;
        e.attributes = rng() % 2 ? kAttrDirectory : static_cast<uint32_t>(rng() % 0x40);
        e.writeDate = static_cast<uint16_t>(rng() % 4);
        e.writeTime = static_cast<uint16_t>(rng() % 3);
        e.mark = (rng() % 3 == 0) ? 0x10 : kMarkBlank;
        e.listed = rng() % 10 != 0;
        Add(e);
    }
    const uint32_t n = static_cast<uint32_t>(fileList.orderCount);
    std::vector<uint32_t> start = Order();
    // Shuffled so that the previous position differs from the entry number; otherwise a sorter
    // that broke ties by entry number would pass unnoticed.
    std::shuffle(start.begin(), start.end(), rng);
    for (int k = 0; k < kSortKeyCount; ++k) {
        const SortKey key = static_cast<SortKey>(k);
        for (int dir : {1, -1}) {
            SCOPED_TRACE(std::string(KeyInfo(key).name) + (dir > 0 ? " A" : " D"));
            // Neither SortList nor the reference takes a direction as argument; the reference
            // reads it from here in each comparison.
            sortState.sortDirection = dir;
            std::vector<uint32_t> fast = start, slow = start;
            SortList(fast.data(), n, key, true, false);
            sort_reference::Sort(slow.data(), n, key);
            // The whole arrays can be compared because the order is total: two different entries
            // never tie, since the position decides in the end.
            ASSERT_EQ(fast, slow);
            // And it is sorted by the comparator.
            for (uint32_t p = 0; p + 1 < n; ++p)
                ASSERT_LT(sort_reference::Compare(key, slow[p], slow[p + 1]), 0) << p;
        }
    }
}

// Number keys are sorted through one 64-bit number per entry (the key above the position) when both
// fit, by comparisons otherwise: either way the comparator's order, for whole lists and parts of one.
TEST_F(SortListTest, NumberKeysOfAnyRangeAgreeWithTheComparators) {
    // sizeSpan is the divisor for random sizes and is not used when wide is set, so its 0 there
    // never reaches the % operator.
    struct Range { const char* what; uint64_t sizeSpan; bool wide; };
    // 5000 positions need 13 bits: with sizes below 2^40 that makes 53 bits and fits one 64-bit
    // number, while sizes of the full 64 bits leave no room for the position.
    const Range ranges[] = {
        {"sizes below 2^40", uint64_t{1} << 40, false},
        {"sizes over the whole 64 bits", 0, true},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.what);
        TearDown();
        SetUp();
        std::mt19937_64 rng(777);
        for (int i = 0; i < 5000; ++i) {
            SortEntry e;
            e.name = "n" + std::to_string(i);
            e.size = range.wide ? rng() : rng() % range.sizeSpan;
            // Every seventh entry gets one of three sizes at the end of the range: 0 to 2, or the
            // three largest 64-bit values.
            if (i % 7 == 0) e.size = range.wide ? ~uint64_t{0} - rng() % 3 : rng() % 3;  // many ties
            e.attributes = static_cast<uint32_t>(rng() % 0x40);
            e.writeDate = static_cast<uint16_t>(rng());
            e.writeTime = static_cast<uint16_t>(i % 5 == 0 ? 0 : rng());
            e.createDate = static_cast<uint16_t>(rng() % 4);
            e.accessDate = static_cast<uint16_t>(rng());
            e.mark = rng() % 4 == 0 ? 0x10 : kMarkBlank;
            e.listed = rng() % 10 != 0;
            Add(e);
        }
        const uint32_t n = static_cast<uint32_t>(fileList.orderCount);
        std::vector<uint32_t> start = Order();
        std::shuffle(start.begin(), start.end(), rng);
        // Under Unsort the reference has no key to compare, so the previous position alone
        // decides, whatever the direction.
        for (SortKey key : {SortKey::Size, SortKey::Marked, SortKey::Attribute, SortKey::Date, SortKey::Created,
                            SortKey::LastRead, SortKey::Tree, SortKey::Unsort}) {
            for (int dir : {1, -1}) {
                // The whole list, its first third and a single entry.
                for (uint32_t count : {n, n / 3, 1u}) {
                    SCOPED_TRACE(std::string(KeyInfo(key).name) + (dir > 0 ? " A " : " D ") + std::to_string(count));
                    sortState.sortDirection = dir;
                    std::vector<uint32_t> fast = start, slow = start;
                    SortList(fast.data(), count, key, true, false);
                    sort_reference::Sort(slow.data(), count, key);
                    // Both vectors are compared in full, so for a shorter count this also shows
                    // that the entries behind count were left where they were.
                    ASSERT_EQ(fast, slow);
                }
            }
        }
    }
}

TEST_F(SortListTest, LargeSortedAndReversedInputsStayFast) {
    // Already sorted input is the worst case of a quicksort that pivots on its first element.
    for (int i = 0; i < 200000; ++i) Add({"C:\\", "f" + std::to_string(1000000 + i), static_cast<uint64_t>(i)});
    SortByKey(SortKey::Size, 1);
    SortByKey(SortKey::Size, 1);
    // Meets fully sorted input that has to be turned round completely; the Unsort after it gets
    // the reversed list.
    SortByKey(SortKey::Fullname, -1);
    SortByKey(SortKey::Unsort, 1);
    sortState.sortDirection = 1;
    // By previous position the list is already in order, so this sort leaves it unchanged and the
    // checks below still see the result of SortByKey.
    sort_reference::Sort(fileList.order.data(), static_cast<uint32_t>(fileList.orderCount), SortKey::Unsort);
    EXPECT_EQ(Name(static_cast<int>(fileList.order[0])), std::string("f1000000"));
    EXPECT_EQ(Name(static_cast<int>(fileList.order[199999])), std::string("f1199999"));
}

// ---- progress ----------------------------------------------------------------------------------

struct ProgressLog {
    int boxes = 0;
    std::string boxName;
    bool showSorting = false;
    // The count passed in each progress call, in the order of the calls.
    std::vector<uint32_t> steps;
    uint32_t total = 0;
};
// At namespace scope because the hooks capture nothing. It adds up over sorts, so it is cleared
// before a sort that is to be counted by itself.
ProgressLog progressLog;

TEST_F(SortListTest, ProgressHooksEverySixteenStepsAndFullAtTheEndWhenThermoIsOn) {
    progressLog = ProgressLog{};
    sortState.box = [](std::string_view name, bool showSorting) {
        ++progressLog.boxes;
        progressLog.boxName = std::string(name);
        progressLog.showSorting = showSorting;
    };
    sortState.progress = [](uint32_t steps, uint32_t total) {
        progressLog.steps.push_back(steps);
        progressLog.total = total;
    };
    // 7919 has no factor in common with 2000, so each number from 0 to 1999 occurs once, in
    // scattered order: 0, 1919, 1838 and so on.
    for (int i = 0; i < 2000; ++i) Add({"C:\\", "n" + std::to_string((i * 7919) % 2000)});
    SortByKey(SortKey::Fullname, 1);
    EXPECT_EQ(progressLog.boxes, 1);
    EXPECT_EQ(progressLog.boxName, "Fullname");
    EXPECT_TRUE(progressLog.showSorting);
    ASSERT_GT(progressLog.steps.size(), 2u);
    EXPECT_EQ(progressLog.total, 2000u);
    // The entries in place so far: growing, and the whole list at the end.
    for (size_t i = 0; i < progressLog.steps.size(); ++i) {
        EXPECT_LE(progressLog.steps[i], 2000u);
        if (i > 0) { EXPECT_LE(progressLog.steps[i - 1], progressLog.steps[i]); }
    }
    EXPECT_EQ(progressLog.steps.back(), 2000u);
    // The counts never fall, so this shows that the full count was reported only once, at the very
    // end.
    EXPECT_LT(progressLog.steps[progressLog.steps.size() - 2], 2000u);

    // A number key: the same box, growing counts and the full list at the end.
    progressLog = ProgressLog{};
    // No entry was given a date of its own, so all keys tie; the count must still grow to 2000.
    SortByKey(SortKey::Date, -1);
    EXPECT_EQ(progressLog.boxes, 1);
    EXPECT_EQ(progressLog.boxName, "Date");
    ASSERT_FALSE(progressLog.steps.empty());
    EXPECT_TRUE(std::is_sorted(progressLog.steps.begin(), progressLog.steps.end()));
    EXPECT_EQ(progressLog.steps.back(), 2000u);
    EXPECT_EQ(progressLog.total, 2000u);

    // Unsort shows no box; THERMO "N" shows nothing.
    progressLog = ProgressLog{};
    SortByKey(SortKey::Unsort, 1);
    EXPECT_EQ(progressLog.boxes, 0);
    Settings().optionFlags[static_cast<int>(Opt::THERMO)] = 'N';
    SortByKey(SortKey::Size, 1);
    EXPECT_EQ(progressLog.boxes, 0);
    EXPECT_TRUE(progressLog.steps.empty());

    // A list of fewer than 16 partition steps shows the box and, at its end, the full thermometer.
    Settings().optionFlags[static_cast<int>(Opt::THERMO)] = 'Y';
    TearDown();
    SetUp();
    sortState.box = [](std::string_view, bool) { ++progressLog.boxes; };
    sortState.progress = [](uint32_t steps, uint32_t) { progressLog.steps.push_back(steps); };
    AddNames({"c", "b", "a", "d"});
    SortByKey(SortKey::Name, 1);
    EXPECT_EQ(progressLog.boxes, 1);
    // Four entries give no report on the way, only the closing one with the full count.
    EXPECT_EQ(progressLog.steps, std::vector<uint32_t>{4});
}

}  // namespace
