/*
 * Tests the decisions made at startup, first by direct calls and then by running the built
 * program. The direct tests cover the choice of profile, the country values, the extra name width
 * and the laying of command-line options over the settings. Several of them write to the global
 * Settings() and read results from globals such as controlState and countryValues, so the settings
 * must be written before the call under test. The process tests go through RunVelta, which hands a
 * command to the shell and returns the exit status with the combined output.
 */
#include "test_paths.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "control/command_line.h"
#include "control/control_state.h"
#include "control/country_info.h"
#include "console/name_extra.h"
#include "control/profile_choice.h"
#include "platform/files/country.h"
#include "settings/country_values.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "../temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Has no SetUp or TearDown, so a test has to write each setting it depends on itself.
class ControlStartupTest : public ::testing::Test {};

// The /userprof= value wins over VL_PRO, and VL_PRO over the default file. For the first two, null
// means not given, while an empty string is a choice and stops the search. The default counts only
// if the file exists, hence one path that is created and one in a folder that never is.
TEST_F(ControlStartupTest, ProfileChoiceOrder) {
    fs::path dir = fs::temp_directory_path() / "velta_profile_choice";
    fs::create_directories(dir);
    const std::string present = (dir / "VLDFLT.PRO").string();
    std::ofstream(present) << "LOGO N\n";
    const std::string absent = (dir / "missing" / "VLDFLT.PRO").string();

    struct Case { const char* userProf; const char* vlPro; std::string def; bool chosen; std::string path; };
    const Case cases[] = {
        {"Mine.pro", "env.pro", present, true, "Mine.pro"},
        {"", "env.pro", present, true, ""},  // "/userprof=" with nothing after: an empty name
        {nullptr, "env.pro", present, true, "env.pro"},
        {nullptr, "", present, true, ""},    // VL_PRO set but empty
        {nullptr, nullptr, present, true, present},
        {nullptr, nullptr, absent, false, ""},
        {nullptr, nullptr, "", false, ""},
    };
    for (const Case& c : cases) {
        ProfileChoice p = ChooseProfile(c.userProf, c.vlPro, c.def);
        EXPECT_EQ(p.chosen, c.chosen) << (c.userProf ? c.userProf : "-") << " " << (c.vlPro ? c.vlPro : "-");
        EXPECT_EQ(p.path, c.path);
    }
    fs::remove_all(dir);
}

// Only the folder has to exist; the profile itself may be absent.
TEST_F(ControlStartupTest, DefaultProfileIsBesideTheProgram) {
    std::string name = DefaultProfileName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(fs::path(name).filename(), "VLDFLT.PRO");
    EXPECT_TRUE(fs::is_directory(fs::path(name).parent_path()));
}

TEST_F(ControlStartupTest, CountryFromLocaleFormats) {
    // order is 0 for month-day-year, 1 for day-month-year and 2 for year-month-day; clock is 1 for
    // 24 hours and 0 for 12. Shorthands count like their long forms: "%F" stands for "%Y-%m-%d"
    // and so gives 2 and "-". Empty formats fall back to 0, "/", 1 and ":".
    struct Case { const char* date; const char* time; int order; const char* dsep; int clock; const char* tsep; };
    const Case cases[] = {
        {"%m/%d/%y", "%H:%M:%S", 0, "/", 1, ":"},    // C
        {"%m/%d/%Y", "%r", 0, "/", 0, ":"},          // en_US
        {"%d.%m.%Y", "%T", 1, ".", 1, ":"},          // de_DE
        {"%d/%m/%y", "%H:%M:%S", 1, "/", 1, ":"},    // en_GB
        {"%Y-%m-%d", "%H.%M.%S", 2, "-", 1, "."},    // sv_SE-like
        {"%F", "%I:%M:%S %p", 2, "-", 0, ":"},
        {"%D", "%l.%M", 0, "/", 0, "."},
        {"", "", 0, "/", 1, ":"},
    };
    for (const Case& c : cases) {
        host::CountryInfo info;
        host::CountryFromFormats(c.date, c.time, info);
        EXPECT_EQ(info.dateFormat, c.order) << c.date;
        EXPECT_EQ(info.dateSeparator, c.dsep) << c.date;
        EXPECT_EQ(info.timeFormat, c.clock) << c.time;
        EXPECT_EQ(info.timeSeparator, c.tsep) << c.time;
    }
}

TEST_F(ControlStartupTest, ReadCountryInfoInTheCLocale) {
    // The expected values hold for the C locale only, so under any other LC_ALL, or none, the test
    // is skipped.
    const char* lc = std::getenv("LC_ALL");
    if (!lc || std::strcmp(lc, "C") != 0) GTEST_SKIP() << "needs LC_ALL=C";
    ReadCountryInfo();
    EXPECT_EQ(countryValues.dateSeparator, '/');
    EXPECT_EQ(countryValues.timeSeparator, ':');
    EXPECT_EQ(countryValues.thousandsSeparator, ',');  // the C locale has none
    EXPECT_STREQ(countryValues.dateFormatCode, "0");
    EXPECT_STREQ(countryValues.timeFormatCode, "1");
}

// The expected widths fit the columns beyond 80 times the tenths, rounded down: at 132 columns '9'
// gives 52 * 0.9 = 46.8, so 46, and '7' at 100 gives 14. A character that is no digit counts as 4,
// and 80 columns or fewer give 0.
TEST_F(ControlStartupTest, NameExtraFromNamePercent) {
    struct Case { char percent; char following; int cols; int extra; };
    const Case cases[] = {
        {'9', 'N', 132, 46}, {'A', 'N', 132, 20}, {'4', 'N', 132, 20}, {'0', 'N', 132, 0},
        {'4', 'N', 80, 0},   {'5', '3', 132, 20},  // "53" is no tenth: the factor falls back
        {'7', 'Y', 100, 14}, {'4', 'N', 79, 0},
    };
    for (const Case& c : cases) {
        Settings().optionFlags[static_cast<int>(Opt::NAMEPERCENT)] = c.percent;
        // The flag after NAMEPERCENT matters too: '5' followed by '3' gives 20, the result for 4,
        // instead of the 26 that 5 tenths would give.
        Settings().optionFlags[static_cast<int>(Opt::FORCECOLOR)] = c.following;
        EXPECT_EQ(ComputeNameExtra(c.cols), c.extra) << c.percent << c.following << " " << c.cols;
    }
}

TEST_F(ControlStartupTest, ParseCommandLineAppliesOptionsOverSettings) {
    char prog[] = "velta", d[] = "/d", path[] = "src", t[] = "/t", s[] = "/snapd";
    // These two settings supply the subtree flag and the sort order when the command line names
    // neither.
    Settings().optionFlags[static_cast<int>(Opt::STARTUP)] = 'T';
    std::strcpy(Settings().stringOptions[static_cast<int>(StrOpt::DEFAULTSORT)], "EA");

    char* none[] = {prog, nullptr};
    // Filled beforehand to show that the call replaces the text instead of adding to it.
    std::string listSpec = "stale";
    ParseCommandLine(1, none, listSpec);
    EXPECT_EQ(listSpec, "");
    EXPECT_EQ(controlState.subtreeFlag, 1);
    EXPECT_EQ(CurrentSortSpec(), "EA");

    // /d comes before /t, so the flag drops from 1 to 0 and the later /t does not raise it again;
    // /snapd replaces the "EA" from the settings.
    char* args[] = {prog, d, path, t, s, nullptr};
    ParseCommandLine(5, args, listSpec);
    EXPECT_EQ(listSpec, "/D \"src\" /T /SNAPD ");
    EXPECT_EQ(controlState.subtreeFlag, 0);
    EXPECT_EQ(CurrentSortSpec(), "NAPD");
}

// ---- the program as a process -------------------------------------------------------------------

struct RunResult {
    int status;
    std::string out;
};

// A file that cannot be opened yields an empty string; for the status file, std::stoi in RunVelta
// would then throw.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs velta with the arguments (already quoted for the shell), standard input from /dev/null and
// the output into a file: no terminal anywhere.
RunResult RunVelta(const std::string& args) {
    // A folder of its own: ctest runs these tests side by side.
    const fs::path dir = MakeTempFolder("velta_process_test-");
    const fs::path out = dir / "out.txt", rc = dir / "rc.txt";
    // VL_PRO is removed so that the caller's own profile cannot change the output. The shell
    // writes $? to a file because the command's last step is the echo, whose status is what
    // std::system would report. The arguments are pasted in unquoted, which is why callers write
    // '?' in quotes: the shell could otherwise replace it with a file name.
    std::string cmd = "env -u VL_PRO '" VELTA_BINARY_DIR "/velta' " + args + " </dev/null >'" +
                      out.string() + "' 2>&1; echo $? >'" + rc.string() + "'";
    std::system(cmd.c_str());
    // Both files must be read before the folder is removed. std::stoi stops at the newline that
    // echo adds.
    RunResult r{std::stoi(Slurp(rc)), Slurp(out)};
    fs::remove_all(dir);
    return r;
}

std::string UsageLines() {
    std::string text;
    for (const char* line : kUsageText) text += std::string(line) + "\n";
    return text;
}

TEST(ControlProcess, QuestionMarkPrintsUsageAndEndsWithZero) {
    RunResult r = RunVelta("'?'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, UsageLines());
}

// The second run shows that a "?" after a bad option does not turn the error into a help request:
// the message and status 1 remain.
TEST(ControlProcess, InvalidOptionShownInUpperCaseThenUsageAndStatusOne) {
    RunResult r = RunVelta("/x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Invalid option /X: no option, file or folder has that name\n" + UsageLines());

    r = RunVelta("/x '?'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Invalid option /X: no option, file or folder has that name\n" + UsageLines());
}

TEST(ControlProcess, ProfileOptionWithoutItsTwoNames) {
    RunResult r = RunVelta("/PROFILE only.pro");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "to /PROFILE you must specify a profile name, and an VELTA tempfile name!!\n" + UsageLines());
}

}  // namespace
