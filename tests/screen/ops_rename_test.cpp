// Renames on a long-name drive and on a short-name drive: names, upper case and 8.3 limits, never a
// replaced file, the error question, long names dropped, the list's names.
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/messages.h"
#include "control/file_actions.h"
#include "filelist/marks_safe.h"
#include "ops/rename_files.h"
#include "platform/terminal/exit_actions.h"
#include "view_fixture.h"

namespace fs = std::filesystem;

namespace {

// The fixture gives each test two host folders as drives: C keeps names as typed, A takes short
// names only. File and Dir make the file on disk together with its list entry, so a test can check
// that both changed alike. The first argument of RenameAction picks what is renamed: 1 the part
// before the extension, 2 the extension, 0 the whole name, asked for each entry.
class RenameScreen : public ViewScreen {
protected:
    void SetUp() override {
        Open();
        fs::create_directories(root / "long");
        fs::create_directories(root / "short");
        std::string err;
        // The text reads C=<root>/long;A=<root>/short,short, and the ending ",short" is what gives
        // drive A its 8.3 limits.
        const std::string drives = "C=" + (root / "long").string() + ";A=" + (root / "short").string() + ",short";
        ASSERT_EQ(host::HostDrivesInit(drives.c_str(), nullptr, &err), 0) << err;
        ASSERT_EQ(host::DosSetDefaultDisk(3), 0);
        StopsThrow();
    }
    // A file on drive C ("long") or A ("short"), added to the list and marked.
    int File(const std::string& drive, const std::string& name, bool mark = true) {
        const std::string folder = drive == "A" ? "short" : "long";
        // The file holds its own name as data, so a test can later tell which file lies under a
        // name.
        std::ofstream(root / folder / name) << name;
        const int e = Add(drive + ":", name);
        if (mark) MarkEntry(e);
        return e;
    }
    int Dir(const std::string& name) {
        fs::create_directories(root / "long" / name);
        const int e = Add("C:", name, 0, kAttrDirectory);
        MarkEntry(e);
        return e;
    }
    // Called once the last entry is added and before the first RenameAction.
    void Ready() { Loaded(); }
    static void Keys(const std::vector<uint16_t>& keys) { host::HeadlessPushKeys(keys); }
    // The keys of one answer: "x" gives 0x0078 and then 0x1C0D, which ends the line. Going through
    // unsigned char keeps a byte above 0x7F from being sign-extended into the high half of the
    // key.
    static std::vector<uint16_t> TypedLine(const std::string& text) {
        std::vector<uint16_t> out;
        for (unsigned char c : text) out.push_back(c);
        out.push_back(0x1C0D);
        return out;
    }
    // The name as the list holds it, which the tests compare apart from the name on disk.
    static std::string NameOf(int e) {
        std::string n;
        EntryName(n, e);
        return n;
    }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> out;
        for (auto& d : fs::directory_iterator(root / folder)) out.push_back(d.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted bytewise for the
        // comparison: upper case comes before lower case, and REPORT before REPORT.DOC.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Looks at one row at a time, so a text that runs over two rows is not found.
    static bool ScreenHas(const std::string& text) {
        for (int r = 0; r < screenState.screenRows; ++r)
            if (host::HeadlessRowText(r).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(RenameScreen, FilenameOnAShortDriveUpperCasesAndAsksWhenTwoCollide) {
    const int a = File("A", "A.TXT");
    const int b = File("A", "B.DOC");
    const int c = File("A", "C");
    const int d = File("A", "D.TXT");  // the same extension as A.TXT: its new name is taken
    Ready();
    // Answers are queued before the action, because it reads them before it returns.
    Keys({'N'});  // no, at the question about D.TXT
    RenameAction(1, "report");
    EXPECT_EQ(NameOf(a), "REPORT.TXT");
    EXPECT_EQ(NameOf(b), "REPORT.DOC");
    EXPECT_EQ(NameOf(c), "REPORT");
    EXPECT_EQ(NameOf(d), "D.TXT");
    EXPECT_TRUE(ScreenHas("Error renaming to A:\\REPORT.TXT continue Y/N?"));
    EXPECT_EQ(Names("short"), (std::vector<std::string>{"D.TXT", "REPORT", "REPORT.DOC", "REPORT.TXT"}));
    std::string kept;
    // A file's data go with it in a rename, so reading A.TXT here shows which of the two files got
    // the name.
    std::ifstream(root / "short" / "REPORT.TXT") >> kept;
    EXPECT_EQ(kept, "A.TXT") << "never replaced by D.TXT";
}

TEST_F(RenameScreen, ExtensionOnBothKindsOfDrive) {
    const int s1 = File("A", "NOTES.TXT");
    const int s2 = File("A", "README");
    const int l1 = File("C", "notes.txt");
    const int l2 = File("C", "readme");
    Ready();
    // An entry without an extension gains one, README becoming README.BAK. The given "bak" turns
    // to upper case on A only.
    RenameAction(2, "bak");
    EXPECT_EQ(NameOf(s1), "NOTES.BAK");
    EXPECT_EQ(NameOf(s2), "README.BAK");
    EXPECT_EQ(NameOf(l1), "notes.bak");
    EXPECT_EQ(NameOf(l2), "readme.bak");
    EXPECT_EQ(Names("short"), (std::vector<std::string>{"NOTES.BAK", "README.BAK"}));
    EXPECT_EQ(Names("long"), (std::vector<std::string>{"notes.bak", "readme.bak"}));

    // Too long for the short drive: those entries are left alone, without a word.
    GetSafeMarks();  // the entries done were put aside
    // Four letters are one more than an 8.3 extension holds, so only the entries on C change,
    // notes.bak becoming notes.text.
    RenameAction(2, "text");
    EXPECT_EQ(NameOf(s1), "NOTES.BAK");
    EXPECT_EQ(NameOf(l1), "notes.text");
}

TEST_F(RenameScreen, TheExtensionIsAskedWhenTheCommandGivesNone) {
    const int e = File("C", "a.b.c");
    Ready();
    // The empty text below makes the action ask. The name is split at the first dot, so "x"
    // replaces only "a" and ".b.c" stays.
    Keys(TypedLine("x"));
    RenameAction(1, "");
    EXPECT_EQ(NameOf(e), "x.b.c");
    EXPECT_TRUE(fs::exists(root / "long" / "x.b.c"));
}

TEST_F(RenameScreen, ExtensionReplacesAllAfterTheFirstDotAndADotFileKeepsItsName) {
    const int tar = File("C", "archive.tar.gz");
    const int rc = File("C", ".bashrc");
    Ready();
    RenameAction(2, "bak");
    EXPECT_EQ(NameOf(tar), "archive.bak");
    // A leading dot starts no extension: .bashrc counts as all name, and .bak is added to it.
    EXPECT_EQ(NameOf(rc), ".bashrc.bak");
    EXPECT_EQ(Names("long"), (std::vector<std::string>{".bashrc.bak", "archive.bak"}));
}

TEST_F(RenameScreen, FilenameKeepsEveryDotOfTheExtension) {
    const int tar = File("C", "archive.tar.gz");
    const int rc = File("C", ".bashrc");
    Ready();
    RenameAction(1, "x");
    EXPECT_EQ(NameOf(tar), "x.tar.gz");
    // With no extension to keep, the whole of .bashrc is replaced by "x".
    EXPECT_EQ(NameOf(rc), "x");
    EXPECT_EQ(Names("long"), (std::vector<std::string>{"x", "x.tar.gz"}));
}

TEST_F(RenameScreen, NormalAsksEachNameAndRenamesDirectoriesToo) {
    const int f = File("A", "OLD.TXT");
    const int d = Dir("olddir");
    Ready();
    // Both answers go into one queue in list order, the file's first and then the directory's;
    // swapped, each would get the other's name.
    std::vector<uint16_t> keys = TypedLine("new.txt");
    for (uint16_t k : TypedLine("newdir")) keys.push_back(k);
    Keys(keys);
    RenameAction(0, "ignored");
    EXPECT_EQ(NameOf(f), "NEW.TXT");  // upper case on the short drive
    EXPECT_EQ(NameOf(d), "newdir");
    EXPECT_TRUE(fs::exists(root / "short" / "NEW.TXT"));
    EXPECT_TRUE(fs::is_directory(root / "long" / "newdir"));
}

TEST_F(RenameScreen, EntriesBelowARenamedDirectoryFollowIt) {
    const int d = Dir("proj");
    fs::create_directories(root / "long" / "proj" / "sub");
    std::ofstream(root / "long" / "proj" / "a.txt") << "a";
    std::ofstream(root / "long" / "proj" / "sub" / "b.txt") << "b";
    const int a = Add("C:\\proj", "a.txt");
    // Listed without a file on disk, as only the path text of this entry is checked.
    const int a2 = Add("C:\\proj", "a2.txt");
    const int b = Add("C:\\proj\\sub", "b.txt");
    const int other = Add("C:\\projects", "c.txt");  // only a common beginning: not below it
    Ready();
    Keys(TypedLine("work"));
    RenameAction(0, "");
    EXPECT_TRUE(fs::is_directory(root / "long" / "work"));
    EXPECT_EQ(std::string(Path(a)), "C:\\work\\");
    EXPECT_EQ(Path(a), Path(a2)) << "entries of one directory still share its text";
    EXPECT_EQ(std::string(Path(b)), "C:\\work\\sub\\");
    EXPECT_EQ(std::string(Path(other)), "C:\\projects\\");
    // The renamed directory's own entry lies in C:\, so its name changes but its path does not.
    EXPECT_EQ(std::string(Path(d)), "C:\\");
    std::string full;
    EntryFullPath(full, b);
    EXPECT_EQ(full, "C:\\work\\sub\\b.txt");
    EXPECT_TRUE(fs::exists(root / "long" / "work" / "sub" / "b.txt"));
}

TEST_F(RenameScreen, ACaseOnlyRenameWorksAndNeverReplacesAnotherFile) {
    const int e = File("C", "readme");
    // Left unmarked, so no question is asked for it; it is only there to be in the way.
    File("C", "Other", false);
    Ready();
    // The new name matches the old one when case is ignored, but it is the entry's own file, so it
    // must not count as taken.
    Keys(TypedLine("README"));
    RenameAction(0, "");
    EXPECT_EQ(NameOf(e), "README");
    EXPECT_EQ(Names("long"), (std::vector<std::string>{"Other", "README"}));
    GetSafeMarks();

    // A name that differs only in case from another file is that file: refused, Y tries once more.
    Keys(TypedLine("OTHER"));
    Keys({'Y'});
    RenameAction(0, "");
    EXPECT_EQ(NameOf(e), "README");
    EXPECT_EQ(Names("long"), (std::vector<std::string>{"Other", "README"}));
    std::string other;
    std::ifstream(root / "long" / "Other") >> other;
    // Had the entry taken its place, the data would read "readme".
    EXPECT_EQ(other, "Other");
}

TEST_F(RenameScreen, WildCardsAndFolderPartsAreRefused) {
    const int e = File("C", "keep.txt");
    Ready();
    // Each text is tried both ways, as the command's argument and typed at the question.
    for (const char* text : {"a*b", "x!", "q?", "..\\up.txt", "sub/x", "D:y"}) {
        SCOPED_TRACE(text);
        Keys({0x1C0D});  // the key that closes the message
        RenameAction(1, text);
        EXPECT_EQ(NameOf(e), "keep.txt");
        Keys(TypedLine(text));
        Keys({0x1C0D});
        RenameAction(0, "");
        EXPECT_EQ(NameOf(e), "keep.txt");
    }
    EXPECT_EQ(Names("long"), (std::vector<std::string>{"keep.txt"}));
}

TEST_F(RenameScreen, ARenamedFileLosesItsLongName) {
    const int e = File("A", "PROGRAM_");
    const auto p = root / "short" / "PROGRAM_";
    // 13 is the length of "Program Files" without a closing zero.
    ASSERT_EQ(setxattr(p.c_str(), "user..LONGNAME", "Program Files", 13, 0), 0) << "no user attributes here";
    Ready();
    RenameAction(1, "prog");
    EXPECT_EQ(NameOf(e), "PROG");
    char buf[64];
    // Extended attributes stay with a file when the host renames it, so the action has to remove
    // the long name itself. A negative result means there is none to read.
    EXPECT_LT(getxattr((root / "short" / "PROG").c_str(), "user..LONGNAME", buf, sizeof buf), 0);
}

TEST_F(RenameScreen, EscAtTheFirstNormalQuestionRenamesNothing) {
    const int e = File("C", "same.txt");
    Ready();
    Keys({0x011B});
    RenameAction(0, "");
    EXPECT_EQ(NameOf(e), "same.txt");
    EXPECT_TRUE(fs::exists(root / "long" / "same.txt"));
}

}  // namespace
