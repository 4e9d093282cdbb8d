// Targets, directory creation, the read-only question, open errors and the free-space check.
#include "ops_fixture.h"

#include <cstring>

#include "fs/fs_services.h"
#include "menus/menu_catalogue.h"
#include "ops/date_parse.h"
#include "ops/make_path.h"
#include "ops/open_report.h"
#include "ops/open_target.h"
#include "ops/progress_box.h"
#include "ops/read_only_choice.h"
#include "ops/targets.h"
#include "settings/country_values.h"

using ops_test::OpsScreen;

// Fixture for functions that take DOS paths but act on host directories. Each test names a target
// as the program would, such as C:\new, and then checks the result on the host side through P,
// Exists and Read, as in c/new. Answers to questions and messages must be queued with Keys or
// Typed before the call, because the call itself reads them. ScreenHas and Row then look at what
// the call left on the screen.
class OpsTargets : public OpsScreen {
protected:
    // The base set-up runs before the drives are mapped. A: alone carries the short option, and
    // the MakePath test is the one that creates directories there.
    void SetUp() override {
        OpsScreen::SetUp();
        Map("C=c;D=d;A=a,short");
    }
};

TEST_F(OpsTargets, DriveOnlyTargetsTakeTheDrivesCurrentDirectory) {
    std::filesystem::create_directories(P("d/DOCS"));
    ASSERT_EQ(host::DosSetCurrentDir("D:\\DOCS"), 0);
    // The second argument is the drive number counted from A = 1, so D: is 4, C: is 3 and Q: is
    // 17. The string is rewritten in place.
    std::string t = "D:";
    EXPECT_EQ(DriveTarget(t, 4), 1);
    EXPECT_EQ(t, "D:\\DOCS\\");
    // No current directory was set on C:, so the result is its root, with a single backslash and
    // not a doubled one.
    t = "C:";
    EXPECT_EQ(DriveTarget(t, 3), 1);
    EXPECT_EQ(t, "C:\\");

    // Q: is not mapped. The queued key answers the error message, and the result is 0.
    Keys({' '});
    t = "Q:";
    EXPECT_EQ(DriveTarget(t, 17), 0);
    EXPECT_NE(Row(2).find("Drive does not exist"), std::string::npos);
}

TEST_F(OpsTargets, CheckTargetDirMakesTargetsFullAndCreatesWhatIsMissing) {
    std::filesystem::create_directories(P("c/Bak"));
    // The flag is passed by reference and shared by all the calls below. At 1 a missing directory
    // leads to a question; answering G sets it to 0 for the calls that follow.
    int ask = 1;
    std::string t = "c:\\bak";
    EXPECT_EQ(CheckTargetDir(t, ask), 1);
    // The name takes its case from the directory on disk (Bak, though bak was typed) and gains a
    // closing backslash.
    EXPECT_EQ(t, "C:\\Bak\\");

    // A bare letter is read as a drive here, not as a relative directory name.
    t = "d";
    EXPECT_EQ(CheckTargetDir(t, ask), 1);
    EXPECT_EQ(t, "D:\\");

    // A device name comes back unchanged: no drive, no directory and no backslash are added.
    t = "PRN:";
    EXPECT_EQ(CheckTargetDir(t, ask), 1);
    EXPECT_EQ(t, "PRN:");

    // N: nothing is made; the question names the path.
    Typed("n");
    // Both levels are missing, so after N not even the parent may exist.
    t = "C:\\new\\deeper";
    EXPECT_EQ(CheckTargetDir(t, ask), 0);
    EXPECT_FALSE(Exists("c/new"));
    EXPECT_TRUE(ScreenHas("Path for C:\\new\\deeper\\ does not exist.  Create y/n/g?"));

    // G: made, and no further question in this operation.
    Typed("g");
    t = "C:\\new\\deeper";
    EXPECT_EQ(CheckTargetDir(t, ask), 1);
    EXPECT_EQ(ask, 0);
    EXPECT_EQ(t, "C:\\new\\deeper\\");
    EXPECT_TRUE(std::filesystem::is_directory(P("c/new/deeper")));
    // No key is queued: with the flag at 0 both missing levels are made without a question.
    t = "C:\\other\\x";
    EXPECT_EQ(CheckTargetDir(t, ask), 1);
    EXPECT_TRUE(std::filesystem::is_directory(P("c/other/x")));

    // Relative to the current directory of the current drive.
    ASSERT_EQ(host::DosSetCurrentDir("C:\\new"), 0);
    t = "rel\\sub";
    EXPECT_EQ(CheckTargetDir(t, ask), 1);
    EXPECT_EQ(t, "C:\\new\\rel\\sub\\");
    EXPECT_TRUE(std::filesystem::is_directory(P("c/new/rel/sub")));
}

TEST_F(OpsTargets, AFileInTheWayOfADirectoryIsTold) {
    Write("c/plain", "x");
    // The file stands in the way at three depths: as the target itself, as its parent and as its
    // grandparent.
    for (const char* typed : {"C:\\plain", "C:\\plain\\sub", "C:\\plain\\sub\\deeper"}) {
        SCOPED_TRACE(typed);
        int ask = 1;
        // One key is enough, because only the message waits. The flag is 1, so a create question
        // would show on the screen if the check for a file came too late.
        Keys({' '});
        std::string t = typed;
        EXPECT_EQ(CheckTargetDir(t, ask), 0);
        EXPECT_TRUE(ScreenHas("Target is a file, not a directory"));
        EXPECT_TRUE(ScreenHas("C:\\plain"));
        EXPECT_FALSE(ScreenHas("Create y/n/g?"));
        EXPECT_EQ(host::HeadlessPendingKeys(), 0);
        EXPECT_EQ(Read("c/plain"), "x");
    }
}

TEST_F(OpsTargets, EnterAtTheCreateQuestionBeepsAndWaitsForAnAnswer) {
    int ask = 1;
    // The counter runs on from earlier activity, so only the difference counts. Enter (0x1C0D) and
    // x beep once each and n is accepted, which gives beeps + 2.
    const int beeps = host::HeadlessBeeps();
    Keys({0x1C0D, 'x', 'n'});
    std::string t = "C:\\new";
    EXPECT_EQ(CheckTargetDir(t, ask), 0);
    EXPECT_EQ(host::HeadlessBeeps(), beeps + 2);
    EXPECT_FALSE(Exists("c/new"));
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

TEST_F(OpsTargets, MakePathNamesDirectoriesAfterTheLongSource) {
    // The last part of the target is a file name and is not created. Directories pair up from the
    // end of both paths: OLD_LETT with Old Letters, MY_DOCS with My Docs.
    EXPECT_EQ(MakePath("A:\\BAK\\MY_DOCS\\OLD_LETT\\LETTER_O.TXT", "C:\\My Docs\\Old Letters\\letter one.txt"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(P("a/BAK/MY_DOCS/OLD_LETT")));
    EXPECT_FALSE(Exists("a/BAK/MY_DOCS/OLD_LETT/LETTER_O.TXT"));
    std::string name;
    GetLongName("A:\\BAK\\MY_DOCS", name);
    EXPECT_EQ(name, "My Docs");
    GetLongName("A:\\BAK\\MY_DOCS\\OLD_LETT", name);
    EXPECT_EQ(name, "Old Letters");
    // BAK has no counterpart in the source path, so no long name is recorded for it.
    GetLongName("A:\\BAK", name);
    EXPECT_EQ(name, "");
}

TEST_F(OpsTargets, OpenTargetChangesNothingOnDisk) {
    host::HostFile f;
    int ask = 0;
    // GoOn covers two cases that the handle tells apart: closed when nothing exists at the target,
    // open when an existing file was found.
    EXPECT_EQ(OpenTarget("C:\\new.txt", ask, "", f), Step::GoOn);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(Exists("c/new.txt"));

    Write("c/old.txt", "old");
    EXPECT_EQ(OpenTarget("C:\\old.txt", ask, "", f), Step::GoOn);
    EXPECT_TRUE(f.IsOpen());
    f.Close();
    EXPECT_EQ(Read("c/old.txt"), "old");

    // Again is the result both for a read-only target and after missing directories were made. The
    // directories need no key because the flag is 0.
    ASSERT_EQ(PutAttrib("C:\\old.txt", host::FILE_READONLY), 0);
    EXPECT_EQ(OpenTarget("C:\\old.txt", ask, "", f), Step::Again);

    EXPECT_EQ(OpenTarget("C:\\made\\here\\x.txt", ask, "", f), Step::Again);
    EXPECT_TRUE(std::filesystem::is_directory(P("c/made/here")));
    EXPECT_FALSE(Exists("c/made/here/x.txt"));

    std::filesystem::create_directories(P("c/adir"));
    Keys({' '});
    EXPECT_EQ(OpenTarget("C:\\adir", ask, "", f), Step::Skip);
    EXPECT_TRUE(ScreenHas("Target is a directory"));
}

TEST_F(OpsTargets, ReadOnlyChoiceBypassForceQuit) {
    Write("c/ro.txt", "x");
    ASSERT_EQ(PutAttrib("C:\\ro.txt", host::FILE_READONLY), 0);
    // A screen position counted in cells of an 80-column screen: row 5, column 10 gives 410.
    const int pos = 5 * 80 + 10;
    // A missing file and a writable one both pass without a question, so no key is queued for
    // either.
    EXPECT_EQ(ReadOnlyChoice(0, "C:\\nothere", pos, menu_lists::kTargetReadOnly, " - x"), Step::GoOn);
    Write("c/rw.txt", "x");
    EXPECT_EQ(ReadOnlyChoice(0, "C:\\rw.txt", pos, menu_lists::kTargetReadOnly, " - x"), Step::GoOn);

    Typed("b");
    EXPECT_EQ(ReadOnlyChoice(0, "C:\\ro.txt", pos, menu_lists::kTargetReadOnly, " - Target exists and is READONLY!!"), Step::Skip);
    EXPECT_TRUE(ScreenHas("C:\\ro.txt - Target exists and is READONLY!!"));
    // Esc stops the operation, while b above skips just this file. Neither touches the attribute,
    // which is still set when checked next.
    Keys({0x011B});
    EXPECT_EQ(ReadOnlyChoice(0, "C:\\ro.txt", pos, menu_lists::kTargetReadOnly, " - x"), Step::Stop);
    EXPECT_EQ(GetAttrib("C:\\ro.txt") & host::FILE_READONLY, 1);
    // Only f clears the read-only attribute, and it does so before GoOn is returned.
    Typed("f");
    EXPECT_EQ(ReadOnlyChoice(0, "C:\\ro.txt", pos, menu_lists::kTargetReadOnly, " - x"), Step::GoOn);
    EXPECT_EQ(GetAttrib("C:\\ro.txt") & host::FILE_READONLY, 0);
}

TEST_F(OpsTargets, OpenReportNamesTheError) {
    host::HostFile f;
    Keys({' '});
    EXPECT_EQ(OpenReport("C:\\missing.txt", host::OpenMode::Read, f), -1);
    EXPECT_TRUE(ScreenHas("C:\\missing.txt"));
    EXPECT_TRUE(ScreenHas("Error, opening file - ENOENT"));
    Write("c/here.txt", "x");
    EXPECT_EQ(OpenReport("C:\\here.txt", host::OpenMode::Read, f), 0);
    EXPECT_TRUE(f.IsOpen());
    // The argument is a DOS error number: 5 is access denied, 80 file exists, 4 too many open
    // files and 123 an invalid name.
    EXPECT_EQ(OpenErrorMessage(5), "Error, opening file - EACCESS");
    EXPECT_EQ(OpenErrorMessage(80), "Error, opening file - EEXIST");
    EXPECT_EQ(OpenErrorMessage(4), "Error, opening file - EMFILE");
    EXPECT_EQ(OpenErrorMessage(123), "Error, opening file - EINVAL");
    EXPECT_EQ(OpenErrorMessage(31), "Error, opening file - EOS2ERR");
}

TEST_F(OpsTargets, CheckSpaceCountsTheReplacedFile) {
    Write("c/old", std::string(1000, 'x'));
    // The 1000 bytes of the file being replaced count as free: 600 + 1000 = 1600 covers the 1500
    // needed. The same figures without a replaced file fail below.
    EXPECT_EQ(CheckSpace(600, 1500, "C:\\old", true), Step::GoOn);
    EXPECT_EQ(CheckSpace(UINT64_MAX, 1500, "C:\\new", false), Step::GoOn);
    Typed("c");
    EXPECT_EQ(CheckSpace(600, 1500, "C:\\new", false), Step::Skip);
    EXPECT_TRUE(ScreenHas("C:\\new will not fit, disk is near full!"));
    Keys({0x011B});
    EXPECT_EQ(CheckSpace(600, 1500, "C:\\new", false), Step::Stop);
}

TEST_F(OpsTargets, SinceDateTakesTheFirstWordOfTheArgument) {
    // This setting puts the month first, so 1/2/90 is January 2 and 13/1/86 fails for its month
    // 13.
    std::strcpy(countryValues.dateFormatCode, "0");
    std::string t = "1/2/90 D:\\BAK";
    uint32_t date = 0;
    EXPECT_EQ(AskSinceDate(t, date), 1);
    // Packed DOS date: years since 1980 from bit 9, the month from bit 5, the day in the low five
    // bits. For 1990 that is 5120 + 32 + 2 = 5154.
    EXPECT_EQ(date, static_cast<uint32_t>(10 << 9 | 1 << 5 | 2));
    // The date and the blank after it are cut off, leaving the target for the caller.
    EXPECT_EQ(t, "D:\\BAK");
    Keys({' '});
    t = "13/1/86";
    EXPECT_EQ(AskSinceDate(t, date), 0);
    EXPECT_TRUE(ScreenHas("Incorrect date given, type any key to continue"));
}

TEST_F(OpsTargets, ProgressBoxLabelsAndFigures) {
    DrawProgressBox(1457664, 1, true);
    EXPECT_EQ(Cells(6, 37, 2), "A:");
    EXPECT_EQ(Cells(7, 40, 10), "Free Space");
    EXPECT_EQ(Cells(10, 40, 9), "Disk Size");
    EXPECT_EQ(Cells(11, 40, 9), "1,457,664");
    EXPECT_EQ(Cells(15, 40, 11), "Total Files");
    EXPECT_EQ(Cells(18, 40, 9), "Processed");
    EXPECT_EQ(Cells(20, 28, 4), "Disk");
    EXPECT_EQ(Cells(20, 35, 5), "Files");
    // Each figure stands one row below its label: 3 under Processed (row 18), the new free space
    // under Free Space (row 7).
    UpdateProgressBox(3, 4, 1000000, Attr(Role::THERMB), 1457664, true);
    EXPECT_EQ(Cells(19, 40, 1), "3");
    EXPECT_EQ(Cells(8, 40, 9), "1,000,000");
}
