// Profiles take effect at start (from "/userprof=", VL_PRO, beside the program or the user's config
// folder) and through Ctrl-P while the program runs: colours, labels, key bindings and options.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;
namespace fs = std::filesystem;

constexpr KeyCode kF1 = 0x3B00, kCtrlP = 0x1910;

// Rebinds F1, recolours the label lines and the list text, sorts by name descending.
const char* const kProfile =
    "* a user's profile\n"
    "PF1 \"Leave\" QUIT\n"
    "VCOLORPFKEYS RED YELLOW\n"
    "VCOLORBANNER BLUE WHITE\n"
    "DEFAULTSORT fd\n"
    "LOGO n\n";

class ProfileStart : public MainLoopScreen {
protected:
    fs::path config;
    void SetUp() override {
        MainLoopScreen::SetUp();
        MakeFile("ALPHA.TXT");
        MakeFile("BETA.TXT");
        config = root / "config";
        fs::create_directories(config);
        // Only what a test names is found: no user profile, no VL_PRO.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        unsetenv("VL_PRO");
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("VL_PRO");
        MainLoopScreen::TearDown();
    }
    fs::path Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }
    static uint8_t AttrAt(int row, int col) { return host::HeadlessCell(row, col).attr; }
    static std::string F1Label() { return Text(23, 0, 10); }
    // The profile's effects on the first screen.
    void ExpectProfileShown() {
        EXPECT_EQ(F1Label(), "F1= Leave ");
        EXPECT_EQ(AttrAt(23, 0), 0x4E);
        EXPECT_EQ(CurrentSortSpec(), "FD");
        EXPECT_EQ(NameAt(0), "BETA.TXT");
        EXPECT_EQ(AttrAt(5, 2), 0x1F);
    }
};

TEST_F(ProfileStart, UserProfArgumentTakesEffectAtStart) {
    const fs::path p = Write(root / "my.pro", kProfile);
    const RunEnd end = Run({}, 25, 80, {"/userprof=" + p.string()});
    EXPECT_TRUE(end.keysOut);
    ExpectProfileShown();
    // F1 is bound to QUIT now.
    const RunEnd quit = Run({kF1}, 25, 80, {"/userprof=" + p.string()});
    EXPECT_TRUE(quit.quit);
}

TEST_F(ProfileStart, WhereTheStartProfileComesFrom) {
    const fs::path userProf = Write(root / "u.pro", "PF1 \"UserProf\" QUIT\n");
    const fs::path env = Write(root / "env.pro", "PF1 \"VlPro\" QUIT\n");
    Write(config / "velta" / "VLDFLT.PRO", "PF1 \"Config\" QUIT\n");
    struct Case {
        bool userArg, vlPro;
        const char* label;
    };
    const Case cases[] = {
        {true, true, "F1= UserPro"},
        {false, true, "F1= VlPro  "},
        {false, false, "F1= Config "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.vlPro) setenv("VL_PRO", env.c_str(), 1); else unsetenv("VL_PRO");
        std::vector<std::string> args;
        if (c.userArg) args.push_back("/USERPROF=" + userProf.string());
        Run({}, 25, 80, args);
        EXPECT_EQ(Text(23, 0, 11), c.label);
    }
    // No profile anywhere: the built-in settings.
    unsetenv("VL_PRO");
    fs::remove_all(config / "velta");
    Run({});
    EXPECT_EQ(F1Label(), "F1= Help  ");
}

TEST_F(ProfileStart, MissingStartProfileIsToldAndAKeyAwaited) {
    const std::string missing = (root / "none.pro").string();
    testing::internal::CaptureStdout();
    const RunEnd end = Run({kSpace}, 25, 80, {"/userprof=" + missing});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Profile file " + missing + " not found\n\nPress any key to continue...\n");
    EXPECT_TRUE(end.keysOut);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    EXPECT_EQ(F1Label(), "F1= Help  ");  // start-up went on with the built-in settings
    EXPECT_EQ(fileList.visibleCount(), 3);
}

TEST_F(ProfileStart, CtrlPReadsAProfileWhileRunning) {
    Write(root / "data" / "my.pro", kProfile);
    std::vector<Press> keys{kCtrlP};
    for (const Press& k : TypedText("my.pro")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys, 25, 80, {"/SFA"});
    // Colours and labels at the redraw; the sort order stays until the next sort.
    EXPECT_EQ(F1Label(), "F1= Leave ");
    EXPECT_EQ(AttrAt(23, 0), 0x4E);
    EXPECT_EQ(AttrAt(5, 2), 0x1F);
    EXPECT_EQ(NameAt(1), "ALPHA.TXT");
    EXPECT_EQ(StringOption(StrOpt::DEFAULTSORT), "FD");

    // A host path outside the program's drives is found too.
    const fs::path outside = Write(config / "x.pro", "PF1 \"Outside\" QUIT\n");
    keys = {kCtrlP};
    for (const Press& k : TypedText(outside.string())) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    EXPECT_EQ(Text(23, 0, 11), "F1= Outside");
}

TEST_F(ProfileStart, CtrlPWithAMissingProfileSaysSoAndChangesNothing) {
    std::vector<Press> keys{kCtrlP};
    for (const Press& k : TypedText("none.pro")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    EXPECT_TRUE(ScreenHas("Profile not found"));
    EXPECT_TRUE(ScreenHas("none.pro"));
    EXPECT_EQ(F1Label(), "F1= Help  ");
}

TEST_F(ProfileStart, CtrlPNamesEachRefusedLineAndKeepsTheRest) {
    Write(root / "data" / "long.pro", "LOGO n\nPF1 \"Leave\" " + std::string(65, 'q') + "\nPF2 \"Two\" QUIT\n");
    std::vector<Press> keys{kCtrlP};
    for (const Press& k : TypedText("long.pro")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    EXPECT_TRUE(ScreenHas("long.pro line 2: command longer than 63 characters")) << Row(1) << "\n" << Row(2);
    EXPECT_TRUE(ScreenHas("Profile line refused"));
    EXPECT_EQ(Option(Opt::LOGO), 'N');
    EXPECT_EQ(KeyCommand(1), "QUIT");
}

TEST_F(ProfileStart, AStartProfileWithARefusedLineNamesItAndWaits) {
    const fs::path p = Write(root / "bad.pro", "ALT-A " + std::string(64, 'm') + "\nLOGO n\n");
    testing::internal::CaptureStdout();
    const RunEnd end = Run({kSpace}, 25, 80, {"/userprof=" + p.string()});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Profile " + p.string() + " line 1 refused: macro longer than 63 characters\n"
                   "\nPress any key to continue...\n");
    EXPECT_TRUE(end.keysOut);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

// A start profile's refused line is printed and a key awaited before the screen is taken; the other
// lines still take effect.
TEST_F(ProfileStart, ARefusedStartProfileLineIsToldAndAKeyAwaited) {
    const fs::path p = Write(root / "my.pro", "LOGO n\nSETMARK *\nPF1 \"Leave\" QUIT\n");
    testing::internal::CaptureStdout();
    const RunEnd end = Run({kSpace}, 25, 80, {"/userprof=" + p.string()});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Profile " + p.string() + " line 2 refused: SETMARK needs a character unlike SAFECHAR's, blank or *\n"
                   "\nPress any key to continue...\n");
    EXPECT_TRUE(end.keysOut);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
    EXPECT_EQ(F1Label(), "F1= Leave ");
    EXPECT_EQ(Option(Opt::SETMARK), '\x10');
}

// New mark characters read by Ctrl-P take over the marks made with the old ones: what was marked
// stays marked and counted, what was put aside stays put aside, and an erase acts on exactly the
// marked file.
TEST_F(ProfileStart, CtrlPKeepsMarksMeaningfulWhenTheMarkCharactersChange) {
    fs::remove(root / "data" / "ALPHA.TXT");
    fs::remove(root / "data" / "BETA.TXT");
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt", "a4.txt"}) MakeFile(name);
    // A line refused on the way is shown and waits for a key; the others take effect.
    Write(root / "marks.pro", "SAFECHAR \x10\nSETMARK >\nSAFECHAR +\n");
    BindF2("MARK PUT");
    std::vector<Press> keys = MarkFirst(2);       // a1 and a2 ...
    keys.push_back(kF2);                          // ... put aside
    Append(keys, {kDown, kSpace});                // a3 marked
    keys.push_back(kCtrlP);
    Append(keys, TypedText("C:\\marks.pro"));
    Append(keys, {kEnter, kSpace});               // the refused line's message
    Run(keys, 25, 80, {"/SFA"});
    EXPECT_EQ(Option(Opt::SETMARK), '>');
    EXPECT_EQ(Option(Opt::SAFECHAR), '+');
    EXPECT_EQ(MarkAt(PositionOf("a1.txt")), '+');
    EXPECT_EQ(MarkAt(PositionOf("a2.txt")), '+');
    EXPECT_EQ(MarkAt(PositionOf("a3.txt")), '>');
    EXPECT_EQ(MarkAt(PositionOf("a4.txt")), ' ');
    EXPECT_EQ(fileList.markedFiles, 1);
    EXPECT_TRUE(StateOk());

    // The same run on to an erase: only a3 goes.
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e'), kDown});
    Run(keys, 25, 80, {"/SFA"});
    EXPECT_TRUE(fs::exists(root / "data" / "a1.txt"));
    EXPECT_TRUE(fs::exists(root / "data" / "a2.txt"));
    EXPECT_FALSE(fs::exists(root / "data" / "a3.txt"));
    EXPECT_TRUE(fs::exists(root / "data" / "a4.txt"));
}

}  // namespace
