#include "fs/crit_error.h"
#include "fs/crit_error_screen.h"
#include "fs/fs_state.h"

#include "console_fixture.h"

namespace {

using console_test::ConsoleScreenTest;

constexpr uint16_t kEnter = 0x1C0D, kDown = 0x5000, kEsc = 0x011B;

class CritErrorScreen : public ConsoleScreenTest {
protected:
    void SetUp() override {
        ConsoleScreenTest::SetUp();
        InstallScreenCritError();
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
    EXPECT_EQ(Report(23, 'A', {'F', kEsc}), -1);
}

TEST_F(CritErrorScreen, NotFoundNeverAsks) {
    EXPECT_EQ(Report(2, 'C', {}), 2);
    EXPECT_FALSE(ScreenHas("Continue"));
}

}  // namespace
