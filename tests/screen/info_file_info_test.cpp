// The file information screen over the list: its frame and labels, the values of a fresh query of the
// current entry, what a short-name volume, an erased entry and ".." show, and Up/Down stepping.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/country_values.h"
#include "fs/fs_services.h"
#include "fs/fs_state.h"
#include "info/file_info.h"
#include "view_fixture.h"

namespace {

namespace fs = std::filesystem;

// The grey arrows have the same high byte as the plain ones, 48 or 50, and differ in the low byte,
// E0 against 00, so the window must accept both codes.
constexpr uint16_t kEsc = 0x011B, kUp = 0x4800, kDown = 0x5000, kGreyUp = 0x48E0, kGreyDown = 0x50E0;

// File makes a real file and its list entry together, because the window takes its dates and sizes
// from a query of the disk for the entry that is current in the list.
class FileInfoScreen : public ViewScreen {
protected:
    void SetUp() override {
        Open();
        std::strcpy(countryValues.timeFormatCode, "1");
        fs::create_directories(root / "DATA");
    }
    // A real file in D:\DATA and its entry.
    int File(const std::string& name, size_t size, uint32_t attr = kAttrArchive) {
        // The stream is a temporary, so the file is written out and closed before the entry is
        // added and anything queries it.
        std::ofstream(root / "DATA" / name) << std::string(size, 'x');
        return Add("D:\\DATA", name, size, attr);
    }
    // Drive D again with flags (the list and the screen stay).
    void DriveFlags(const std::string& flags) {
        std::string err;
        // The reset comes first and drops the drive table, so the drive and the default disk both
        // have to be set again afterwards. Disk 4 is D, counting from A as 1.
        host::HostResetForTests();
        ResetFsState();  // long-name answers are remembered per drive
        ASSERT_EQ(host::HostDrivesInit(("D=" + root.string() + flags).c_str(), nullptr, &err), 0) << err;
        ASSERT_EQ(host::DosSetDefaultDisk(4), 0);
    }
    // Column 29 is the first inner column, 16, plus a label of 13 characters such as "Creation   -
    // ".
    static std::string Value(int row, int width) { return Text(row, 29, width); }
    // Values are written from the value column on and padded with blanks to their field.
    static std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }
    // Uses EXPECT because an ASSERT macro cannot return from a function that gives back a value.
    static host::FileFindBuf4 Query(const std::string& path) {
        host::FileFindBuf4 r;
        EXPECT_EQ(QueryEASize(path, r), 0) << path;
        return r;
    }
    // The keys must end with one that closes the window, since ShowFileInfo reads them until then.
    // No key left over proves that it closed on the last one and not earlier. Tests read the
    // window from the screen after this returns.
    void Show(std::vector<uint16_t> keys) {
        host::HeadlessPushKeys(keys);
        ShowFileInfo();
        EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    }
};

TEST_F(FileInfoScreen, FrameLabelsAndValues) {
    File("REPORT.TXT", 1234);
    Loaded();
    // The expected dates and allocation come from a query of the same file, so the test does not
    // depend on the clock or on the host's file system.
    const host::FileFindBuf4 r = Query("D:\\DATA\\REPORT.TXT");
    // The closing key is read with the window still up.
    host::HeadlessPushKeys({kEsc});
    ShowFileInfo();

    // The frame covers rows 5 to 21 and columns 15 to 79, 65 wide; the inside is columns 16 to 78,
    // 63 wide.
    EXPECT_EQ(Roles(5, 15, 65), std::string(65, 'W'));
    EXPECT_EQ(Roles(21, 15, 65), std::string(65, 'W'));
    for (int row = 6; row <= 20; ++row) {
        EXPECT_EQ(Roles(row, 15, 1) + Roles(row, 79, 1), "WW") << row;
        EXPECT_EQ(Roles(row, 16, 63), std::string(63, 'i')) << row;
    }
    // 17 characters and 46 blanks make the full 63, so this also checks that the rest of the row
    // is cleared.
    EXPECT_EQ(Text(6, 16, 63), "File - REPORT.TXT" + std::string(46, ' '));
    EXPECT_EQ(Text(7, 16, 63), "Path - D:\\DATA\\" + std::string(48, ' '));
    for (int row : {8, 13, 19}) EXPECT_EQ(Text(row, 16, 63), std::string(63, '-'));
    EXPECT_EQ(Text(9, 16, 21), "Date/Time Information");
    EXPECT_EQ(Text(14, 16, 16), "Size Information");
    // A label of 13, a date and time of 14 and two blanks make 29: the value field is 16 wide
    // here, against 13 for the sizes below.
    EXPECT_EQ(Text(10, 16, 29), "Creation   - " + InfoDateTime(r.fdateCreation, r.ftimeCreation) + "  ");
    EXPECT_EQ(Text(11, 16, 29), "Last Read  - " + InfoDateTime(r.fdateLastAccess, r.ftimeLastAccess) + "  ");
    EXPECT_EQ(Text(12, 16, 29), "Last Write - " + InfoDateTime(r.fdateLastWrite, r.ftimeLastWrite) + "  ");
    EXPECT_EQ(Text(15, 16, 26), "File       - 1,234        ");
    EXPECT_EQ(Text(16, 16, 13), " Allocated - ");
    // Padded needs a text no longer than its width, as the unsigned subtraction would otherwise
    // wrap to a huge count.
    EXPECT_EQ(Value(16, 13), Padded(FitNumber(r.cbFileAlloc, 13, ','), 13));
    EXPECT_EQ(Text(17, 16, 26), "EA's       - 0            ");
    EXPECT_EQ(Text(18, 16, 26), " Allocated - 0            ");
    EXPECT_EQ(Text(20, 16, 17), "Attributes - A---");
}

TEST_F(FileInfoScreen, AttributesAndUpperDisp) {
    File("Mixed.Txt", 5, kAttrArchive | kAttrSystem | kAttrHidden | kAttrReadOnly);
    SetOption(Opt::UPPERDISP, 'L');
    Loaded();
    Show({kEsc});
    // The option lowers the attribute letters as well as the name, which starts at column 23,
    // after the 7 characters of "File - ".
    EXPECT_EQ(Text(6, 23, 9), "mixed.txt");
    EXPECT_EQ(Value(20, 4), "ashr");
}

TEST_F(FileInfoScreen, ShortNameVolumeShowsOnlyLastWrite) {
    File("A.TXT", 10);
    // The new drive D points at the same root, so the file made before it is still found.
    DriveFlags(",short");
    Loaded();
    Show({kEsc});
    EXPECT_EQ(Text(10, 16, 29), "Creation   - " + std::string(16, ' '));
    EXPECT_EQ(Text(11, 16, 29), "Last Read  - " + std::string(16, ' '));
    EXPECT_NE(Value(12, 16), std::string(16, ' '));
}

TEST_F(FileInfoScreen, ErasedEntryShowsLabelsOnly) {
    const int e = File("GONE.TXT", 10);
    // The file itself stays on the disk, so the blank fields come from the mark and not from a
    // query that fails.
    fileList.marks[e] = kMarkErased;
    Loaded();
    Show({kEsc});
    EXPECT_EQ(Text(6, 16, 63), "File - " + std::string(56, ' '));
    EXPECT_EQ(Text(12, 16, 29), "Last Write - " + std::string(16, ' '));
    EXPECT_EQ(Text(15, 16, 26), "File       - " + std::string(13, ' '));
    EXPECT_EQ(Text(20, 16, 17), "Attributes -     ");
}

TEST_F(FileInfoScreen, ParentEntryShowsTheFolderHoldingIt) {
    Add("D:\\DATA", "..", 0, kAttrDirectory);
    File("X.TXT", 3);
    // The folder's own time tells its record from any other.
    const std::chrono::sys_seconds noon{std::chrono::sys_days{std::chrono::year{2003} / 4 / 5} + std::chrono::hours{12}};
    // Noon UTC keeps the date at April 5th even when it is turned into local time, in zones up to
    // 12 hours behind or less than 12 ahead.
    const auto when = std::chrono::file_clock::from_sys(noon);
    // Has to come after X.TXT is made, because adding a file to the folder changes the folder's
    // last write time.
    fs::last_write_time(root / "DATA", when);
    Loaded();
    Show({kEsc});
    EXPECT_EQ(Text(6, 23, 2), "..");
    const host::FileFindBuf4 r = Query("D:\\DATA");
    EXPECT_EQ(Value(12, 16), Padded(InfoDateTime(r.fdateLastWrite, r.ftimeLastWrite), 16));
    EXPECT_EQ(Value(12, 8), " 4-05-03");  // month-day-year: April 5th 2003
}

TEST_F(FileInfoScreen, UpAndDownStepThroughTheListAndStopAtItsEnds) {
    File("ONE.TXT", 1);
    File("TWO.TXT", 22);
    File("THREE.TXT", 333);
    Loaded();
    struct Case {
        int32_t start;
        std::vector<uint16_t> keys;
        int32_t end;
        const char* name;
    };
    // Down on the last entry and Up on the first leave the position as it is, and the window stays
    // open for the next key. The last case closes with Enter instead of Esc.
    const Case cases[] = {
        {0, {kDown, kEsc}, 1, "TWO.TXT"},
        {0, {kGreyDown, kGreyDown, kEsc}, 2, "THREE.TXT"},
        {2, {kDown, kEsc}, 2, "THREE.TXT"},
        {2, {kUp, kGreyUp, kEsc}, 0, "ONE.TXT"},
        {0, {kUp, kEsc}, 0, "ONE.TXT"},
        {1, {kDown, kUp, 0x1C0D}, 1, "TWO.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windowState.current = c.start;
        Show(c.keys);
        EXPECT_EQ(windowState.current, c.end);
        // The extra blank catches leftovers of a longer name: going from THREE.TXT up to ONE.TXT
        // must wipe two characters.
        EXPECT_EQ(Text(6, 23, static_cast<int>(std::strlen(c.name)) + 1), std::string(c.name) + " ");
        EXPECT_TRUE(WindowOk());
    }
}

TEST_F(FileInfoScreen, ExtendedAttributesCount) {
    File("EA.TXT", 10);
    if (host::DosSetEA("D:\\DATA\\EA.TXT", "NOTE", std::string(1000, 'n')) != 0)
        GTEST_SKIP() << "no user extended attributes on this file system";
    Loaded();
    const host::FileFindBuf4 r = Query("D:\\DATA\\EA.TXT");
    Show({kEsc});
    // The window shows half of cbList as the size of the attributes.
    const uint64_t eaSize = r.cbList / 2;
    uint32_t unit = 0;
    ASSERT_EQ(ClusterSize(4, unit), 0);
    // Without this a size of zero on both sides would let the comparisons below pass; the value
    // alone is 1000 bytes.
    EXPECT_GT(eaSize, 500u);
    EXPECT_EQ(Value(17, 13), Padded(FitNumber(eaSize, 13, ','), 13));
    EXPECT_EQ(Value(18, 13), Padded(FitNumber(EaAllocation(eaSize, true, unit), 13, ','), 13));
}

}  // namespace
