// A long load reports the entries found and the folder searched through the progress hook; a short
// one says nothing.
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "fs/fs_state.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "tests/unit/platform_fixture.h"

namespace {

struct Report {
    int found;
    std::string folder;
};
std::vector<Report> reports;
void Record(int found, std::string_view folder) { reports.push_back({found, std::string(folder)}); }

class LoadProgressTest : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        Map("T=t");
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < 700; ++i) Write("t/d" + std::to_string(d) + "/f" + std::to_string(i), "");
        reports.clear();
        loadHooks.progress = Record;
    }
};

TEST_F(LoadProgressTest, ShortLoadSaysNothing) {
    ASSERT_EQ(AllocList(), 1);
    EXPECT_EQ(LoadSpec("/T T:\\ ", kLoadAdd), 1);
    EXPECT_TRUE(reports.empty()) << "a load well under half a second was reported";
}

TEST_F(LoadProgressTest, LongLoadCountsTheEntriesOfThisLoad) {
    ASSERT_EQ(AllocList(), 1);
    ASSERT_EQ(LoadSpec("T:\\d0\\ ", kLoadAdd), 1);  // already in the list: not counted again
    const int before = fileList.entryCount;
    loadState.progress.quiet = std::chrono::milliseconds(0);
    loadState.progress.interval = std::chrono::milliseconds(0);
    EXPECT_EQ(LoadSpec("/T T:\\ ", kLoadAdd), 1);
    ASSERT_FALSE(reports.empty());
    int last = -1;
    for (const Report& r : reports) {
        EXPECT_GE(r.found, last);
        last = r.found;
        EXPECT_TRUE(r.folder == "T:" || r.folder.starts_with("T:\\d")) << r.folder;
    }
    EXPECT_LE(last, fileList.entryCount - before);
    EXPECT_EQ(reports.front().found, 0);
    EXPECT_TRUE(reports.back().folder.starts_with("T:\\d")) << reports.back().folder;
    // Counted along the way inside a big folder, not only when a folder starts.
    int inside = 0;
    for (size_t i = 1; i < reports.size(); ++i) inside += reports[i].folder == reports[i - 1].folder;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(loadState.progress.depth, 0);
}

}  // namespace
