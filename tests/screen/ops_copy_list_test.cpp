// What a copy leaves in the list: the entries of files it replaced or appended to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "filelist/marks_safe.h"
#include "ops/copy_files.h"
#include "view_fixture.h"

namespace {

class CopyListScreen : public ViewScreen {
protected:
    void SetUp() override { OpenForCommands(); }
    // Binary mode keeps the byte counts exact, as the sizes checked below depend on them.
    void Put(const std::string& rel, const std::string& data) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << data;
    }
};

TEST_F(CopyListScreen, EntriesOfReplacedAndAppendedTargetsShowTheirNewSizeAndDate) {
    Put("src/a.txt", std::string(100, 'a'));
    Put("bak/a.txt", "old");
    Put("logs/log.txt", "12345");
    Put("bak/b.txt", "other");
    // A date long past, so that today's date on a rewritten target can be told from it.
    const uint16_t oldDate = PackDate(1990, 1, 1);
    // Add gives the entry's number, which indexes the list's arrays; the sizes passed match the
    // files just written.
    const int source = Add("D:\\src", "a.txt", 100);
    const int replaced = Add("D:\\bak", "a.txt", 3, kAttrArchive, oldDate);
    const int untouched = Add("D:\\bak", "b.txt", 5, kAttrArchive, oldDate);
    const int log = Add("D:\\logs", "log.txt", 5, kAttrArchive, oldDate);
    Loaded();
    const uint64_t totalBefore = fileList.totalBytes;

    MarkEntry(source);
    int ask = 1;
    CopyFiles(kCopyNormal, "D:\\bak\\", 0, 0, ask, true);
    EXPECT_EQ(fileList.sizes[replaced], 100u);
    EXPECT_NE(fileList.writeDates[replaced], oldDate);
    EXPECT_EQ(fileList.sizes[untouched], 5u);
    EXPECT_EQ(fileList.writeDates[untouched], oldDate);
    // The replaced target grew from 3 to 100 bytes, so the total rises by 97.
    EXPECT_EQ(fileList.totalBytes, totalBefore + 97);

    GetSafeMarks();  // the copied source was put aside
    ASSERT_TRUE(IsMarked(source));
    CopyFiles(kCopyAppend, "D:\\logs\\log.txt", 0, 0, ask, true);
    // The 100 bytes of a.txt follow the 5 already in the log, on the disk and in the list alike.
    EXPECT_EQ(std::filesystem::file_size(root / "logs/log.txt"), 105u);
    EXPECT_EQ(fileList.sizes[log], 105u);
    EXPECT_NE(fileList.writeDates[log], oldDate);
}

}  // namespace
