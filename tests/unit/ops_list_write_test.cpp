// Writing list files and reading them back, against folders mapped as drives.
#include <cstdlib>
#include <set>
#include <string>

#include "control/program_reset.h"
#include "filelist/file_list.h"
#include "filelist/list_read.h"
#include "filelist/loader.h"
#include "fs/crit_error.h"
#include "ops/list_write.h"
#include "tests/unit/platform_fixture.h"
#include "view/entry_format.h"
#include "console/screen.h"
#include "platform/terminal/console.h"

namespace {

// Starts each test with a folder mapped as drive C and a freshly allocated, empty file list;
// AllocList answers 1 when it succeeds.
class WriteListFiles : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        ResetProgramState();
        Map("C=c");
        ASSERT_EQ(AllocList(), 1);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the program state goes first, while the base
        // fixture still stands.
        ResetProgramState();
        TempDrives::TearDown();
    }
    // Collects full paths in a set, so two lists compare equal whatever their order. With
    // markedOnly, marked directories are left out too, because IsMarkedFile accepts only files.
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
    // Empties the list and allocates a new one, but loads nothing; the caller reads or loads
    // afterwards. A failed assertion here leaves only this helper, not the test that called it.
    void Reload() {
        ClearList();
        ASSERT_EQ(AllocList(), 1);
    }
    // Lists what lies in the folder itself, so a temporary file left beside the list would show.
    std::set<std::string> Leftovers(const std::string& dir) const {
        std::set<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(P(dir))) out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(WriteListFiles, WriteThenReadGivesTheSameFiles) {
    // Used for both a folder and a file, this makes a path of 7 + 120 + 1 + 124 = 252 characters
    // that must survive the round trip as a single line.
    const std::string longName(120, 'n');
    Write("c/src/a.txt", "a");
    Write("c/src/my dir/with blank.txt", "b");
    Write("c/src/" + longName + "/" + longName + ".dat", "c");
    Write("c/src/unmarked.txt", "u");
    // Makes the load go down into the subfolders, which is also how directories get into the list.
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
    // The line break matters: the file inside the folder has the same beginning, and only a line
    // for the folder itself would end there.
    EXPECT_EQ(text.find("C:\\src\\my dir\n"), std::string::npos);  // no directory lines

    Reload();
    ASSERT_EQ(ReadList("C:\\out.lst"), 1);
    EXPECT_EQ(Names(false), marked);
}

TEST_F(WriteListFiles, ReplacesAnOldListWholeAndLeavesNothingBeside) {
    Write("c/a.txt", "a");
    // Far longer than the new list, so any old text not cut off would remain after the first line.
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
    // Asserted before substr, which throws when it starts past the end. A details line is
    // kTailWidth characters, a blank and then the path.
    ASSERT_GT(text.size(), static_cast<size_t>(kTailWidth + 1));
    EXPECT_EQ(text.substr(kTailWidth), " C:\\a.txt\n");
    Reload();
    // Reading still succeeds with 1; the lines simply name no file, so the list stays empty.
    ASSERT_EQ(ReadList("C:\\ex.lst"), 1);
    EXPECT_EQ(fileList.entryCount, 0);
}

TEST_F(WriteListFiles, PrinterNameWithAColonGoesToThePrinter) {
    Write("c/a.txt", "a");
    ASSERT_EQ(LoadSpec("C:\\a.txt ", kLoadAdd), 1);
    MarkAll();
    const std::string printed = P("printed").string();
    // The variable holds a shell command that receives the printed text. The quotes keep a blank
    // in the folder's path from splitting it.
    setenv("VELTA_PRINTER", ("cat > '" + printed + "'").c_str(), 1);
    EXPECT_EQ(WriteList("lpt1:", ListKind::Names), 0);
    unsetenv("VELTA_PRINTER");
    EXPECT_EQ(Read("printed"), "C:\\a.txt\n");
    EXPECT_FALSE(std::filesystem::exists(P("c/lpt1")));
}

// A full disk cuts the list short: the new list then ends after its last whole line, never in
// the middle of a name (a cut "C:\big\" would read back as a folder).
TEST_F(WriteListFiles, AFullDiskNeverLeavesACutLine) {
    // Each line takes 7 + 98 + 1 = 106 bytes, so 80 names need 8480 and only 57 whole lines fit
    // into 6144. The disk therefore fills within a line, not at the end of one.
    Map("C=c;D=d,size=6144");
    for (int i = 0; i < 80; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "c/src/%03d_%s.txt", i, std::string(90, 'n').c_str());
        Write(name, "x");
    }
    ASSERT_EQ(LoadSpec("C:\\src\\*.* ", kLoadAdd), 1);
    MarkAll();
    ASSERT_EQ(fileList.markedFiles, 80);
    EXPECT_EQ(WriteList("D:\\new.lst", ListKind::Names), 1);
    const std::string text = Read("d/new.lst");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::set<std::string> marked = Names(true);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        // Must stop the test: npos + 1 wraps round to 0, and the loop would start over without
        // end.
        ASSERT_NE(end, std::string::npos);
        EXPECT_TRUE(marked.count(text.substr(at, end - at))) << text.substr(at, end - at);
        at = end + 1;
    }
}

// Several names a list cannot give back are counted in the message box, not only the first told.
TEST_F(WriteListFiles, SeveralNamesLeftOutAreCounted) {
    Write("c/a.txt", "a");
    Write("c/say \"hi\".txt", "b");
    Write("c/say \"ho\".txt", "c");
    Write("c/say \"hu\".txt", "d");
    ASSERT_EQ(LoadSpec("C:\\*.* ", kLoadAdd), 1);
    MarkAll();
    // The message box needs a screen to be read from, and the blank pushed below is there to
    // answer it, as nobody is at the keyboard.
    host::ConsoleOpen(host::Backend::Headless, 25, 80);
    ScreenInit();
    host::HeadlessPushKeys({' '});
    // Leaving names out does not count as a failure. Three are left out, so the first is told and
    // the box adds "and 2 more".
    EXPECT_EQ(WriteList("C:\\out.lst", ListKind::Names), 0);
    EXPECT_NE(host::HeadlessRowText(2).find("3 names cannot be read back, left out"), std::string::npos)
        << host::HeadlessRowText(2);
    EXPECT_NE(host::HeadlessRowText(1).find("and 2 more"), std::string::npos) << host::HeadlessRowText(1);
    EXPECT_EQ(Read("c/out.lst"), "C:\\a.txt\n");
    host::ConsoleClose();
}

}  // namespace

// A write error on a list named without a drive letter is told against the drive the list is on.
TEST_F(WriteListFiles, AWriteErrorBlamesTheListsOwnDrive) {
    Map("C=c;D=d");
    Write("c/a.txt", "a");
    ASSERT_EQ(LoadSpec("C:\\*.* ", kLoadAdd), 1);
    MarkAll();
    // Drive 4 is D, counting from A as 1. The marked file lies on C, so blaming the source drive
    // instead would give a different letter.
    ASSERT_EQ(host::DosSetDefaultDisk(4), 0);
    // The handler captures nothing, so it reports through a static. That outlives one run of the
    // test and is cleared on the next line for the case of repeated runs.
    static char blamed = 0;
    blamed = 0;
    SetCritErrorHandler([](int, char letter) {
        blamed = letter;
        return -2;
    });
    host::HostInjectFault(host::HostService::Write, 1, host::ERROR_NOT_READY);
    EXPECT_EQ(WriteList("out.lst", ListKind::Names), 1);
    // Removed again, so that errors in later tests do not reach this handler.
    SetCritErrorHandler(nullptr);
    EXPECT_EQ(blamed, 'D');
}
