// Group marking, safe marks, Unlist and Deldup on a small hand-made list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/command_handlers.h"
#include "filelist/filters_unlist.h"
#include "filelist/marks_group.h"
#include "filelist/marks_safe.h"
#include "sort/deldup.h"
#include "sort_fixture.h"

namespace {

// Group marking, safe marks and unlisting run on a small list whose marks are written as strings,
// one character for each position. SetMarks turns such a string into marks and counters, a group
// action runs, and Marks reads the result back for comparison. Marks belong to entry numbers,
// while the strings follow fileList.order, so they still fit after entries move. After an action
// the counters are compared with a fresh count over the visible entries. UnlistTest adds checks
// that the order array stays whole.
constexpr uint8_t kSet = 0x10;   // SETMARK by default
constexpr uint8_t kSafe = 0xF1;  // SAFECHAR by default

class MarksTest : public SortListFixture {
protected:
    // ".." and "EA DATA. SF" are never touched by group marking; GONE.TXT was erased.
    void Fixture() {
        // The order of these calls fixes the positions in the mark strings and in order[n]: 2 is
        // ONE.TXT, 3 TWO.SYS, 4 RO.DAT, 5 SUB, 6 GONE.TXT and 7 PLAIN. A new entry in between
        // would shift all the tables. The file sizes differ, so a wrong byte total points to the
        // entry at fault.
        Add({.dir = "C:\\A\\", .name = "..", .size = 0, .attributes = kAttrDirectory});
        Add({.dir = "C:\\A\\", .name = "EA DATA. SF", .size = 7, .attributes = kAttrHidden | kAttrSystem});
        Add({.dir = "C:\\A\\", .name = "ONE.TXT", .size = 10, .attributes = kAttrArchive});
        Add({.dir = "C:\\A\\", .name = "TWO.SYS", .size = 20, .attributes = kAttrSystem | kAttrHidden});
        Add({.dir = "C:\\A\\", .name = "RO.DAT", .size = 30, .attributes = kAttrReadOnly | kAttrArchive});
        Add({.dir = "C:\\A\\", .name = "SUB", .size = 0, .attributes = kAttrDirectory});
        Add({.dir = "C:\\A\\", .name = "GONE.TXT", .size = 40, .attributes = kAttrArchive, .mark = kMarkErased});
        Add({.dir = "C:\\A\\", .name = "PLAIN", .size = 50, .attributes = 0});
    }
    // Covers the unlisted entries too, since it runs to orderCount and not to visibleCount.
    static std::string Marks() {
        std::string s;
        for (int p = 0; p < fileList.orderCount; ++p) {
            const uint8_t m = fileList.marks[fileList.order[p]];
            // A mark that is not blank, set or safe is shown as its own byte; an erased one
            // appears as "*".
            s += m == kMarkBlank ? '.' : m == kSet ? 'M' : m == kSafe ? 'S' : static_cast<char>(m);
        }
        return s;
    }
    // The counters must always agree with the marks of the visible entries.
    static void ExpectCountersMatchMarks() {
        int files = 0, dirs = 0;
        uint64_t bytes = 0;
        for (int p = 0; p < fileList.visibleCount(); ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            // Safe and erased marks are skipped, because the counters cover set marks alone.
            if (fileList.marks[e] != kSet) continue;
            (IsFile(e) ? files : dirs) += 1;
            bytes += Size(e);
        }
        EXPECT_EQ(fileList.markedFiles, files);
        EXPECT_EQ(fileList.markedDirs, dirs);
        EXPECT_EQ(fileList.markedBytes, bytes);
    }
    static void SetMarks(const std::string& s) {
        // The counters must be cleared first, because MarkEntry adds to them.
        fileList.markedFiles = fileList.markedDirs = 0;
        fileList.markedBytes = 0;
        for (int p = 0; p < fileList.orderCount; ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            // The string needs at least one character for each entry in the order, unlisted ones
            // included.
            const char c = s[p];
            // "M" is stored as blank here and set by MarkEntry on the next line, so that it is
            // counted as well.
            fileList.marks[e] = c == '.' ? kMarkBlank : c == 'S' ? kSafe : c == '*' ? kMarkErased : kMarkBlank;
            if (c == 'M') MarkEntry(e);
        }
    }
};

TEST_F(MarksTest, GroupActionsTable) {
    Fixture();
    // MarkAll and the attribute items also take safe-marked entries, and Clear removes safe marks.
    // Inverse leaves them alone: "..M.S.*." becomes "...MSM*M". The attribute items add to the
    // marks already there. Positions 0 and 1 stay blank in every row, even for Hidden and System,
    // whose attributes "EA DATA. SF" has.
    struct Case {
        const char* before;
        MarkItem item;
        const char* after;
    } cases[] = {
        // ..  EA  ONE TWO RO  SUB GONE PLAIN
        {"........", MarkItem::MarkAll, "..MMMM*M"},
        {"..SS.S*.", MarkItem::MarkAll, "..MMMM*M"},
        {"..MSMS*M", MarkItem::Clear, "......*."},
        {"..M.S.*.", MarkItem::Inverse, "...MSM*M"},
        {"..M.....", MarkItem::Archive, "..M.M.*."},
        {"..S.....", MarkItem::Archive, "..M.M.*."},
        {"........", MarkItem::Hidden, "...M..*."},
        {"........", MarkItem::Readonly, "....M.*."},
        {"........", MarkItem::System, "...M..*."},
        {"..MM.M*.", MarkItem::PutSafe, "..SS.S*."},
        {"..S.SM*.", MarkItem::GetSafe, "..M.MM*."},
        {"..M.....", MarkItem::Quit, "..M....."},
    };
    for (const Case& c : cases) {
        std::string before = c.before;
        before[6] = '*';  // GONE.TXT is always erased
        SetMarks(before);
        RunMarkItem(c.item);
        std::string want = c.after;
        // Position 6 is forced to "*" on both sides, whatever the row has there: no group action
        // may change an erased entry.
        want[6] = '*';
        EXPECT_EQ(Marks(), want) << c.before << " item " << static_cast<int>(c.item);
        // After PutSafe no set mark is left in this table, so both counters must be 0.
        if (c.item != MarkItem::PutSafe) ExpectCountersMatchMarks();
        else EXPECT_EQ(fileList.markedFiles + fileList.markedDirs, 0);
    }
}

TEST_F(MarksTest, MarkAllCountsFilesDirsAndBytes) {
    Fixture();
    MarkAll();
    EXPECT_EQ(fileList.markedFiles, 4);  // ONE, TWO, RO, PLAIN
    EXPECT_EQ(fileList.markedDirs, 1);   // SUB
    // The 7 bytes of "EA DATA. SF" and the 40 of the erased GONE.TXT are not in the sum.
    EXPECT_EQ(fileList.markedBytes, 10u + 20 + 30 + 50);
}

TEST_F(MarksTest, InverseTwiceGivesBackMarksAndCounters) {
    Fixture();
    // The marks go to "...MSM*." and back. The safe mark at position 4 takes no part in either
    // step.
    SetMarks("..M.S.*M");
    const std::string marks = Marks();
    const auto files = fileList.markedFiles, dirs = fileList.markedDirs;
    const auto bytes = fileList.markedBytes;
    InverseMarks();
    InverseMarks();
    EXPECT_EQ(Marks(), marks);
    EXPECT_EQ(fileList.markedFiles, files);
    EXPECT_EQ(fileList.markedDirs, dirs);
    EXPECT_EQ(fileList.markedBytes, bytes);
}

TEST_F(MarksTest, AnUntouchedNameMarkedByHandStaysCounted) {
    Fixture();
    // This string also blanks the erased mark of GONE.TXT, which then takes part as an ordinary
    // file.
    SetMarks("........");
    MarkEntry(static_cast<int>(fileList.order[1]));  // "EA DATA. SF", marked with Space
    // The group items skip this name, so its mark and its share of the counters must survive all
    // three. An action that simply set the counters to 0 would fail here.
    for (MarkItem item : {MarkItem::MarkAll, MarkItem::Clear, MarkItem::Inverse}) {
        RunMarkItem(item);
        EXPECT_EQ(fileList.marks[fileList.order[1]], kSet);
        ExpectCountersMatchMarks();
    }
}

TEST_F(MarksTest, PutThenGetSafeMarksGivesBackTheMarks) {
    Fixture();
    SetMarks("..MM.M*.");
    const std::string marks = Marks();
    const auto files = fileList.markedFiles, dirs = fileList.markedDirs;
    const auto bytes = fileList.markedBytes;
    PutSafeMarks();
    // Entries put aside are no longer counted; GetSafeMarks has to add their files, directories
    // and bytes again.
    EXPECT_EQ(fileList.markedFiles + fileList.markedDirs, 0);
    EXPECT_EQ(fileList.markedBytes, 0u);
    GetSafeMarks();
    EXPECT_EQ(Marks(), marks);
    EXPECT_EQ(fileList.markedFiles, files);
    EXPECT_EQ(fileList.markedDirs, dirs);
    EXPECT_EQ(fileList.markedBytes, bytes);
}

TEST_F(MarksTest, GroupActionsLeaveUnlistedEntriesAlone) {
    // The first entry added is number 0 and the second number 1, which is how marks is indexed
    // below.
    Add({.name = "SHOWN", .size = 1});
    Add({.name = "AWAY", .size = 2, .mark = kSet, .listed = false});
    MarkAll();
    PutSafeMarks();
    EXPECT_EQ(fileList.marks[0], kSafe);
    EXPECT_EQ(fileList.marks[1], kSet);  // outside the visible part: kept as it was
    ClearMarks();
    EXPECT_EQ(fileList.marks[1], kSet);
}

TEST_F(MarksTest, SafeMarkAfterRunFollowsTheSetting) {
    Fixture();
    SetMarks("..MM.M*.");
    const int one = static_cast<int>(fileList.order[2]);
    const int plain = static_cast<int>(fileList.order[7]);
    // The mark becomes a safe one and leaves the counters: of two files and one directory, one
    // file and one directory remain.
    SafeMarkAfterRun(one);
    EXPECT_EQ(fileList.marks[one], kSafe);
    EXPECT_EQ(fileList.markedFiles, 1);
    EXPECT_EQ(fileList.markedDirs, 1);
    SafeMarkAfterRun(plain);  // not marked: nothing to put aside
    EXPECT_EQ(fileList.marks[plain], kMarkBlank);
    ExpectCountersMatchMarks();

    // With the option off, the entry keeps its set mark and stays counted after the run.
    Settings().optionFlags[static_cast<int>(Opt::SAFEMARK)] = 'N';
    const int two = static_cast<int>(fileList.order[3]);
    SafeMarkAfterRun(two);
    EXPECT_EQ(fileList.marks[two], kSet);
    ExpectCountersMatchMarks();
}

TEST_F(MarksTest, MarkCommandRunsOneItemWord) {
    Fixture();
    struct Case {
        const char* argument;
        const char* after;
    } cases[] = {
        {"MARK", "..MMMM*M"}, {"clear", "......*."}, {"ARCH", "..M.M.*."}, {"hid", "...M..*."},
        {"REA", "....M.*."}, {"SYS", "...M..*."}, {"INV", "..MMMM*M"}, {"XYZ", "......*."},
        {"QUIT", "......*."},
    };
    // The words are taken in any case, and short forms such as "ARCH" and "REA" work. An unknown
    // word changes nothing. Every case starts without set marks, so "INV" gives the same result as
    // "MARK".
    for (const Case& c : cases) {
        SetMarks("......*.");
        // RedrawList is part of the command; with no screen open it draws into nothing.
        MarkCommand(c.argument);
        EXPECT_EQ(Marks(), c.after) << c.argument;
        ExpectCountersMatchMarks();
    }
}

// Adds the check for actions that move entries out of the visible part of the list.
class UnlistTest : public MarksTest {
protected:
    // The list stays whole: listed entries first, order a permutation, the unlisted counters add up.
    static void ExpectListInvariants() {
        const int n = fileList.orderCount;
        std::vector<uint32_t> sorted(fileList.order.data(), fileList.order.data() + n);
        std::sort(sorted.begin(), sorted.end());
        // Sorted, the order must read 0, 1, 2 and so on; a lost or doubled entry breaks the row.
        // ASSERT ends the check here, before the loop below uses these values as indexes.
        for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], static_cast<uint32_t>(i));
        // The listed flag and the position must agree: set before visibleCount, clear from there
        // on.
        for (int p = 0; p < n; ++p)
            EXPECT_EQ(fileList.listed[fileList.order[p]] != 0, p < fileList.visibleCount()) << p;
        EXPECT_EQ(fileList.unlistedCount, fileList.unlistedDirs + fileList.unlistedFiles);
    }
};

TEST_F(UnlistTest, UnlistMarkedKeepsTheOrderOfBothParts) {
    Fixture();
    Add({.name = "LATE", .size = 5, .listed = false});
    // ONE.TXT, RO.DAT and PLAIN leave because they are marked, and GONE.TXT because it is erased.
    SetMarks("..MSM.*M.");  // the ninth entry is unlisted already
    const uint32_t lateEntry = fileList.order[8];
    UnlistMarked();
    ExpectListInvariants();
    // The entries just unlisted go in front of those unlisted earlier, so LATE stays last; both
    // parts keep their former order.
    EXPECT_EQ(DisplayNames(), (std::vector<std::string>{"..", "EA DATA. SF", "TWO.SYS", "SUB", "ONE.TXT",
                                                        "RO.DAT", "GONE.TXT", "PLAIN", "LATE"}));
    EXPECT_EQ(fileList.order[8], lateEntry);
    EXPECT_EQ(fileList.visibleCount(), 4);
    EXPECT_EQ(fileList.unlistedFiles, 1 + 4);
    EXPECT_EQ(fileList.unlistedBytes, 5u + 10 + 30 + 40 + 50);  // LATE's 5 bytes were unlisted before
    EXPECT_EQ(fileList.unlistedDirs, 0);
    // The safe-marked TWO.SYS stays; nothing visible is marked any more.
    EXPECT_EQ(fileList.markedFiles + fileList.markedDirs, 0);
}

TEST_F(UnlistTest, UnlistCountsDirectoriesApart) {
    Fixture();
    // SUB is marked and GONE.TXT erased, so one directory and one file leave together.
    SetMarks(".....M*.");
    UnlistMarked();
    ExpectListInvariants();
    EXPECT_EQ(fileList.unlistedDirs, 1);
    EXPECT_EQ(fileList.unlistedFiles, 1);  // GONE.TXT
    EXPECT_EQ(fileList.unlistedBytes, 40u);
}

TEST_F(UnlistTest, UnlistOnAnEmptyListDoesNothing) {
    UnlistMarked();
    EXPECT_EQ(fileList.orderCount, 0);
    EXPECT_EQ(fileList.unlistedCount, 0);
}

TEST_F(UnlistTest, DeldupKeepsTheFirstOfEveryRun) {
    for (int copy = 0; copy < 3; ++copy) {
        // Each round is a search of its own and adds the same two files again. With the extra file
        // of the first round and the last search the list has 3 + 2 + 2 + 1 = 8 entries, of which
        // 3 stay visible.
        NewSearchOf("C:\\D\\");
        Add({.dir = "C:\\D\\", .name = "A.TXT", .size = 1});
        Add({.dir = "C:\\D\\", .name = "B.TXT", .size = 2});
        if (copy == 0) Add({.dir = "C:\\E\\", .name = "A.TXT", .size = 3});  // same name, other directory
    }
    NewSearchOf("C:\\D\\");
    // Path and name both differ in case from the first copy, and the entry still counts as its
    // duplicate.
    Add({.dir = "c:\\d\\", .name = "b.txt", .size = 4});  // the same file by case
    SetCurrentSortSpec("");
    Deldup();
    ExpectListInvariants();
    EXPECT_EQ(fileList.visibleCount(), 3);
    std::vector<std::string> visible;
    for (int p = 0; p < fileList.visibleCount(); ++p) {
        const int e = static_cast<int>(fileList.order[p]);
        // The stored path ends in a backslash, so the name can follow directly.
        visible.push_back(std::string(Path(e)) + Name(e));
    }
    // Load order again (the default sort of no sort keys is Unsort): the first copies.
    EXPECT_EQ(visible, (std::vector<std::string>{"C:\\D\\A.TXT", "C:\\D\\B.TXT", "C:\\E\\A.TXT"}));
    EXPECT_EQ(fileList.unlistedFiles, 5);
    // The second and third copies of A.TXT and B.TXT and the lower-case one add up to 10 bytes.
    EXPECT_EQ(fileList.unlistedBytes, 1u + 2 + 1 + 2 + 4);
}

}  // namespace
