/*
 * Drives the global fileList through AddEntry and checks that its parallel arrays, counters and
 * text arena stay in step. An entry's name and path are references into the arena, and the
 * caller's shared reference lets the entries of one directory use one path block. Storage must be
 * created with AllocList before entries are accepted, and again after a reset or clear.
 * FileListStore does this for each test, while FileListMemory leaves it to the tests so that they
 * can make allocations fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "filelist/file_list.h"
#include "filelist/show_switches.h"
#include "settings/settings_block.h"

namespace {

class FileListStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(AllocList(), 1); }
    static EntryData Entry(const char* name, uint64_t size = 0, uint32_t attr = kAttrArchive) {
        EntryData e;
        e.name = name;
        e.size = size;
        // Rounds up to whole blocks of 512 bytes: size 7 gives 518 / 512 = 1 block, so 512, and
        // size 0 stays 0.
        e.allocSize = (size + 511) / 512 * 512;
        e.attributes = attr;
        // Packed DOS date with years counted from 1980: 17, 3 and 5 mean 5 March 1997. The time
        // below is 14:07 in the same manner.
        e.writeDate = (17 << 9) | (3 << 5) | 5;
        e.writeTime = (14 << 11) | (7 << 5);
        return e;
    }
};

TEST_F(FileListStore, GrowsInStepsOf512AndKeepsTheNullSlots) {
    TextRef shared = 0;
    // Stops one short of the capacity, because the slot after the last entry must stay null.
    for (int i = 0; i < 511; ++i) ASSERT_EQ(AddEntry("C:\\D", Entry("F"), shared), 1);
    EXPECT_EQ(fileList.capacity, 512);
    EXPECT_EQ(fileList.names[511], 0u);
    ASSERT_EQ(AddEntry("C:\\D", Entry("LAST"), shared), 1);  // the 512th entry
    // Growth comes with the entry that takes the last slot, not with the one after it, so that
    // slot 512 is there to hold the null.
    EXPECT_EQ(fileList.capacity, 1024);
    EXPECT_EQ(fileList.entryCount, 512);
    EXPECT_EQ(fileList.orderCount, 512);
    EXPECT_EQ(fileList.names[512], 0u);
    EXPECT_EQ(fileList.paths[512], 0u);
    EXPECT_GE(fileList.order.size(), 1024u);
    EXPECT_GE(fileList.names.size(), 1025u);
    EXPECT_STREQ(Name(511), "LAST");
    // The order array must survive the move to larger storage with each entry still at its own
    // index.
    for (int i = 0; i < 512; ++i) ASSERT_EQ(fileList.order[i], uint32_t(i));
}

TEST_F(FileListStore, ManyEntriesStayInPlaceAndCountOnce) {
    TextRef shared = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        std::string name = "N" + std::to_string(i);
        ASSERT_EQ(AddEntry("C:\\BIG", Entry(name.c_str(), 3), shared), 1);
    }
    EXPECT_EQ(fileList.entryCount, n);
    // 100000 / 512 is 195 in whole numbers, so the capacity is 196 x 512 = 100352.
    EXPECT_EQ(fileList.capacity, (n / 512 + 1) * 512);
    EXPECT_EQ(fileList.totalBytes, uint64_t(3) * n);
    EXPECT_STREQ(Name(54321), "N54321");
    // Compares addresses, not text: the first and the last entry use the very same path block.
    EXPECT_EQ(Path(0), Path(n - 1));
}

TEST_F(FileListStore, SharedPathBlockUntilTheLoaderStartsAnotherDirectory) {
    TextRef shared = 0;
    AddEntry("C:\\A", Entry("ONE"), shared);
    AddEntry("C:\\A", Entry("TWO"), shared);
    EXPECT_EQ(fileList.paths[0], fileList.paths[1]);
    EXPECT_STREQ(Path(0), "C:\\A\\");
    // Zero makes the next AddEntry store a new path block. Without this, THREE would be filed
    // under C:\A.
    shared = 0;
    AddEntry("C:\\B", Entry("THREE"), shared);
    EXPECT_NE(fileList.paths[2], fileList.paths[1]);
    EXPECT_STREQ(Path(2), "C:\\B\\");
    ClearList();  // frees the shared block once (the sanitizer build checks it)
    EXPECT_EQ(fileList.capacity, 0);
    EXPECT_EQ(fileList.entryCount, 0);
    ClearList();  // a cleared list: nothing happens
    EXPECT_EQ(fileList.capacity, 0);
}

TEST_F(FileListStore, TextBlocksHoldTheTextAndItsEndOnly) {
    TextRef shared = 0;
    AddEntry("C:\\X", Entry("ABCDEFGHIJKLMN"), shared);
    AddEntry("C:\\X", Entry("B"), shared);
    EXPECT_STREQ(Name(0), "ABCDEFGHIJKLMN");
    EXPECT_STREQ(Path(0), "C:\\X\\");
    // Blocks follow each other in the arena: the path, the first name, the second name.
    EXPECT_EQ(Name(0), Path(0) + 6);
    EXPECT_EQ(Name(1), Name(0) + 15);
    // The path takes 5 characters and its end, the names 14 and 1 with theirs: 6 + 15 + 2 = 23
    // bytes. The second entry adds no path, as it shares the first one's.
    EXPECT_EQ(fileList.texts.BytesTaken(), 6u + 15u + 2u);
    TextRef slot = fileList.names[0];
    EXPECT_EQ(CopyName("OTHER", slot), 1);  // the slot holds a block: unchanged
    EXPECT_EQ(slot, fileList.names[0]);
}

TEST_F(FileListStore, BlocksStayPutWhileTheArenaTakesNewChunks) {
    TextRef shared = 0;
    const std::string longName(1000, 'L');
    AddEntry("C:\\X", Entry("FIRST"), shared);
    // A raw pointer kept across all the additions below; it stays valid only if the arena never
    // moves a block.
    const char* first = Name(0);
    // Far more text than one chunk holds.
    const int n = static_cast<int>(3 * TextArena::kChunkBytes / 1001);
    for (int i = 0; i < n; ++i) ASSERT_EQ(AddEntry("C:\\X", Entry(longName.c_str()), shared), 1);
    // Each name takes 1001 bytes with its end. Together they fall short of three chunks by less
    // than one name, so a third chunk has to be opened.
    EXPECT_GE(fileList.texts.BytesReserved(), 3 * TextArena::kChunkBytes);
    EXPECT_EQ(Name(0), first);
    EXPECT_STREQ(Name(0), "FIRST");
    for (int i = 1; i <= n; ++i) ASSERT_EQ(Name(i), longName) << i;
    EXPECT_STREQ(Path(n), "C:\\X\\");
    // A block fills a chunk exactly; one larger than a chunk is refused.
    EXPECT_EQ(SetEntryName(0, std::string(TextArena::kChunkBytes - 1, 'C')), 1);
    // The end of the text takes the last byte, so kChunkBytes - 1 characters are the longest text
    // that fits.
    EXPECT_EQ(std::strlen(Name(0)), TextArena::kChunkBytes - 1);
    static int reports;
    reports = 0;
    fileListHooks.reportNoMemory = [] { ++reports; };
    // One character more than fits. The refusal is reported once and the entry keeps its old name.
    EXPECT_EQ(SetEntryName(1, std::string(TextArena::kChunkBytes, 'C')), 0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Name(1), longName);
}

TEST_F(FileListStore, RenameStoresANewBlockOthersKeepTheirs) {
    TextRef shared = 0;
    AddEntry("C:\\X", Entry("A.TXT"), shared);
    AddEntry("C:\\X", Entry("B.TXT"), shared);
    const char* before = Name(1);
    ASSERT_EQ(SetEntryName(0, "A VERY MUCH LONGER NAME.TXT"), 1);
    EXPECT_STREQ(Name(0), "A VERY MUCH LONGER NAME.TXT");
    // An address comparison: the longer name went into a block of its own and did not push its
    // neighbour.
    EXPECT_EQ(Name(1), before);
    // Only entries 0 and 1 exist, so an index beyond them is refused.
    EXPECT_EQ(SetEntryName(5, "X"), 0);
}

// One row of the filter table: the switches and attributes going in, and the counters expected
// after one entry was added.
struct FilterCase {
    const char* what;
    ShowSwitches show;
    uint32_t attr;
    int listed, unlistedFiles, unlistedDirs;
    uint64_t unlistedBytes;
};

TEST_F(FileListStore, FilteringAtLoad) {
    // Everything is shown by default, so each of these variants turns off a single switch.
    ShowSwitches noHidden;
    noHidden.showHidden = 0;
    ShowSwitches noDirs;
    noDirs.showDirs = 0;
    ShowSwitches noSystem;
    noSystem.showSystem = 0;
    ShowSwitches noReadOnly;
    noReadOnly.showReadOnly = 0;
    const FilterCase cases[] = {
        {"plain file, all shown", ShowSwitches{}, kAttrArchive, 1, 0, 0, 0},
        {"hidden dir, hidden hidden: still a directory", noHidden, kAttrDirectory | kAttrHidden, 0, 0, 1, 0},
        {"plain dir, dirs hidden", noDirs, kAttrDirectory, 0, 0, 1, 0},
        {"hidden dir, dirs hidden", noDirs, kAttrDirectory | kAttrHidden, 0, 0, 1, 0},
        {"system file", noSystem, kAttrSystem, 0, 1, 0, 100},
        {"read-only file", noReadOnly, kAttrReadOnly, 0, 1, 0, 100},
        {"read-only dir, dirs hidden but read-only shown", noDirs, kAttrDirectory | kAttrReadOnly, 0, 0, 1, 0},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFileList();
        ASSERT_EQ(AllocList(), 1);
        // Filtering happens while the entry is added, so the switches must be set before AddEntry.
        showSwitches = c.show;
        TextRef shared = 0;
        // The answer is 1 even for a filtered entry, because it is stored and merely not listed.
        // The size is 100 in every row, directories included, yet only files add to the unlisted
        // bytes.
        ASSERT_EQ(AddEntry("C:\\", Entry("E", 100, c.attr), shared), 1);
        EXPECT_EQ(fileList.listed[0], c.listed ? kListed : 0);
        EXPECT_EQ(fileList.unlistedFiles, c.unlistedFiles);
        EXPECT_EQ(fileList.unlistedDirs, c.unlistedDirs);
        EXPECT_EQ(fileList.unlistedCount, c.unlistedFiles + c.unlistedDirs);
        EXPECT_EQ(fileList.unlistedBytes, c.unlistedBytes);
        EXPECT_EQ(fileList.visibleCount(), c.listed);
        // Counts by kind alone, so a file that is not listed is still counted here.
        EXPECT_EQ(fileList.fileCount, (c.attr & kAttrDirectory) ? 0 : 1);
    }
}

TEST_F(FileListStore, MarksAndRecountIgnoreUnlistedEntries) {
    int redraws = 0;
    // The hook lambda captures nothing and cannot use the local redraws directly, but it can reach
    // this static pointer to it.
    static int* counter;
    counter = &redraws;
    fileListHooks.marksRecounted = [] { ++*counter; };
    TextRef shared = 0;
    AddEntry("C:\\", Entry("F1", 1000), shared);
    AddEntry("C:\\", Entry("D1", 0, kAttrDirectory), shared);
    AddEntry("C:\\", Entry("F2", 2500), shared);
    MarkEntry(0);
    MarkEntry(1);
    MarkEntry(2);
    EXPECT_EQ(fileList.markedFiles, 2);
    EXPECT_EQ(fileList.markedDirs, 1);
    // The two files give 1000 + 2500; the directory has size 0.
    EXPECT_EQ(fileList.markedBytes, 3500u);
    EXPECT_TRUE(IsMarked(1));
    EXPECT_FALSE(IsMarkedFile(1));
    EXPECT_TRUE(IsMarkedFile(0));
    EXPECT_EQ(fileList.marks[0], 0x10);

    // Takes the entry out of the counters only. The mark itself is cleared by the caller on the
    // next line, and both are needed to keep them in agreement.
    UnmarkCount(0);
    fileList.marks[0] = kMarkBlank;
    EXPECT_EQ(fileList.markedFiles, 1);
    EXPECT_EQ(fileList.markedBytes, 2500u);

    // Unlist entry 2 the way Unlist does: listed byte, counters, moved behind the visible part.
    fileList.listed[2] = 0;
    // The counters are set by hand to match the cleared listed byte. Entry 2 is already last in
    // the order, so nothing has to be moved.
    fileList.unlistedFiles = 1;
    fileList.unlistedCount = 1;
    // Counts anew from the listed entries. F1 has lost its mark and F2 is no longer listed, which
    // leaves the directory D1 alone.
    RecountMarks();
    EXPECT_EQ(fileList.marks[2], 0x10);  // keeps its mark
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(fileList.markedDirs, 1);
    EXPECT_EQ(fileList.markedBytes, 0u);
    // One call in all: the recount runs the hook, marking single entries does not.
    EXPECT_EQ(redraws, 1);
}

TEST_F(FileListStore, AttributeReads) {
    TextRef shared = 0;
    // A value wider than a byte, so AttrByte has something to cut off: 0xA7 remains. The directory
    // bit 0x10 is not set in it, hence a file.
    EntryData e = Entry("X", 7, 0x1A7);
    e.createDate = 1;
    e.accessTime = 2;
    AddEntry("C:\\", e, shared);
    EXPECT_EQ(AttrByte(0), 0xA7);
    EXPECT_EQ(IsFile(0), 1);
    EXPECT_EQ(Size(0), 7u);
    EXPECT_EQ(AllocSize(0), 512u);
    EXPECT_EQ(CreateDate(0), 1u);
    EXPECT_EQ(AccessTime(0), 2u);
    EXPECT_EQ(WriteTime(0), uint32_t((14 << 11) | (7 << 5)));
}

// 5,000,000,000 is above the 32-bit limit of 4,294,967,295, so a narrower field or sum anywhere
// would show a wrong number.
TEST_F(FileListStore, SizesAndTotalsAre64Bit) {
    TextRef shared = 0;
    AddEntry("C:\\", Entry("BIG", 5'000'000'000ull), shared);
    AddEntry("C:\\", Entry("BIG2", 5'000'000'000ull), shared);
    MarkEntry(0);
    MarkEntry(1);
    EXPECT_EQ(fileList.totalBytes, 10'000'000'000ull);
    EXPECT_EQ(fileList.markedBytes, 10'000'000'000ull);
}

TEST(FileListNoList, AddingToAFailedOrClearedListIsRefused) {
    ResetFileList();
    TextRef shared = 0;
    EntryData e;
    e.name = "X";
    EXPECT_EQ(AddEntry("C:\\", e, shared), 0);
    ClearList();
    EXPECT_EQ(fileList.capacity, 0);
}

}  // namespace

namespace {

// Does not create the list in SetUp, since creation itself is made to fail in one of the tests.
class FileListMemory : public ::testing::Test {
protected:
    void SetUp() override {
        reports = 0;
        fileListHooks.reportNoMemory = [] { ++reports; };
    }
    // Static because the hook lambda captures nothing; it therefore lasts between tests and is
    // zeroed in SetUp.
    static inline int reports = 0;
};

TEST_F(FileListMemory, CreationFailureLeavesAnEmptyListThatTakesNothing) {
    // Lets three allocations through and fails the next, so creation breaks off half done and has
    // to be undone.
    FailAllocationsAfter(3);
    EXPECT_EQ(AllocList(), 0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(fileList.capacity, 0);
    // Turns the failures off again, so the refusal below is due to the missing list and not to
    // missing memory.
    FailAllocationsAfter(-1);
    TextRef shared = 0;
    EntryData e;
    e.name = "X";
    EXPECT_EQ(AddEntry("C:\\", e, shared), 0);
    ClearList();  // does nothing
    EXPECT_EQ(fileList.capacity, 0);
}

TEST_F(FileListMemory, AFailedGrowthKeepsTheEntriesAndTheTotalsExact) {
    ASSERT_EQ(AllocList(), 1);
    showSwitches.showHidden = 0;
    TextRef shared = 0;
    EntryData e;
    e.name = "F";
    e.size = 10;
    // Fills the list up to its null slot, so the next entry has to trigger growth.
    for (int i = 0; i < 511; ++i) ASSERT_EQ(AddEntry("C:\\D", e, shared), 1);
    const uint64_t total = fileList.totalBytes;
    FailAllocationsAfter(2);  // the growth after the 512th entry fails part-way
    // A hidden entry would also raise the unlisted counters, so a change that is not taken back
    // shows there too.
    e.attributes = kAttrHidden;
    EXPECT_EQ(AddEntry("C:\\D", e, shared), 0);
    EXPECT_EQ(reports, 1);
    // The entry had a free slot but is still refused, because without growth no null slot would
    // follow it. The totals have to be as before the call.
    EXPECT_EQ(fileList.entryCount, 511);
    EXPECT_EQ(fileList.orderCount, 511);
    EXPECT_EQ(fileList.capacity, 512);
    EXPECT_EQ(fileList.totalBytes, total);
    EXPECT_EQ(fileList.unlistedFiles, 0);
    EXPECT_EQ(fileList.unlistedBytes, 0u);
    EXPECT_EQ(fileList.names[511], 0u);
    // Memory back: the same entry goes in and the list grows.
    FailAllocationsAfter(-1);
    EXPECT_EQ(AddEntry("C:\\D", e, shared), 1);
    EXPECT_EQ(fileList.capacity, 1024);
    EXPECT_EQ(fileList.unlistedFiles, 1);
}

TEST_F(FileListMemory, ANameThatCannotBeStoredIsNotAdded) {
    ASSERT_EQ(AllocList(), 1);
    TextRef shared = 0;
    EntryData e;
    e.name = "FIRST";
    ASSERT_EQ(AddEntry("C:\\D", e, shared), 1);
    // From here the very next allocation fails.
    FailAllocationsAfter(0);
    // With its end the name needs a whole chunk, and the current one already holds the path and
    // FIRST.
    const std::string huge(TextArena::kChunkBytes - 1, 'N');  // needs a fresh text chunk
    e.name = huge;
    EXPECT_EQ(AddEntry("C:\\D", e, shared), 0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(fileList.entryCount, 1);
    // Allocate reports a failure itself, which makes the second report.
    EXPECT_EQ(Allocate(16), nullptr);
    EXPECT_EQ(reports, 2);
}

}  // namespace
