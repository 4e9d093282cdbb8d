// COMMAND, SHELL, Enter on a file and the command-line bindings, run for real on the headless
// screen: children are real commands in the data folder, and the user's screen is a transcript.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "exec/child_environment.h"
#include "exec/marked_runs.h"
#include "filelist/marks_safe.h"
#include "platform/terminal/child.h"
#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

constexpr KeyCode kF7 = 0x4100, kF10 = 0x4400, kShiftF2 = 0x5500, kShiftF3 = 0x5600;

class ExecCommands : public MainLoopScreen {
protected:
    void SetUp() override {
        MainLoopScreen::SetUp();
        MakeFile("A.TXT", 3);
        MakeFile("B.TXT", 5);
        MakeFile("C.TXT", 7);
        unsetenv("OS2_SHELL");
    }
    void TearDown() override {
        unsetenv("OS2_SHELL");
        MainLoopScreen::TearDown();
    }
    // Sorted by name: 0 "..", 1 A.TXT, 2 B.TXT, 3 C.TXT.
    RunEnd Go(std::vector<Press> keys) { return Run(keys, 25, 80, {"/SFA"}); }
    std::string DataFile(const std::string& name) {
        std::ifstream in(root / "data" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(root / "data" / name); }
    static void Bind(int slot, const char* command) { std::snprintf(Settings().keyCommands[slot], 64, "%s", command); }
};

TEST_F(ExecCommands, CommandAsksForItsTextRunsItWaitsAndRedraws) {
    std::vector<Press> keys = {kF7};
    for (const Press& k : TypedText("echo ran>>LOG.TXT /O")) keys.push_back(k);
    keys.push_back(kEnter);
    keys.push_back(kDown);  // taken by "Press any key to continue..."
    Go(keys);
    EXPECT_EQ(DataFile("LOG.TXT"), "ran\n");
    EXPECT_EQ(windowState.current, 0) << "the key after the command only ended the wait";
    const std::string user = host::HeadlessUserScreenText();
    EXPECT_EQ(user, "\necho ran>>LOG.TXT \nPress any key to continue...\n");
    EXPECT_FALSE(host::ConsoleWithUser());
    EXPECT_TRUE(ScreenHas("Copy")) << "the menu bar is drawn again";
    EXPECT_TRUE(ScreenHas(".TXT"));

    // Esc at the question runs nothing and waits for nothing.
    Go({kF7, kEsc, kDown});
    EXPECT_EQ(host::HeadlessUserScreenText(), "");
    EXPECT_EQ(windowState.current, 1);
}

TEST_F(ExecCommands, PlusRunsOncePerMarkedFileAndSafeMarksThem) {
    beforeStart = [] { Bind(11, "COMMAND +cp / /D/P/N.bak"); };
    // Mark A and C, confirm the marks in the selection mode, then a key for the wait.
    Go({kDown, kSpace, kDown, kDown, kSpace, Press(kShiftF2), kEnter, kEsc});
    EXPECT_EQ(DataFile("A.bak"), "xxx");
    EXPECT_EQ(DataFile("C.bak"), "xxxxxxx");
    EXPECT_FALSE(Exists("B.bak"));
    EXPECT_EQ(MarkAt(1), SafeMarkChar());
    EXPECT_EQ(MarkAt(3), SafeMarkChar());
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_NE(host::HeadlessUserScreenText().find("Executing command on marked files..."), std::string::npos);
    EXPECT_TRUE(StateOk());
}

TEST_F(ExecCommands, StarRunsOnceWithAllMarkedFiles) {
    beforeStart = [] { Bind(11, "COMMAND *ls>LS.OUT"); };
    Go({kDown, kSpace, kDown, kSpace, Press(kShiftF2), kEnter, kEsc});
    const std::string listed = DataFile("LS.OUT");
    EXPECT_EQ(listed, (root / "data" / "A.TXT").string() + "\n" + (root / "data" / "B.TXT").string() + "\n");
}

TEST_F(ExecCommands, AFileTheCommandDeletesShowsTheErasedMark) {
    beforeStart = [] { Bind(12, "COMMAND /Q rm /"); };
    const uint64_t before = 15;
    Go({kDown, kDown, kSpace, Press(kShiftF3)});
    EXPECT_FALSE(Exists("B.TXT"));
    EXPECT_EQ(MarkAt(2), '*');
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(fileList.totalBytes, before - 5);
    EXPECT_EQ(host::HeadlessUserScreenText(), "\n") << "quiet: no echo and no wait";
    EXPECT_NE(Row(7).find('*'), std::string::npos) << Row(7);
    EXPECT_TRUE(StateOk());
}

TEST_F(ExecCommands, EnterOnAFileRunsTheEnterCommandQuietly) {
    SetOption(Opt::ENTERSCROLL, 'F');
    beforeStart = [] { std::snprintf(Settings().stringOptions[3], 32, "echo>>ENTER.LOG"); };
    Go({kDown, kDown, kEnter, kDown});
    EXPECT_EQ(DataFile("ENTER.LOG"), (root / "data" / "B.TXT").string() + "\n");
    EXPECT_EQ(windowState.current, 3) << "no wait after a quiet command";
}

TEST_F(ExecCommands, ShellShowsItsNoticeAndEscGoesBack) {
    // The notice names the shell that will run.
    const char* userShell = std::getenv("SHELL");
    const std::string savedShell = userShell ? userShell : "";
    unsetenv("OS2_SHELL");
    for (const auto& [shell, notice] : {std::pair{"/bin/bash", "Press any key to enter bash."},
                                        std::pair{"/usr/bin/zsh -l", "Press any key to enter zsh."}}) {
        setenv("SHELL", shell, 1);
        Go({kF10});
        EXPECT_NE(Text(1, 1, 78).find(notice), std::string::npos) << Text(1, 1, 78);
    }
    unsetenv("SHELL");
    Go({kF10});
    EXPECT_NE(Text(1, 1, 78).find("Press any key to enter sh."), std::string::npos) << Text(1, 1, 78);
    if (userShell) setenv("SHELL", savedShell.c_str(), 1);
    setenv("OS2_SHELL", "echo shell>>SHELL.LOG", 1);
    Go({kF10});
    EXPECT_NE(Text(2, 1, 78).find("Type exit any time you want to reenter VELTA."), std::string::npos);
    Go({kF10, kEsc});
    EXPECT_FALSE(Exists("SHELL.LOG"));
    Go({kF10, kSpace, kDown});
    EXPECT_EQ(DataFile("SHELL.LOG"), "shell\n");
    EXPECT_EQ(windowState.current, 1) << "no wait follows the shell";
    EXPECT_FALSE(host::ConsoleWithUser());

    // QUICKDOS goes straight to the shell, unless the argument is /L.
    SetOption(Opt::QUICKDOS, 'Y');
    Go({kF10, kDown});
    EXPECT_EQ(DataFile("SHELL.LOG"), "shell\nshell\n");
    beforeStart = [] { Bind(9, "SHELL /l"); };
    Go({kF10, kEsc});
    EXPECT_EQ(DataFile("SHELL.LOG"), "shell\nshell\n");
}

// A binding that waits for no key (F2 on a folder) or a shell that cannot start: the failure is
// named on the user's screen and the wait follows, so that it does not vanish unseen. Success, and a
// shell ending with the status of the user's last command, still wait for nothing.
TEST_F(ExecCommands, AQuietRunThatFailsIsNamedAndWaitedFor) {
    MakeDir("DIR");
    const std::string dir = (root / "data" / "DIR").string();
    struct Case {
        const char* binding;  // for F2 (the shell cases: null)
        const char* shell;    // OS2_SHELL for F10
        int down;             // moves to the entry first (sorted: "..", A.TXT, B.TXT, C.TXT, DIR)
        std::string told;     // "" when no wait follows
    } cases[] = {
        {"COMMAND /Q cat /", nullptr, 4, "Command failed (exit status 1): cat " + dir + "\n"},
        {"COMMAND /Q cat /", nullptr, 1, ""},
        {"COMMAND /Q kill -9 $$ /O", nullptr, 1, "Command failed (killed by a signal): kill -9 $$ \n"},
        {nullptr, "/x/os2", 0, "Command failed (exit status 127, command not found): /x/os2\n"},
        {nullptr, "exit 3", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding ? c.binding : c.shell);
        const std::string binding = c.binding ? c.binding : "";
        beforeStart = [binding] { if (!binding.empty()) Bind(1, binding.c_str()); };
        if (c.shell) setenv("OS2_SHELL", c.shell, 1);
        SetOption(Opt::QUICKDOS, 'Y');  // the shell without its notice
        std::vector<Press> keys(static_cast<size_t>(c.down), kDown);
        keys.push_back(c.binding ? Press(kF2) : Press(kF10));
        keys.push_back(kUp);  // the wait's key, when there is one
        Go(keys);
        const std::string user = host::HeadlessUserScreenText();
        if (c.told.empty()) {
            EXPECT_EQ(user.find("Press any key"), std::string::npos) << user;
            EXPECT_EQ(windowState.current, std::max(c.down - 1, 0)) << "the key after it moves the cursor";
        } else {
            EXPECT_NE(user.find(c.told + "Press any key to continue..."), std::string::npos) << user;
            EXPECT_EQ(windowState.current, c.down) << "the key after it only ended the wait";
        }
        EXPECT_FALSE(host::ConsoleWithUser());
        EXPECT_TRUE(ScreenHas("Subcopy")) << "the menu bar is drawn again";
        unsetenv("OS2_SHELL");
    }
}

TEST_F(ExecCommands, ShellIsOs2ShellElseShellElseBinSh) {
    setenv("OS2_SHELL", "/x/os2", 1);
    EXPECT_EQ(ShellProgram(), "/x/os2");
    unsetenv("OS2_SHELL");
    const char* shell = std::getenv("SHELL");
    const std::string saved = shell ? shell : "";
    setenv("SHELL", "/x/user", 1);
    EXPECT_EQ(ShellProgram(), "/x/user");
    unsetenv("SHELL");
    EXPECT_EQ(ShellProgram(), "/bin/sh");
    if (shell) setenv("SHELL", saved.c_str(), 1);
}

TEST(ChildPrompt, TheMarkGoesInFrontOfTheUsersPromptAndTheEntryStaysShort) {
    EXPECT_EQ(ChildPromptValue("\x9F", "$p$g"), "\xC6\x92$p$g");
    EXPECT_EQ(ChildPromptValue("\x9F", nullptr), "\xC6\x92$p$g");
    EXPECT_EQ(ChildPromptValue("", "> "), "> ");
    const std::string longPrompt = ChildPromptValue("\x9F", std::string(300, 'p').c_str());
    EXPECT_EQ(longPrompt.size(), 155u - 7u);
    EXPECT_EQ(longPrompt.substr(0, 2), "\xC6\x92");
    // A cut never splits a character.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(ChildPromptValue("", wide.c_str()).size() % 2, 0u);
}

}  // namespace

// The expanded command line holds 779 characters: one of exactly 779 runs as it is, one of 780 is
// refused and runs nothing. Each length comes from a long file name put in (a binding holds only a
// short text).
TEST_F(ExecCommands, ACommandOf779CharactersRunsAndOf780IsRefused) {
    // "echo" + blanks + 4 names of 191 characters + ">>R.OUT" = 4 + blanks + 764 + 7.
    const std::string name = std::string(187, 'x') + ".TXT";
    MakeFile(name, 1);
    for (int blanks : {4, 5}) {
        SCOPED_TRACE(blanks);
        std::filesystem::remove(root / "data" / "R.OUT");
        const std::string text = "COMMAND echo" + std::string(blanks, ' ') + "/F/F/F/F>>R.OUT/O";
        beforeStart = [text] { Bind(11, text.c_str()); };
        // Sorted: "..", A.TXT, B.TXT, C.TXT, then the long name. A run ends with a key for its wait.
        std::vector<Press> keys = {kDown, kDown, kDown, kDown, Press(kShiftF2)};
        if (blanks == 4) keys.push_back(kEsc);
        Go(keys);
        if (blanks == 4) {
            EXPECT_EQ(DataFile("R.OUT"), name + name + name + name + "\n");
        } else {
            EXPECT_FALSE(Exists("R.OUT"));
            EXPECT_TRUE(ScreenHas(std::string(kCommandTooLong)));
        }
    }
}

// The same boundary for a "*" run, whose marked files' full names follow the text.
TEST_F(ExecCommands, AStarCommandOf779CharactersRunsAndOf780IsRefused) {
    const std::string dir = (root / "data").string() + "/";
    // "echo" + blanks + ">>R.OUT" + 3 x (" " + dir + name).
    const size_t room = 779 - 11 - 3 * (1 + dir.size());
    const std::string x(room / 3, 'x'), y(room / 3, 'y'), z(room - 2 * (room / 3), 'z');
    ASSERT_LE(z.size(), 255u);
    for (const std::string& n : {x, y, z}) MakeFile(n, 1);
    for (int blanks : {0, 1}) {
        SCOPED_TRACE(blanks);
        std::filesystem::remove(root / "data" / "R.OUT");
        const std::string text = "COMMAND *echo" + std::string(blanks, ' ') + ">>R.OUT";
        beforeStart = [text] { Bind(11, text.c_str()); };
        // Sorted: "..", A.TXT, B.TXT, C.TXT, x..., y..., z...
        std::vector<Press> keys = {kDown, kDown, kDown, kDown, kSpace, kDown, kSpace, kDown, kSpace, Press(kShiftF2), kEnter};
        if (blanks == 0) keys.push_back(kEsc);
        Go(keys);
        if (blanks == 0) {
            EXPECT_EQ(DataFile("R.OUT"), dir + x + " " + dir + y + " " + dir + z + "\n");
        } else {
            EXPECT_FALSE(Exists("R.OUT"));
            EXPECT_TRUE(ScreenHas(std::string(kCommandTooLong)));
        }
    }
}

// A "+" macro selects on the program's own screen (its keys, its help), and only then hands the
// terminal to the children.
TEST_F(ExecCommands, AltMacroSelectsOnTheProgramsScreenFirst) {
    beforeStart = [] { std::snprintf(Settings().macros['T' - 'A'], 64, "+/Oecho x>>LOG.TXT"); };
    const Press altT(0x1400);
    Go({altT, kDown});
    EXPECT_FALSE(host::ConsoleWithUser()) << "the selection waits on the program's screen";
    EXPECT_NE(Row(1).find("Spacebar marks"), std::string::npos) << Row(1);
    EXPECT_EQ(host::HeadlessUserScreenText(), "");

    Go({altT, kDown, kSpace, kEnter, kDown});
    EXPECT_EQ(DataFile("LOG.TXT"), "x\n");
    EXPECT_NE(host::HeadlessUserScreenText().find("Press any key to continue..."), std::string::npos);
    EXPECT_FALSE(host::ConsoleWithUser());
}

// A helper command with no helper folder anywhere: the user's screen says so plainly.
TEST_F(ExecCommands, MissingHelpersAreNamed) {
    std::vector<Press> keys = {kF7};
    for (const Press& k : TypedText("XVU A.TXT /O")) keys.push_back(k);
    keys.push_back(kEnter);
    keys.push_back(kDown);
    Go(keys);
    const std::string user = host::HeadlessUserScreenText();
    if (!HelperFolder().empty()) GTEST_SKIP() << "helpers are installed here: " << HelperFolder();
    EXPECT_NE(user.find("The helper programs (XVU, X, START, VIEW) were not found beside the program"),
              std::string::npos)
        << user;
}
