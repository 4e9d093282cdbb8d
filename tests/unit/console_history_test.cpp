/*
 * Checks the store of earlier input lines, which lie oldest first in one buffer, each ended by a
 * zero byte. historyUsed counts the bytes taken and historyPos is the offset where the current
 * line starts; adding a line makes it the current one, and stepping moves that offset round in a
 * ring. The tests work on the global historyState and count on finding it empty.
 */
#include "console/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ConsoleHistory : public ::testing::Test {
protected:
    // The stored lines from the oldest on.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const HistoryState& h = historyState;
        for (int p = 0; p < h.historyUsed;) {
            std::string line(h.buffer + p);
            out.push_back(line);
            // The extra 1 steps over the terminator to the start of the next line.
            p += static_cast<int>(line.size()) + 1;
        }
        return out;
    }
};

TEST_F(ConsoleHistory, AddKeepsLinesBackToBackWithTerminators) {
    HistoryAdd("first");
    HistoryAdd("second");
    EXPECT_EQ(historyState.historyUsed, 13);
    EXPECT_EQ(historyState.historyPos, 6);
    // 5 + 1 + 6 + 1 = 13 bytes are in use and one more zero follows the last line. The length 14
    // is spelled out because the literal has zero bytes inside.
    EXPECT_EQ(std::string(historyState.buffer, 14), std::string("first\0second\0\0", 14));
    EXPECT_EQ(HistoryCurrent(), "second");
}

// The newest line is current after an add, so the first step back already gives the one before it.
TEST_F(ConsoleHistory, PrevWalksToOlderLinesAndWrapsToTheNewest) {
    HistoryAdd("first");
    HistoryAdd("second");
    HistoryAdd("third");
    EXPECT_EQ(HistoryPrev(), "second");
    EXPECT_EQ(HistoryPrev(), "first");
    EXPECT_EQ(HistoryPrev(), "third");
    EXPECT_EQ(HistoryPrev(), "second");
}

TEST_F(ConsoleHistory, NextWalksToNewerLinesAndWrapsToTheOldest) {
    HistoryAdd("first");
    HistoryAdd("second");
    EXPECT_EQ(HistoryNext(), "first");
    EXPECT_EQ(HistoryNext(), "second");
    EXPECT_EQ(HistoryNext(), "first");
}

TEST_F(ConsoleHistory, EmptyHistoryAnswersNothing) {
    EXPECT_TRUE(HistoryEmpty());
    EXPECT_EQ(HistoryPrev(), "");
    EXPECT_EQ(HistoryNext(), "");
    EXPECT_EQ(HistoryCurrent(), "");
    HistoryRemove(0);
    EXPECT_EQ(historyState.historyUsed, 0);
}

// 1024 characters and their terminator use 1025 bytes, and the closing zero lands at index 1025.
// One character more is refused outright, not cut.
TEST_F(ConsoleHistory, RefusesEmptyAndOverlongLines) {
    HistoryAdd("");
    EXPECT_TRUE(HistoryEmpty());
    HistoryAdd(std::string(1025, 'x'));
    EXPECT_TRUE(HistoryEmpty());
    HistoryAdd(std::string(1024, 'y'));  // the longest line fits the buffer with both zero bytes
    EXPECT_EQ(historyState.historyUsed, 1025);
    EXPECT_EQ(historyState.buffer[1024], '\0');
    EXPECT_EQ(historyState.buffer[1025], '\0');
    HistoryAdd("next");  // pushes the long line out
    EXPECT_EQ(Lines(), (std::vector<std::string>{"next"}));
}

// Each line costs 101 bytes. The eleventh would make 1111, so "a" goes. For the 301 bytes of the
// long line, dropping two leaves 808 + 301 = 1109, still too much; dropping three gives 707 + 301
// = 1008.
TEST_F(ConsoleHistory, FullHistoryDropsOldestLinesUntilTheNewOneFits) {
    // Ten lines of 100 characters take 1010 bytes.
    for (char c = 'a'; c < 'a' + 10; ++c) HistoryAdd(std::string(100, c));
    EXPECT_EQ(historyState.historyUsed, 1010);
    HistoryAdd(std::string(100, 'k'));
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), std::string(100, 'b'));
    EXPECT_EQ(lines.back(), std::string(100, 'k'));
    EXPECT_EQ(historyState.historyUsed, 1010);
    EXPECT_EQ(HistoryCurrent(), std::string(100, 'k'));

    // A line of 300 needs three of the old lines to go.
    HistoryAdd(std::string(300, 'z'));
    lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.front(), std::string(100, 'e'));
    EXPECT_LE(historyState.historyUsed, kHistoryBytes);
}

TEST_F(ConsoleHistory, RemoveTakesOutOneLine) {
    HistoryAdd("one");
    HistoryAdd("two");
    HistoryAdd("three");
    // The argument is a byte offset, not a line number: "one" and its zero fill 0 to 3. The later
    // lines close up, leaving 4 + 6 = 10 bytes.
    HistoryRemove(4);  // "two"
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(historyState.historyUsed, 10);
    EXPECT_EQ(historyState.buffer[10], '\0');
}

// A zero byte separates lines in the buffer, so one kept inside a line would split it in two.
TEST_F(ConsoleHistory, AZeroByteEndsTheAddedLine) {
    HistoryAdd(std::string("ab\0cd", 5));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ab"}));
}

}  // namespace
