// The diskette estimate: ratios, next-fit counting, too-big files and the directory units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/program_reset.h"
#include "filelist/file_list.h"
#include "info/diskette_space.h"

namespace {

TEST(DisketteRatio, Table) {
    const struct {
        uint64_t units, capacity;
        const char* text;
    } cases[] = {
        {98, 354, "0.2"},   {98, 714, "0.1"}, {196, 2371, "0.1"},  // a remainder never shows .0
        {0, 354, "0.1"},    {354, 354, "1.0"}, {400, 354, "1.1"},  {708, 354, "2.0"},
        {353, 354, "0.9"},  {1, 2863, "0.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatRatio(c.units, c.capacity), c.text) << c.units << "/" << c.capacity;
}

struct Expect {
    const char* min;
    uint32_t max, tooBig;
    const char* bytes;
};

void Check(const std::vector<uint64_t>& sizes, int dirs, const Expect (&want)[5], const char* what) {
    const std::vector<DisketteLine> got = EstimateDiskettes(sizes, dirs);
    ASSERT_EQ(got.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(std::string(what) + " " + kDisketteTypes[k].name);
        EXPECT_EQ(got[k].min, want[k].min);
        EXPECT_EQ(got[k].max, want[k].max);
        EXPECT_EQ(got[k].tooBig, want[k].tooBig);
        EXPECT_EQ(got[k].bytes, want[k].bytes);
    }
}

TEST(DisketteEstimate, EdgeCases) {
    Check({100000}, 1,
          {{"0.2", 1, 0, "98K"}, {"0.1", 1, 0, "98K"}, {"0.1", 1, 0, "98K"}, {"0.1", 1, 0, "98K"}, {"0.1", 1, 0, "98K"}},
          "100,000 bytes");
    // 300 KB then 100 KB: the second does not fit beside the first on a 360 K diskette.
    Check({300 * 1024, 100 * 1024}, 1,
          {{"1.1", 2, 0, "400K"}, {"0.5", 1, 0, "400K"}, {"0.3", 1, 0, "400K"}, {"0.2", 1, 0, "400K"},
           {"0.1", 1, 0, "400K"}},
          "300 KB + 100 KB");
    // 1.5 MB is too big for every type but 2.88M; it still counts in the totals.
    Check({1536 * 1024}, 1,
          {{"4.3", 1, 1, "1536K"}, {"2.1", 1, 1, "1536K"}, {"1.2", 1, 1, "1536K"}, {"1.1", 1, 1, "1536K"},
           {"0.5", 1, 0, "1536K"}},
          "1.5 MB");
    // A zero-byte file takes one unit of each kind; one half-kilobyte unit shows as 1K.
    Check({0}, 1,
          {{"0.1", 1, 0, "1K"}, {"0.1", 1, 0, "1K"}, {"0.1", 1, 0, "1K"}, {"0.1", 1, 0, "1K"}, {"0.1", 1, 0, "1K"}},
          "zero bytes");
    // Three directories add two units to both totals.
    Check({1024, 1024, 1024}, 3,
          {{"0.1", 1, 0, "5K"}, {"0.1", 1, 0, "5K"}, {"0.1", 1, 0, "4K"}, {"0.1", 1, 0, "4K"}, {"0.1", 1, 0, "5K"}},
          "three directories");
    Check({}, 0,
          {{"0.1", 1, 0, "0K"}, {"0.1", 1, 0, "0K"}, {"0.1", 1, 0, "0K"}, {"0.1", 1, 0, "0K"}, {"0.1", 1, 0, "0K"}},
          "nothing marked");
}

// A 5 TB file: every figure still fits its column of the box.
TEST(DisketteEstimate, WideFiguresAreScaledToTheirColumns) {
    const std::vector<DisketteLine> lines = EstimateDiskettes({5000000000000ull}, 1);
    EXPECT_EQ(lines[0].bytes, "4768371M");
    for (const DisketteLine& l : lines) {
        EXPECT_LE(l.bytes.size(), 8u) << l.bytes;
        EXPECT_LE(FitRatio(l.min, 7).size(), 7u) << l.min;
    }
    EXPECT_EQ(FitRatio("13793104.1", 7), "13793K");
    EXPECT_EQ(FitRatio("4.3", 7), "4.3");
    EXPECT_EQ(FitKilobytes(1536, 8), "1536K");
    EXPECT_EQ(FitKilobytes(123456789, 8), "120563M");
}

TEST(DisketteEstimate, CountsDirectoriesOfMarkedFilesOnly) {
    ResetProgramState();
    ASSERT_EQ(AllocList(), 1);
    TextRef shared[4] = {};
    auto add = [&](const char* dir, int slot, const char* name, uint32_t attr) {
        EntryData d;
        d.name = name;
        d.attributes = attr;
        ASSERT_EQ(AddEntry(dir, d, shared[slot]), 1);
    };
    add("C:\\A", 0, "1", 0);
    add("C:\\B", 1, "2", 0);
    add("C:\\A", 0, "3", 0);
    add("C:\\a", 2, "4", 0);  // another directory on this host
    add("C:\\D", 3, "dir", kAttrDirectory);
    EXPECT_EQ(CountMarkedDirs(), 0);
    for (int i = 0; i < fileList.entryCount; ++i) MarkEntry(i);
    EXPECT_EQ(CountMarkedDirs(), 3);
    ResetProgramState();
}

}  // namespace
