// Every key must order a varied list strictly, over every pair and triple, in both directions: the
// quicksort relies on it, ".." and unlisted entries included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "sort/sort_keys.h"
#include "sort/sort_list.h"
#include "sort_fixture.h"
#include "sort_reference.h"

namespace {

using sort_reference::Compare;
using sort_reference::CompareTail;

// Supplies a list in which many entries tie on one key and differ on another, such as equal sizes
// with different names, or names that differ just in case or extension. Ties are what push a
// comparison on to its later steps.
class SortKeysTest : public SortListFixture {
protected:
    void AddVariedList() {
        // d2 is one more than d1, 22639 against 22638, so the date keys meet both equal and
        // neighbouring values.
        const uint16_t d1 = (44 << 9) | (3 << 5) | 14, d2 = (44 << 9) | (3 << 5) | 15;
        const SortEntry entries[] = {
            {"C:\\WORK\\", "..", 0, kAttrDirectory, d1, 0},
            {"C:\\WORK\\", "ABC", 10, kAttrArchive, d1, 100, 0x10},
            {"C:\\WORK\\", "abc.txt", 10, kAttrArchive, d1, 100},
            {"C:\\WORK\\", "ABC.TXT", 5, kAttrReadOnly, d2, 0, 0xF1},
            {"C:\\WORK\\", "AB.X", 0xFFFFFFFFFFull, kAttrHidden, d2, 1, '*'},
            {"C:\\WORK\\", "ab", 7, kAttrDirectory, d1, 100},
            {"C:\\WORK\\", ".bashrc", 7, kAttrArchive, d1, 100},
            {"C:\\WORK\\", "a.b.c", 7, kAttrArchive | kAttrSystem, d1, 100},
            {"C:\\WORK\\", "readme.", 1, kAttrArchive, d1, 100},
            {"C:\\WORK\\", "Z", 1, kAttrArchive, d1, 100, 0x10, false},
            {"C:\\WORK\\", "y", 2, kAttrArchive, d2, 100, kMarkBlank, false},
            {"c:\\work\\", "x.TXT", 3, kAttrArchive, d2, 100},
            {"C:\\WORK\\SUB\\", "..", 0, kAttrDirectory, d2, 5},
            {"C:\\WORK\\SUB\\", "long_name_more_than_16_chars.txt", 100, kAttrArchive, d2, 5},
            {"C:\\WORK\\SUB\\", "long_name_more_than_16_chars.doc", 100, kAttrArchive, d2, 6},
            {"C:\\WORK\\SUB\\", "LONG_NAME_MORE_THAN_16_CHARS.txt", 100, kAttrArchive, d2, 7},
            {"C:\\WORK\\SUB\\", "long_name_more_than_16_chars", 100, kAttrDirectory, d2, 7},
            {"C:\\WORK\\SUB\\", "_under", 0, kAttrArchive, 0, 0},
            {"C:\\WORK\\SUB\\", "[bracket.]", 0, kAttrArchive, 0, 0},
            {"C:\\WORK\\SUB\\", "\xC3\xBCml.TXT", 0, kAttrArchive, 0, 0},
            {"D:\\", "ABC", 10, kAttrArchive, d1, 100, 0x10, false},
        };
        for (const SortEntry& e : entries) Add(e);
        // Forgetting the shared path makes the next Add build a second path block for the same
        // directory, so equal paths no longer mean equal references.
        NewSearchOf("C:\\WORK\\");
        Add({"C:\\WORK\\", "ABC", 10, kAttrArchive, d1, 100});  // same text, another path block
    }
};

// Comparisons may return any positive or negative number, so just their signs can be matched
// against each other.
int Sign(int x) { return (x > 0) - (x < 0); }

TEST_F(SortKeysTest, EveryComparatorIsAStrictOrderInBothDirections) {
    AddVariedList();
    const uint32_t n = static_cast<uint32_t>(fileList.entryCount);
    // Previous positions: a shuffle, so that the tail is exercised against the keys.
    std::vector<uint32_t> pos(n);
    for (uint32_t i = 0; i < n; ++i) pos[i] = i;
    std::shuffle(pos.begin(), pos.end(), std::mt19937(7));
    // Positions are a permutation, so no two entries share one and the last tie-break can always
    // decide. The fixed seed keeps a failure repeatable.
    for (uint32_t i = 0; i < n; ++i) fileList.orderPos[i] = pos[i];

    for (int k = 0; k < kSortKeyCount; ++k) {
        const SortKey key = static_cast<SortKey>(k);
        for (int dir : {1, -1}) {
            // Compare takes no direction argument; it depends on this shared state, which must be
            // set before the first call.
            sortState.sortDirection = dir;
            SCOPED_TRACE(std::string(KeyInfo(key).name) + (dir > 0 ? " A" : " D"));
            for (uint32_t a = 0; a < n; ++a) {
                ASSERT_EQ(Compare(key, a, a), 0) << a;
                for (uint32_t b = 0; b < n; ++b) {
                    if (a == b) continue;
                    int ab = Compare(key, a, b), ba = Compare(key, b, a);
                    ASSERT_NE(ab, 0) << a << " " << b;
                    ASSERT_EQ(Sign(ab), -Sign(ba)) << a << " " << b;
                    // The pair with a and b swapped comes up in another turn of the loops, so the
                    // triple check needs just the case a before b. It then demands that a comes
                    // before each c that b precedes.
                    if (ab >= 0) continue;
                    for (uint32_t c = 0; c < n; ++c)
                        if (Compare(key, b, c) < 0) { ASSERT_LT(Compare(key, a, c), 0) << a << " " << b << " " << c; }
                }
            }
        }
    }
}

// The unlisted entry has both the first name, A, and the first position, 0, so nothing but the
// rule for unlisted entries can put it last. Listed entries of equal size go by position, 1 before
// 2, and the direction does not turn that round.
TEST_F(SortKeysTest, TailPutsUnlistedLastInBothDirectionsAndBreaksTiesByPosition) {
    int listed = Add({"C:\\", "B", 1});
    int unlisted = Add({"C:\\", "A", 1, kAttrArchive, 0, 0, kMarkBlank, false});
    int other = Add({"C:\\", "C", 1});
    fileList.orderPos[listed] = 2;
    fileList.orderPos[unlisted] = 0;
    fileList.orderPos[other] = 1;
    for (int dir : {1, -1}) {
        sortState.sortDirection = dir;
        EXPECT_LT(Compare(SortKey::Fullname, listed, unlisted), 0);
        EXPECT_GT(Compare(SortKey::Fullname, unlisted, listed), 0);
        EXPECT_LT(Compare(SortKey::Size, other, listed), 0);  // equal sizes: the earlier position first
    }
    // The direction is still -1 here and 5 comes back as 5, so the tail does not apply the
    // direction to a key's result. In the next line the unlisted entry overrides a result of -5.
    EXPECT_EQ(CompareTail(5, listed, other), 5);
    EXPECT_EQ(CompareTail(-5, unlisted, other), 1);
}

TEST_F(SortKeysTest, KeyLetters) {
    // The place of a letter in this text is the number of its SortKey, so reordering the enum or
    // the table breaks the test. Adding 32 gives the lower-case letter in ASCII.
    const char* letters = "FNEPSMADCLTU";
    for (int k = 0; k < kSortKeyCount; ++k) {
        EXPECT_EQ(kSortKeyTable[k].letter, letters[k]);
        EXPECT_EQ(SortKeyFromLetter(letters[k]), k);
        EXPECT_EQ(SortKeyFromLetter(static_cast<char>(letters[k] + 32)), k);
    }
    EXPECT_EQ(SortKeyFromLetter('X'), -1);
    EXPECT_EQ(SortKeyFromLetter('1'), -1);
    EXPECT_STREQ(KeyInfo(SortKey::LastRead).name, "LastRead");
}

}  // namespace
