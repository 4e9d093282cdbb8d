// The drive table: parsing, flags, refusals, where the program starts, and mapping back.
#include "tests/unit/platform_fixture.h"

using namespace host;

// Entries are split at semicolons and may be empty: the closing ";;" adds no drive and is no
// error. A letter may be given and asked for in either case but is stored as a capital.
TEST_F(TempDrives, DriveTableParsesFlagsAndSizes) {
    std::string table = "C=" + P("c").string() + ";a=" + P("a").string() + ",removable,short,size=1457664;" +
                       "R=" + P("r").string() + "/,ro;;";
    ASSERT_EQ(HostDrivesInit(table.c_str(), nullptr), 0);
    const DriveInfo* a = HostDrive('a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->letter, 'A');
    EXPECT_TRUE(a->removable);
    EXPECT_TRUE(a->shortNames);
    EXPECT_FALSE(a->readOnly);
    // The limit is kept in bytes; 1457664 is 2847 sectors of 512, so it passes the whole-sector
    // rule.
    EXPECT_EQ(a->sizeLimit, 1457664u);
    const DriveInfo* r = HostDrive('R');
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->readOnly);
    EXPECT_EQ(r->hostRoot, P("r").string());  // trailing slash dropped
    EXPECT_EQ(HostDrive('E'), nullptr);
    uint32_t map = 0;
    int cur = 0;
    ASSERT_EQ(DosQueryCurrentDisk(cur, map), 0);
    // Bit n stands for the letter n places after A, so bits 0, 2 and 17 are A, C and R. The mask
    // lets other bits be set, since a start directory outside these drives gets a letter of its
    // own.
    EXPECT_EQ(map & ((1u << 0) | (1u << 2) | (1u << 17)), (1u << 0) | (1u << 2) | (1u << 17));
}

// A table is taken whole or not at all. Most of the bad tables name C with another folder, so a
// table applied before its error was found would show as a changed root.
TEST_F(TempDrives, DriveTableRefusesBadInputAndKeepsTheOldTable) {
    Map("C=c");
    const char* bad[] = {
        "C",                 // no '='
        "CD=/tmp",           // two letters
        "1=/tmp",            // not a letter
        "C=relative",        // not absolute
        "C=/tmp,shrt",       // unknown flag
        "C=/tmp,size=",      // empty size
        "C=/tmp,size=12x",   // bad size
        "C=/tmp,size=0",     // zero size
        "C=/tmp;c=/var",     // letter twice
    };
    for (const char* table : bad) {
        std::string err;
        EXPECT_EQ(HostDrivesInit(table, nullptr, &err), ERROR_INVALID_PARAMETER) << table;
        EXPECT_FALSE(err.empty()) << table;
        ASSERT_NE(HostDrive('C'), nullptr);
        EXPECT_EQ(HostDrive('C')->hostRoot, P("c").string()) << table;
    }
    // The drive table is good here, so the refusal comes from the second argument, the shares: the
    // first lacks a share name after the server, the second has a relative folder.
    std::string err;
    EXPECT_EQ(HostDrivesInit("C=/tmp", "\\\\SERVERONLY=/tmp", &err), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(HostDrivesInit("C=/tmp", "\\\\S\\SH=relative", &err), ERROR_INVALID_PARAMETER);
}

// Sizes are whole sectors, a drive's folder must not be a file, a trailing comma is no flag, and
// each message names its variable once, with the reason.
TEST_F(TempDrives, DriveTableSizesFoldersAndMessages) {
    Write("plain", "x");
    struct Case {
        std::string table;
        const char* error;  // nullptr: accepted
    };
    // 100 is less than one sector, 1000 leaves 488 bytes over, and 0 is a multiple but not
    // positive; 1024 is two sectors. Empty flags between commas are skipped.
    const Case cases[] = {
        {"C=/tmp,size=100", "VELTA_DRIVES: \"size=100\" for drive C: the size must be a positive multiple of 512 bytes"},
        {"C=/tmp,size=1000", "VELTA_DRIVES: \"size=1000\" for drive C: the size must be a positive multiple of 512 bytes"},
        {"C=/tmp,size=0", "VELTA_DRIVES: \"size=0\" for drive C: the size must be a positive multiple of 512 bytes"},
        {"C=/tmp,size=1024", nullptr},
        {"C=" + P("plain").string(), "VELTA_DRIVES: the directory of drive C is a file"},
        {"C=/tmp,", nullptr},
        {"C=/tmp,,ro,", nullptr},
        {"C=/tmp,shrt", "VELTA_DRIVES: unknown or bad flag \"shrt\" for drive C"},
    };
    for (const Case& c : cases) {
        std::string err;
        const int rc = HostDrivesInit(c.table.c_str(), nullptr, &err);
        if (c.error) {
            EXPECT_EQ(rc, ERROR_INVALID_PARAMETER) << c.table;
            EXPECT_EQ(err, c.error) << c.table;
        } else {
            EXPECT_EQ(rc, 0) << c.table << ": " << err;
        }
    }
    // The last table the loop had accepted carries no size, so the sized one is loaded again
    // before its limit is read.
    ASSERT_EQ(HostDrivesInit("C=/tmp,size=1024", nullptr), 0);
    EXPECT_EQ(HostDrive('C')->sizeLimit, 1024u);
}

TEST_F(TempDrives, UnsetMeansCRootAndTheStartDirectoryIsCurrent) {
    std::filesystem::create_directories(P("start/sub"));
    std::filesystem::current_path(P("start/sub"));
    ASSERT_EQ(HostDrivesInit(nullptr, nullptr), 0);
    ASSERT_NE(HostDrive('C'), nullptr);
    EXPECT_EQ(HostDrive('C')->hostRoot, "/");
    int cur = 0;
    uint32_t map = 0;
    ASSERT_EQ(DosQueryCurrentDisk(cur, map), 0);
    // Drive numbers count from 1 for A, so 3 is C.
    EXPECT_EQ(cur, 3);
    std::string dir;
    // Drive 0 asks for the current drive. The answer has neither the letter nor the leading
    // backslash, which is why both are put in front before comparing.
    ASSERT_EQ(DosQueryCurrentDir(0, dir), 0);
    std::string expect;
    ASSERT_TRUE(HostPathToDos(std::filesystem::canonical(P("start/sub")).string(), expect));
    EXPECT_EQ("C:\\" + dir, expect);
}

TEST_F(TempDrives, StartOutsideEveryDriveMapsTheFirstFreeLetterToRoot) {
    std::filesystem::create_directories(P("elsewhere"));
    std::filesystem::current_path(P("elsewhere"));
    std::string table = "C=" + P("c").string() + ";D=" + P("d").string();
    std::filesystem::create_directories(P("c"));
    ASSERT_EQ(HostDrivesInit(table.c_str(), nullptr), 0);
    // A and B are free too, yet E is chosen: the search passes over the two diskette letters.
    const DriveInfo* e = HostDrive('E');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->hostRoot, "/");
    int cur = 0;
    uint32_t map = 0;
    ASSERT_EQ(DosQueryCurrentDisk(cur, map), 0);
    EXPECT_EQ(cur, 5);
}

// The folder of D lies inside that of C, so c/deep/x could be named C:\deep\x as well; the longer
// root wins and gives D:\x.
TEST_F(TempDrives, HostPathsMapBackThroughTheLongestRoot) {
    std::string table = "C=" + P("c").string() + ";D=" + P("c/deep").string();
    std::filesystem::create_directories(P("c/deep/x"));
    // Starting inside C keeps a free letter from being mapped to the host root; with such a drive
    // the last lookup below would find a name for any path.
    std::filesystem::current_path(P("c"));
    ASSERT_EQ(HostDrivesInit(table.c_str(), nullptr), 0);
    std::string dos;
    ASSERT_TRUE(HostPathToDos(P("c/deep/x").string(), dos));
    EXPECT_EQ(dos, "D:\\x");
    ASSERT_TRUE(HostPathToDos(P("c").string(), dos));
    EXPECT_EQ(dos, "C:\\");
    EXPECT_FALSE(HostPathToDos("/definitely/not/mapped/here", dos));
}

// Each drive remembers its own directory, while the host process has just one, which must be that
// of the current drive.
TEST_F(TempDrives, PerDriveCurrentDirectoriesAndTheProcessFollows) {
    Map("C=c;D=d");
    std::filesystem::create_directories(P("c/Work/Sub"));
    std::filesystem::create_directories(P("d/Other"));
    ASSERT_EQ(DosSetCurrentDir("c:\\work\\sub"), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(P("c/Work/Sub")));
    ASSERT_EQ(DosSetCurrentDir("D:\\OTHER"), 0);  // not the current drive: the process stays
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(P("c/Work/Sub")));
    std::string dir;
    ASSERT_EQ(DosQueryCurrentDir(3, dir), 0);
    EXPECT_EQ(dir, "Work\\Sub");  // stored names, not as typed
    ASSERT_EQ(DosQueryCurrentDir(4, dir), 0);
    EXPECT_EQ(dir, "Other");
    // Changing the drive moves the process to the directory set for D earlier, when D was not yet
    // current.
    ASSERT_EQ(DosSetDefaultDisk(4), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(P("d/Other")));
    // Relative names use the drive's own current directory.
    Write("c/Work/Sub/f.txt", "x");
    FileStatus3 st;
    // D is current by now, so the file is found only if the name without a backslash is resolved
    // against C's remembered Work\Sub.
    EXPECT_EQ(DosQueryPathInfo("C:F.TXT", st), 0);
    EXPECT_EQ(DosSetCurrentDir("D:\\Nowhere"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetDefaultDisk(7), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosQueryCurrentDir(7, dir), ERROR_INVALID_DRIVE);
}

// A removable drive whose folder does not exist counts as empty: the table is still accepted, and
// calls that need the medium answer not ready instead of path not found.
TEST_F(TempDrives, RemovableWithoutMediaAnswersNotReady) {
    Map("C=c");
    std::string table = "C=" + P("c").string() + ";A=" + P("floppy").string() + ",removable";
    ASSERT_EQ(HostDrivesInit(table.c_str(), nullptr), 0);
    FileStatus3 st;
    FsAllocate fa;
    std::string dir;
    bool removable = false;
    EXPECT_EQ(DosQueryPathInfo("A:\\X", st), ERROR_NOT_READY);
    EXPECT_EQ(DosQueryFSInfo(1, fa), ERROR_NOT_READY);
    EXPECT_EQ(DosQueryCurrentDir(1, dir), ERROR_NOT_READY);
    // This call counts drives from 0, so 0 is A, 2 is C and 5 is the unmapped F, whereas the two
    // calls above take 1 for A. It answers without a medium.
    EXPECT_EQ(DosQueryRemovable(0, removable), 0);
    EXPECT_TRUE(removable);
    EXPECT_EQ(DosQueryRemovable(2, removable), 0);
    EXPECT_FALSE(removable);
    EXPECT_EQ(DosQueryRemovable(5, removable), ERROR_INVALID_DRIVE);
    // The folder is looked for at the time of the call, so the drive becomes ready without loading
    // the table again.
    std::filesystem::create_directories(P("floppy"));  // the diskette goes in
    EXPECT_EQ(DosQueryFSInfo(1, fa), 0);
}
