#include "fs/crit_error.h"
#include "fs/crit_error_screen.h"
#include "fs/fs_state.h"

#include <filesystem>

#include "console_fixture.h"
#include "../temp_folder.h"

namespace {

using console_test::ConsoleScreenTest;

constexpr uint16_t kEnter = 0x1C0D, kDown = 0x5000, kEsc = 0x011B;

class CritErrorScreen : public ConsoleScreenTest {
protected:
    std::filesystem::path root;
    void SetUp() override {
        ConsoleScreenTest::SetUp();
        InstallScreenCritError();
        // A is a diskette drive, C a fixed disk.
        root = MakeTempFolder("velta-crit-");
        std::filesystem::create_directories(root / "a");
        std::filesystem::create_directories(root / "c");
        const std::string table = "A=" + (root / "a").string() + ",removable;C=" + (root / "c").string();
        ASSERT_EQ(host::HostDrivesInit(table.c_str(), nullptr), 0);
        ASSERT_EQ(host::DosSetDefaultDisk(3), 0);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        ConsoleScreenTest::TearDown();
    }
    // Reports rc for drive letter d through CritError with the keys queued.
    static int Report(int rc, char d, const std::vector<uint16_t>& keys) {
        fsState.lastRc = rc;
        fsState.critDrive = d - 'A';
        Push(keys);
        return CritError();
    }
    static bool ScreenHas(const std::string& text) {
        for (int r = 0; r < 25; ++r)
            if (host::HeadlessRowText(r).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CritErrorScreen, MenuChoicesGiveTheCallerItsAnswer) {
    struct Case {
        int rc;
        std::vector<uint16_t> keys;
        int answer;
    } cases[] = {
        {21, {kEnter}, -2},               // Continue
        {21, {kDown, kEnter}, 1},         // Retry
        {21, {'Q'}, -1},                  // Quit by letter
        {21, {kEsc}, -1},                 // Esc gives up
        {65, {'R', ' '}, -1},             // Retry refused, then a key for the notice
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Report(c.rc, 'A', c.keys), c.answer) << "rc " << c.rc;
        EXPECT_EQ(host::HeadlessPendingKeys(), 0) << "rc " << c.rc;
        EXPECT_EQ(fsState.lastRc, 0);
    }
}

TEST_F(CritErrorScreen, ShowsTheMessageAndOffersFormatOnlyWhereItHelps) {
    Report(21, 'A', {kEnter});
    EXPECT_TRUE(ScreenHas("No diskette in drive, please insert a diskette"));
    EXPECT_TRUE(ScreenHas("Continue"));
    EXPECT_FALSE(ScreenHas("Format"));

    Report(110, 'D', {kEnter});
    EXPECT_TRUE(ScreenHas("Critical Error 110 [ D:]"));

    Report(23, 'A', {kEnter});
    EXPECT_TRUE(ScreenHas("Format"));
}

// Format is offered for a removable drive only, and names the drive of the failing path.
TEST_F(CritErrorScreen, FormatOnlyForTheRemovableDriveOfTheFailingPath) {
    for (int rc : {23, 31}) {
        Report(rc, 'C', {kEnter});
        EXPECT_FALSE(ScreenHas("Format")) << "a fixed disk, rc " << rc;
    }
    // A network path has no drive to format, whatever drive is current.
    fsState.lastRc = 31;
    SetCritDriveOf("\\\\SERVER\\SHARE\\X");
    Push({kEnter});
    EXPECT_EQ(CritError(), -2);
    EXPECT_FALSE(ScreenHas("Format"));
    // A path on the diskette while C is current: the question names A.
    fsState.lastRc = 23;
    SetCritDriveOf("A:\\DATA\\X.TXT");
    Push({'F', kEsc});
    EXPECT_EQ(CritError(), -1);
    EXPECT_TRUE(ScreenHas("press enter to format  A:"));
}

TEST_F(CritErrorScreen, FormatWithoutARunnerGivesUpInsteadOfPretending) {
    // Format, then Enter on the options line, then a key for the notice.
    EXPECT_EQ(Report(23, 'A', {'F', 'x', kEnter, ' '}), -1);
    EXPECT_TRUE(ScreenHas("Formatting is not available"));
}

std::string ranCommand;
bool RecordFormat(const std::string& line) {
    ranCommand = line;
    return true;
}

TEST_F(CritErrorScreen, FormatRunsTheFormatSettingWithDriveAndOptionsThenRetries) {
    SetFormatRunner(RecordFormat);
    ranCommand.clear();
    EXPECT_EQ(Report(23, 'A', {'F', ' ', '/', 'Q', kEnter}), 1);
    EXPECT_EQ(ranCommand, "Format A:/Q");
    // Enter alone formats without options; only Esc gives up.
    ranCommand.clear();
    EXPECT_EQ(Report(23, 'A', {'F', kEnter}), 1);
    EXPECT_EQ(ranCommand, "Format A:");
    ranCommand.clear();
    EXPECT_EQ(Report(23, 'A', {'F', kEsc}), -1);
    EXPECT_EQ(ranCommand, "");
}

TEST_F(CritErrorScreen, NotFoundNeverAsks) {
    EXPECT_EQ(Report(2, 'C', {}), 2);
    EXPECT_FALSE(ScreenHas("Continue"));
}

}  // namespace
