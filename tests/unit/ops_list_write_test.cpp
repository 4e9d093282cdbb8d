// Writing list files and reading them back, against folders mapped as drives.
#include <cstdlib>
#include <set>
#include <string>

#include "control/program_reset.h"
#include "filelist/file_list.h"
#include "filelist/list_read.h"
#include "filelist/loader.h"
#include "ops/list_write.h"
#include "tests/unit/platform_fixture.h"
#include "view/entry_format.h"

namespace {

class WriteListFiles : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        ResetProgramState();
        Map("C=c");
        ASSERT_EQ(AllocList(), 1);
    }
    void TearDown() override {
        ResetProgramState();
        TempDrives::TearDown();
    }
    static std::set<std::string> Names(bool markedOnly) {
        std::set<std::string> out;
        std::string s;
        for (int i = 0; i < fileList.entryCount; ++i) {
            if (markedOnly && !IsMarkedFile(i)) continue;
            EntryFullPath(s, i);
            out.insert(s);
        }
        return out;
    }
    static void MarkAll() {
        for (int i = 0; i < fileList.entryCount; ++i) MarkEntry(i);
    }
    void Reload() {
        ClearList();
        ASSERT_EQ(AllocList(), 1);
    }
    std::set<std::string> Leftovers(const std::string& dir) const {
        std::set<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(P(dir))) out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(WriteListFiles, WriteThenReadGivesTheSameFiles) {
    const std::string longName(120, 'n');
    Write("c/src/a.txt", "a");
    Write("c/src/my dir/with blank.txt", "b");
    Write("c/src/" + longName + "/" + longName + ".dat", "c");
    Write("c/src/unmarked.txt", "u");
    loadState.subtreeSearch = 1;
    ASSERT_EQ(LoadSpec("C:\\src ", kLoadAdd), 1);
    for (int i = 0; i < fileList.entryCount; ++i)
        if (std::string(Name(i)) != "unmarked.txt") MarkEntry(i);  // directories too: never written
    const std::set<std::string> marked = Names(true);
    ASSERT_EQ(marked.size(), 3u);

    ASSERT_EQ(WriteList("C:\\out.lst", ListKind::Names), 0);
    const std::string text = Read("c/out.lst");
    EXPECT_NE(text.find("C:\\src\\a.txt\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("unmarked"), std::string::npos);
    EXPECT_EQ(text.find("C:\\src\\my dir\n"), std::string::npos);  // no directory lines

    Reload();
    ASSERT_EQ(ReadList("C:\\out.lst"), 1);
    EXPECT_EQ(Names(false), marked);
}

TEST_F(WriteListFiles, ReplacesAnOldListWholeAndLeavesNothingBeside) {
    Write("c/a.txt", "a");
    Write("c/out.lst", std::string(5000, 'o'));
    ASSERT_EQ(LoadSpec("C:\\a.txt ", kLoadAdd), 1);
    MarkAll();
    ASSERT_EQ(WriteList("C:\\out.lst", ListKind::Names), 0);
    EXPECT_EQ(Read("c/out.lst"), "C:\\a.txt\n");
    EXPECT_EQ(Leftovers("c"), (std::set<std::string>{"a.txt", "out.lst"}));

    // Nothing marked: an empty list.
    Reload();
    ASSERT_EQ(WriteList("C:\\out.lst", ListKind::Names), 0);
    EXPECT_EQ(Read("c/out.lst"), "");
}

TEST_F(WriteListFiles, DetailsLinesCannotBeReadBackAsNames) {
    Write("c/a.txt", "abc");
    ASSERT_EQ(LoadSpec("C:\\a.txt ", kLoadAdd), 1);
    MarkAll();
    ASSERT_EQ(WriteList("C:\\ex.lst", ListKind::Details), 0);
    const std::string text = Read("c/ex.lst");
    ASSERT_GT(text.size(), static_cast<size_t>(kTailWidth + 1));
    EXPECT_EQ(text.substr(kTailWidth), " C:\\a.txt\n");
    Reload();
    ASSERT_EQ(ReadList("C:\\ex.lst"), 1);
    EXPECT_EQ(fileList.entryCount, 0);
}

TEST_F(WriteListFiles, PrinterNameWithAColonGoesToThePrinter) {
    Write("c/a.txt", "a");
    ASSERT_EQ(LoadSpec("C:\\a.txt ", kLoadAdd), 1);
    MarkAll();
    const std::string printed = P("printed").string();
    setenv("VELTA_PRINTER", ("cat > '" + printed + "'").c_str(), 1);
    EXPECT_EQ(WriteList("lpt1:", ListKind::Names), 0);
    unsetenv("VELTA_PRINTER");
    EXPECT_EQ(Read("printed"), "C:\\a.txt\n");
    EXPECT_FALSE(std::filesystem::exists(P("c/lpt1")));
}

}  // namespace
