// Attributes and dates through the menu and the ATTRIBUTE command, on real files; the list shows
// every change at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "mainloop_fixture.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

// The helpers give three views of an entry: its row on the screen, its attributes in the list held
// in memory and its mode on the disk.
class AttributeScreen : public MainLoopScreen {
protected:

    // The screen row showing entry name, or -1.
    static int RowOf(const std::string& name) {
        const std::string field = NameFieldText(name);
        // List rows start at screen row 5 and listLast counts from 0, so row listLast + 5 is still
        // included.
        for (int r = 5; r <= screenState.listLast + 5; ++r)
            if (Row(r).find(field) != std::string::npos) return r;
        return -1;
    }
    // The list's order turns a position into an entry number, which indexes the attributes. A name
    // not in the list gives 0xFFFF, so checks for a clear bit or an exact value fail instead of
    // passing by chance.
    static uint32_t AttrOf(const std::string& name) {
        const int32_t p = PositionOf(name);
        return p < 0 ? 0xFFFF : fileList.attributes[fileList.order[p]];
    }
    // Looks at the owner's write bit itself, since root may write to a read-only file whatever the
    // mode says. A file that is not there also gives false.
    bool Writable(const std::string& rel) const {
        struct stat sb;
        return stat((startDir / rel).c_str(), &sb) == 0 && (sb.st_mode & S_IWUSR);
    }
};

TEST_F(AttributeScreen, ReadonlySetThroughTheMenuReachesFilesAndDirectoriesAtOnce) {
    MakeFile("a.txt");
    MakeDir("d");
    std::vector<Press> keys = MarkFirst(2);
    keys.push_back(Typed('a'));  // the Attribute button
    keys.push_back(Typed('r'));  // Readonly
    keys.push_back(kEnter);      // selection mode: go on with the marks
    keys.push_back(Typed('s'));  // Set
    Run(keys);
    EXPECT_FALSE(Writable("a.txt"));
    EXPECT_FALSE(Writable("d"));
    EXPECT_EQ(AttrOf("a.txt") & 0x01, 0x01u);
    // 0x11 is the directory bit 0x10 with read-only 0x01: setting one must not drop the other.
    EXPECT_EQ(AttrOf("d") & 0x11, 0x11u);
    const int row = RowOf("a.txt");
    ASSERT_GE(row, 0);
    EXPECT_NE(Row(row).find("R"), std::string::npos) << Row(row);
    EXPECT_TRUE(StateOk());
}

TEST_F(AttributeScreen, ClearEveryAsACommandLeavesNothingButTheDirectoryBit) {
    MakeFile("f.txt");
    MakeDir("d");
    const auto f = root / "data" / "f.txt";
    const auto d = root / "data" / "d";
    // 0x27 is archive 0x20, system 0x04, hidden 0x02 and read-only 0x01, stored as four characters
    // of text. This comes before the permission change because an ordinary user needs write
    // permission to set a user attribute.
    ASSERT_EQ(setxattr(f.c_str(), "user.DOSATTRIB", "0x27", 4, 0), 0) << "no user attributes here";
    ASSERT_EQ(setxattr(d.c_str(), "user.DOSATTRIB", "0x26", 4, 0), 0);
    fs::permissions(f, fs::perms::owner_read);
    BindF2("ATTRIBUTE EVERY CLEAR");
    std::vector<Press> keys = MarkFirst(2);
    Append(keys, {kF2, kEnter});
    Run(keys);
    EXPECT_EQ(AttrOf("f.txt"), 0u);
    EXPECT_EQ(AttrOf("d"), 0x10u);
    EXPECT_TRUE(Writable("f.txt"));
    // The file service is asked too, so that the test cannot pass on a list showing a change that
    // never reached the disk.
    host::FileStatus3 info;
    ASSERT_EQ(host::DosQueryPathInfo("C:\\data\\f.txt", info), 0);
    EXPECT_EQ(info.attrFile, 0u);
    const int row = RowOf("f.txt");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Row(row).find(" A"), std::string::npos) << Row(row);
}

TEST_F(AttributeScreen, ClearingHiddenOnADotFileSaysTheNameMakesIt) {
    MakeFile(".bashrc");
    MakeFile("plain.txt");
    const auto plain = root / "data" / "plain.txt";
    // 0x22 is archive and hidden: this file is hidden by a stored bit that can be cleared, .bashrc
    // by its name, which no attribute change alters.
    ASSERT_EQ(setxattr(plain.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0) << "no user attributes here";
    BindF2("ATTRIBUTE HIDDEN CLEAR");
    std::vector<Press> keys = MarkFirst(2);
    Append(keys, {kF2, kEnter});
    Run(keys);
    EXPECT_TRUE(ScreenHas("Still hidden: the name begins with a dot"));
    EXPECT_TRUE(ScreenHas("C:\\data\\.bashrc"));
    EXPECT_EQ(AttrOf(".bashrc") & 0x02, 0x02u) << "the list shows what the disk has";
    EXPECT_EQ(AttrOf("plain.txt") & 0x02, 0u);
}

TEST_F(AttributeScreen, EscAtTheSetClearMenuChangesNothing) {
    MakeFile("a.txt");
    std::vector<Press> keys = MarkFirst(1);
    // The letters open Attribute and pick Hidden, and Enter goes on with the marked file; Esc then
    // leaves at the choice between Set and Clear.
    Append(keys, {Typed('a'), Typed('h'), kEnter, kEsc});
    Run(keys);
    EXPECT_EQ(AttrOf("a.txt") & 0x02, 0u);
    host::FileStatus3 info;
    ASSERT_EQ(host::DosQueryPathInfo("C:\\data\\a.txt", info), 0);
    EXPECT_EQ(info.attrFile & 0x02, 0u);
}

// On a file system without user attributes (a ramfs, mounted when the tests run as root) the hidden,
// system and archive bits cannot be stored: a change that needs them is refused whole, and a
// read-only file stays read-only on the disk and in the list.
TEST_F(AttributeScreen, AChangeTheFileSystemCannotStoreLeavesTheFileAsItWas) {
    const fs::path ram = root / "ram";
    fs::create_directories(ram);
    if (std::system(("mount -t ramfs velta-ramfs '" + ram.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a ramfs here";
    struct Unmount {
        std::string dir;
        // Runs however the test ends from here, a skip or a failed assertion included. The host is
        // reset and the current directory moved away first, because a file system in use cannot be
        // unmounted.
        ~Unmount() {
            host::HostResetForTests();
            std::error_code ec;
            fs::current_path(fs::temp_directory_path(), ec);
            [[maybe_unused]] int rc = std::system(("umount '" + dir + "'").c_str());
        }
    } unmount{ram.string()};
    driveRoot = ram;
    startDir = ram / "data";
    const fs::path f = startDir / "f.txt";
    for (const KeyCode answer : {Typed('c'), kEsc}) {  // Continue with the next file, or give up
        SCOPED_TRACE(answer);
        fs::create_directories(startDir);
        std::ofstream(f) << "data";
        fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The call is expected to fail; if the ramfs does store the attribute, the case under test
        // cannot arise.
        if (setxattr(f.c_str(), "user.DOSATTRIB", "0x21", 4, 0) == 0) GTEST_SKIP() << "this ramfs keeps user attributes";
        BindF2("ATTRIBUTE EVERY CLEAR");
        std::vector<Press> keys = MarkFirst(1);
        Append(keys, {kF2, kEnter, answer});
        Run(keys);
        EXPECT_FALSE(Writable("f.txt")) << "the file on the disk lost its protection";
        // Nothing could be stored, so 0x21 is read-only from the mode plus the archive bit
        // reported by default. Clearing both would need a record that archive is off, so read-only
        // must stay as well.
        EXPECT_EQ(AttrOf("f.txt"), 0x21u);
        host::FileStatus3 info;
        ASSERT_EQ(host::DosQueryPathInfo("C:\\data\\f.txt", info), 0);
        EXPECT_EQ(info.attrFile, 0x21u);
        fs::permissions(f, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(f);
    }
}

TEST_F(AttributeScreen, TheDateOptionSetsTheTypedDateAndTimeOnFilesAndDirectories) {
    MakeFile("a.txt");
    MakeDir("d");
    std::vector<Press> keys = MarkFirst(2);
    Append(keys, {Typed('a'), Typed('d'), kEnter});
    for (const Press& k : TypedText("12-31-1986")) keys.push_back(k);
    keys.push_back(kEnter);
    for (const Press& k : TypedText("8:30pm")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    for (const char* name : {"a.txt", "d"}) {
        SCOPED_TRACE(name);
        const int32_t p = PositionOf(name);
        ASSERT_GE(p, 0);
        const int e = static_cast<int>(fileList.order[p]);
        // The date packs years since 1980, month and day: 6, 12 and 31 give 3072 + 384 + 31 =
        // 3487.
        EXPECT_EQ(fileList.writeDates[e], static_cast<uint32_t>(6 << 9 | 12 << 5 | 31));
        // Hours, minutes and two-second units: 8:30pm is hour 20, and the final 1 stands for the 2
        // seconds expected in tm_sec below.
        EXPECT_EQ(fileList.writeTimes[e], static_cast<uint32_t>(20 << 11 | 30 << 5 | 1));
        struct stat sb;
        ASSERT_EQ(stat((root / "data" / name).c_str(), &sb), 0);
        struct tm local;
        localtime_r(&sb.st_mtime, &local);
        EXPECT_EQ(local.tm_year, 86);
        EXPECT_EQ(local.tm_mon, 11);
        EXPECT_EQ(local.tm_mday, 31);
        EXPECT_EQ(local.tm_hour, 20);
        EXPECT_EQ(local.tm_min, 30);
        EXPECT_EQ(local.tm_sec, 2);
    }
    const int row = RowOf("a.txt");
    ASSERT_GE(row, 0);
    EXPECT_NE(Row(row).find("12/31/86"), std::string::npos) << Row(row);
}

TEST_F(AttributeScreen, AWrongDateOrTimeChangesNothing) {
    MakeFile("a.txt");
    const auto before = fs::last_write_time(root / "data" / "a.txt");
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('a'), Typed('d'), kEnter});
    for (const Press& k : TypedText("13/1/97")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    EXPECT_TRUE(ScreenHas("Incorrect date given, type any key to continue"));
    EXPECT_EQ(fs::last_write_time(root / "data" / "a.txt"), before);

    keys = MarkFirst(1);
    // The second Enter leaves the date question with nothing typed, so that the wrong answer goes
    // to the time question; 13 is no hour to go with pm.
    Append(keys, {Typed('a'), Typed('d'), kEnter, kEnter});
    for (const Press& k : TypedText("13pm")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    EXPECT_TRUE(ScreenHas("Incorrect time given"));
    EXPECT_EQ(fs::last_write_time(root / "data" / "a.txt"), before);
}

TEST_F(AttributeScreen, ADayTheMonthDoesNotHaveIsRefusedAtTheQuestion) {
    MakeFile("a.txt");
    const auto before = fs::last_write_time(root / "data" / "a.txt");
    // 1997 is not a leap year, so 29 February is refused as well as the 30th; April and June end
    // at 30.
    for (const char* date : {"2/30/97", "2/29/97", "4/31/90", "6/31/2001"}) {
        SCOPED_TRACE(date);
        std::vector<Press> keys = MarkFirst(1);
        Append(keys, {Typed('a'), Typed('d'), kEnter});
        for (const Press& k : TypedText(date)) keys.push_back(k);
        keys.push_back(kEnter);
        Run(keys);
        EXPECT_TRUE(ScreenHas("Incorrect date given, type any key to continue"));
        EXPECT_EQ(fs::last_write_time(root / "data" / "a.txt"), before);
    }
}

TEST_F(AttributeScreen, ATimeTheClocksSkipIsRefusedNotMoved) {
    const char* tz = getenv("TZ");
    const std::string saved = tz ? tz : "";
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // forward at 2:00 on 2025-03-09
    host::TimeZoneChanged();
    MakeFile("a.txt");
    const auto before = fs::last_write_time(root / "data" / "a.txt");
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('a'), Typed('d'), kEnter});
    for (const Press& k : TypedText("3/9/2025")) keys.push_back(k);
    keys.push_back(kEnter);
    // Clocks go from 2:00 straight to 3:00, so 2:30 does not exist that day.
    for (const Press& k : TypedText("2:30")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    // Both results are taken while the changed zone is in force and checked only after the old one
    // is back, so the checks come last.
    const bool refused = ScreenHas("Incorrect time: the clocks skip it that day");
    const bool unchanged = fs::last_write_time(root / "data" / "a.txt") == before;
    if (tz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    host::TimeZoneChanged();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(unchanged);
}

TEST_F(AttributeScreen, EscAtBothQuestionsTakesTodayAndNow) {
    MakeFile("a.txt");
    // A new file is already dated now; moving it back 400 days makes sure that it takes the date
    // change to bring it within the two minutes allowed below.
    fs::last_write_time(root / "data" / "a.txt", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('a'), Typed('d'), kEnter, kEsc, kEsc});
    Run(keys);
    const auto age = fs::file_time_type::clock::now() - fs::last_write_time(root / "data" / "a.txt");
    EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(2));
}

TEST_F(AttributeScreen, ADateChangeStopsAtAReadOnlyFileNamingIt) {
    MakeFile("a.txt");
    MakeFile("b.txt");
    fs::permissions(root / "data" / "b.txt", fs::perms::owner_read);
    const auto before = fs::last_write_time(root / "data" / "b.txt");
    std::vector<Press> keys = MarkFirst(2);
    // The two Esc presses answer date and time with the current ones, so both questions are passed
    // and the read-only mode of b.txt is what stands in the way.
    Append(keys, {Typed('a'), Typed('d'), kEnter, kEsc, kEsc});
    Run(keys);
    EXPECT_TRUE(ScreenHas("Error, opening file - EACCESS"));
    EXPECT_EQ(fs::last_write_time(root / "data" / "b.txt"), before);
}

}  // namespace
