// Reading list files: line splitting, line names, and real lists read against folders mapped as drives.
#include <set>
#include <string>
#include <vector>

#include "control/program_reset.h"
#include "filelist/file_list.h"
#include "filelist/list_read.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "fs/fs_services.h"
#include "settings/settings_block.h"
#include "tests/unit/platform_fixture.h"
#include "view/entry_format.h"

namespace {

using Strings = std::vector<std::string>;

TEST(ListLines, SplitTable) {
    using L = ListFileLine;
    const std::string long79(79, 'x');
    const struct {
        std::string bytes;
        std::vector<ListFileLine> lines;
    } cases[] = {
        {"A\r\nB\r\n", {L{"A"}, L{"B"}}},
        {"A\nB\n", {L{"A"}, L{"B"}}},
        {"A\nB", {L{"A"}, L{"B"}}},             // no final line end
        {"A\n\nB\n", {L{"A"}, L{""}, L{"B"}}},  // a blank line counts
        {"", {}},
        {"\r\n", {L{""}}},
        {"A\rB\n", {L{"A\rB"}}},               // a lone CR is no line end
        {long79 + "\nB\n", {L{long79}, L{"B"}}},
        // An overlong line stays whole and takes one line number per 79 characters.
        {long79 + "yz\n", {L{long79 + "yz", 2}}},
        {long79 + long79 + "\r\nC", {L{long79 + long79, 2}, L{"C"}}},
        {std::string("A\0B\nC\n", 6), {L{"A"}, L{"C"}}},  // a NUL ends the line's text
    };
    for (const auto& c : cases) EXPECT_EQ(SplitListLines(c.bytes), c.lines) << c.bytes;
}

TEST(ListLines, NameTable) {
    const struct {
        const char* piece;
        const char* name;
    } cases[] = {
        {"C:\\A.TXT", "C:\\A.TXT"},
        {"C:\\A.TXT a note after a blank", "C:\\A.TXT"},
        {"c:\\work\\readme.txt", "C:\\work\\readme.txt"},
        {"\\x\\y", "\\x\\y"},
        {" leading blank", ""},
        {"A.TXT\t", "A.TXT"},  // a trailing control character goes
        {"\t", "\t"},          // but never the only one
        {"ab:c", "aB:c"},      // the character before the first colon
        {"\"C:\\my dir\\a b.txt\" note", "C:\\my dir\\a b.txt"},  // quoted: blanks kept
        {"\"C:\\open", "C:\\open"},
    };
    for (const auto& c : cases) EXPECT_EQ(ListLineName(c.piece), c.name) << c.piece;
}

struct Told {
    Strings missing;
    int openFailed = 0;
    char answer = 'Y';
};
Told told;

class ReadListFiles : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        ResetProgramState();
        told = Told{};
        listReadHooks.tellMissing = [](std::string_view line, int n) {
            told.missing.push_back(std::to_string(n) + ":" + std::string(line));
        };
        listReadHooks.askOpenFailed = [](std::string_view) {
            ++told.openFailed;
            return told.answer;
        };
        loadHooks.readList = ReadList;
        Settings().optionFlags[static_cast<int>(Opt::LISTCHECK)] = 'Y';
        Map("C=c;D=d");
        ASSERT_EQ(AllocList(), 1);
    }
    void TearDown() override {
        ResetProgramState();
        TempDrives::TearDown();
    }
    static std::set<std::string> Loaded() {
        std::set<std::string> out;
        std::string s;
        for (int i = 0; i < fileList.entryCount; ++i) {
            EntryFullPath(s, i);
            out.insert(s);
        }
        return out;
    }
};

TEST_F(ReadListFiles, AddsExactlyTheNamedFiles) {
    Write("c/work/readme.txt", "r");
    Write("c/work/b.c", "b");
    Write("c/work/sub/x.h", "x");
    Write("d/d1.txt", "d");
    Write("c/work/list.lst",
          "c:\\work\\readme.txt a note\r\n"   // lower-case drive, note after a blank
          "\r\n"                             // blank line
          "C:\\WORK\\NOPE.TXT\r\n"           // missing
          "C:\\work\\sub\r\n"                // a directory is added as one
          "C:\\work\\*.c\n"                  // a wildcard adds its first match only
          "sub\\x.h\n"                       // relative to the current directory
          "Q:\\nodrive.txt\n"                // not a mapped drive
          "C:\\..\\..\\..\\etc\\passwd\n"    // never outside the drive
          "D:\\d1.txt");                     // no final line end
    std::string cur = "C:\\work";
    ASSERT_EQ(ChangeDir(cur), 0);
    EXPECT_EQ(ReadList("C:\\work\\list.lst"), 1);
    EXPECT_EQ(Loaded(), (std::set<std::string>{"C:\\work\\readme.txt", "C:\\work\\sub", "C:\\work\\b.c",
                                               "C:\\work\\sub\\x.h", "D:\\d1.txt"}));
    ASSERT_GE(told.missing.size(), 3u);
    EXPECT_EQ(told.missing[0], "3:C:\\work\\NOPE.TXT");  // as made full
    EXPECT_EQ(told.missing[1].substr(0, 2), "7:");
    EXPECT_EQ(told.missing[2].substr(0, 2), "8:");
    // Each entry owns its path block.
    for (int i = 1; i < fileList.entryCount; ++i) EXPECT_NE(Path(i), Path(i - 1));
}

TEST_F(ReadListFiles, MissingLinesAreSilentWithoutListCheck) {
    Settings().optionFlags[static_cast<int>(Opt::LISTCHECK)] = 'N';
    Write("c/l.lst", "C:\\NOPE\n");
    EXPECT_EQ(ReadList("C:\\l.lst"), 1);
    EXPECT_TRUE(told.missing.empty());
    EXPECT_EQ(fileList.entryCount, 0);
}

TEST_F(ReadListFiles, OpenFailureAsksAndTheLoaderGoesOn) {
    Write("c/a.txt", "a");
    Write("c/l.lst", "C:\\a.txt\n");
    EXPECT_EQ(ReadList("C:\\none.lst"), 0);
    EXPECT_EQ(told.openFailed, 1);
    told.answer = 'N';
    EXPECT_EQ(ReadList("C:\\none.lst"), -1);
    // Through the loader: "@" tokens, one missing, one read.
    told.answer = 'Y';
    EXPECT_EQ(LoadSpec("@C:\\none.lst @C:\\l.lst ", kLoadAdd), 1);
    EXPECT_EQ(Loaded(), (std::set<std::string>{"C:\\a.txt"}));
    EXPECT_EQ(loadState.refreshSpec, "@C:\\l.lst ");
}

TEST_F(ReadListFiles, BinaryJunkNeverCrashesNorEscapes) {
    std::string junk;
    for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
    junk += "\n\xff\xfe\\..\\..\\\n/etc/passwd\n..\\..\\..\\..\\etc\\passwd\n";
    Write("c/junk.lst", junk);
    Settings().optionFlags[static_cast<int>(Opt::LISTCHECK)] = 'N';
    EXPECT_EQ(ReadList("C:\\junk.lst"), 1);
    for (const std::string& s : Loaded()) EXPECT_TRUE(s.rfind("C:\\", 0) == 0) << s;
}

}  // namespace
