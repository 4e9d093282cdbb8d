/*
 * Feeds word lists to ExamineCommandLine and compares the returned action, list specification,
 * subtree flag, sort letters and messages. No process is started, so each expectation concerns the
 * parsing result alone. The large table passes kEmptyHost, which keeps its outcome independent of
 * the folders on the machine; the smaller tests leave the probe argument out. UserProfileArgument
 * works on a raw argv array instead and is tested separately, and the usage texts are checked for
 * width and for a few fixed lines.
 */
#include "control/command_line.h"
#include "control/host_path_argument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// A host where nothing exists: no "/" word is read as a host path unless it holds a second "/".
const HostPathProbe kEmptyHost{[](std::string_view) { return false; }, nullptr};

// One row: the words and the starting flag, then the expected result. The subtree and sortSpec
// columns are compared only for Run, so in rows with another action they are just fillers.
struct Case {
    Args args;
    // Subtree value before any word is read. Without /D or /T it comes back unchanged (second row:
    // 1 in, 1 out), while "/dog" turns 1 into 0.
    int startSubtree;
    CommandLineAction action;
    std::string listSpec;
    int subtree;
    const char* sortSpec;  // null: no /S given
    std::string messages;
};

TEST(CommandLine, TableOfCommandLines) {
    // Expected unless /PROFILE is the first word with exactly two words after it. The rows try
    // none, one and three names, and a /profile in second place, where the total of three words
    // would otherwise fit.
    const std::string profileMsg =
        "to /PROFILE you must specify a profile name, and an VELTA tempfile name!!\n";
    // 5001 characters, already in upper case because the message repeats an option in upper case.
    const std::string longOption = "/" + std::string(5000, 'X');
    // In an expected listSpec each word ends with one blank: options are put in upper case, other
    // words are quoted with their case kept, and an empty word leaves the blank alone. An error
    // empties the whole specification, even when "c:" stood between two bad options, and each bad
    // option adds its own message line. The sort limit is tried on both sides: 15 letters after /S
    // pass, 16 are refused.
    const Case cases[] = {
        {{}, 0, CommandLineAction::Run, "", 0, nullptr, ""},
        {{}, 1, CommandLineAction::Run, "", 1, nullptr, ""},
        {{"c:\\work"}, 0, CommandLineAction::Run, "\"c:\\work\" ", 0, nullptr, ""},
        {{"@list1", "/d", "c:", "/t", "e:", "/SFA"}, 0, CommandLineAction::Run,
         "\"@list1\" /D \"c:\" /T \"e:\" /SFA ", 0, "FA", ""},
        // The first /D or /T fixes the default; later ones still reach the loader.
        {{"/t", "a:", "/d"}, 0, CommandLineAction::Run, "/T \"a:\" /D ", 1, nullptr, ""},
        {{"/dog"}, 1, CommandLineAction::Run, "/DOG ", 0, nullptr, ""},
        {{"/SFA"}, 0, CommandLineAction::Run, "/SFA ", 0, "FA", ""},
        {{"/S"}, 0, CommandLineAction::Run, "/S ", 0, "", ""},
        {{"/sna", "/spd"}, 0, CommandLineAction::Run, "/SNA /SPD ", 0, "PD", ""},
        {{"/SFANAPDSDEADTAUA"}, 0, CommandLineAction::Run, "/SFANAPDSDEADTAUA ", 0, "FANAPDSDEADTAUA", ""},
        // "/userprof=" contributes only its blank, wherever it stands.
        {{"/userprof=my.pro", "x"}, 0, CommandLineAction::Run, " \"x\" ", 0, nullptr, ""},
        {{"x", "/USERPROF=b"}, 0, CommandLineAction::Run, "\"x\"  ", 0, nullptr, ""},
        {{"/userprof="}, 0, CommandLineAction::Run, " ", 0, nullptr, ""},
        {{"two words"}, 0, CommandLineAction::Run, "\"two words\" ", 0, nullptr, ""},
        {{""}, 0, CommandLineAction::Run, " ", 0, nullptr, ""},
        {{"?"}, 0, CommandLineAction::ShowUsage, "", 0, nullptr, ""},
        {{"?", "c:"}, 0, CommandLineAction::ShowUsage, "", 0, nullptr, ""},
        {{"c:", "?"}, 0, CommandLineAction::Run, "\"c:\" \"?\" ", 0, nullptr, ""},
        {{"/x"}, 0, CommandLineAction::UsageError, "", 0, nullptr, "Invalid option /X: no option, file or folder has that name\n"},
        {{"/x", "?"}, 0, CommandLineAction::UsageError, "", 0, nullptr, "Invalid option /X: no option, file or folder has that name\n"},
        {{"/q", "c:", "/zz"}, 0, CommandLineAction::UsageError, "", 0, nullptr,
         "Invalid option /Q: no option, file or folder has that name\nInvalid option /ZZ: no option, file or folder has that name\n"},
        {{"/userprof"}, 0, CommandLineAction::UsageError, "", 0, nullptr, "Invalid option /USERPROF: no option, file or folder has that name\n"},
        // However long, the option is told whole and its line ends.
        {{longOption}, 0, CommandLineAction::UsageError, "", 0, nullptr, "Invalid option " + longOption + ": no option, file or folder has that name\n"},
        {{"/PROFILE"}, 0, CommandLineAction::UsageError, "", 0, nullptr, profileMsg},
        {{"/profile", "a.pro"}, 0, CommandLineAction::UsageError, "", 0, nullptr, profileMsg},
        {{"/profile", "a", "b", "c"}, 0, CommandLineAction::UsageError, "", 0, nullptr, profileMsg},
        {{"c:", "/profile", "a"}, 0, CommandLineAction::UsageError, "", 0, nullptr, profileMsg},
        {{"/PROFILEX", "a", "b"}, 0, CommandLineAction::UsageError, "", 0, nullptr,
         "Invalid option /PROFILEX: no option, file or folder has that name\n"},
        {{"a\"b"}, 0, CommandLineAction::UsageError, "", 0, nullptr, "Invalid path a\"b\n"},
        {{"/SFANAPDSDEADTAUAD"}, 0, CommandLineAction::UsageError, "", 0, nullptr,
         "Sort option too long (at most 15 letters): /SFANAPDSDEADTAUAD\n"},
    };
    for (const Case& c : cases) {
        // Brackets around each word keep an empty word visible as "[]" and show where a word with
        // a blank ends.
        std::string label;
        for (const auto& a : c.args) label += "[" + a + "]";
        SCOPED_TRACE(label);
        CommandLineResult r = ExamineCommandLine(c.args, c.startSubtree, &kEmptyHost);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.listSpec, c.listSpec);
        EXPECT_EQ(r.messages, c.messages);
        if (c.action == CommandLineAction::Run) {
            EXPECT_EQ(r.subtreeFlag, c.subtree);
            // Whether /S was given is tested apart from its letters, since a bare "/S" counts as
            // given with an empty text. The null check on the next line is needed because a
            // std::string must not be compared with a null pointer.
            EXPECT_EQ(r.sortSpecGiven, c.sortSpec != nullptr);
            if (c.sortSpec) { EXPECT_EQ(r.sortSpec, c.sortSpec); }
        }
    }
}

// The deciding word stands last or in the middle in some rows, to show that its place does not
// matter. "/x c: --help" would otherwise be an error, and "/profile --version b" has the two names
// that hard profiling asks for.
TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    const std::pair<std::vector<std::string>, CommandLineAction> cases[] = {
        {{"--help"}, CommandLineAction::ShowUsage},
        {{"-h"}, CommandLineAction::ShowUsage},
        {{"/x", "c:", "--help"}, CommandLineAction::ShowUsage},
        {{"--version"}, CommandLineAction::ShowVersion},
        {{"/profile", "--version", "b"}, CommandLineAction::ShowVersion},
        {{"-H"}, CommandLineAction::Run},  // a name, as any other word without "/"
    };
    for (const auto& [args, action] : cases) {
        const CommandLineResult r = ExamineCommandLine(args, 0);
        EXPECT_EQ(r.action, action) << args[0];
    }
}

// Unlike options, both names come back exactly as typed, and the target may begin with "/" without
// being read as an option or a host path.
TEST(CommandLine, HardProfilingKeepsTheCaseOfItsArguments) {
    CommandLineResult r = ExamineCommandLine({"/profile", "My.Pro", "/tmp/Velta.Copy"}, 0);
    EXPECT_EQ(r.action, CommandLineAction::HardProfile);
    EXPECT_EQ(r.hardProfile, "My.Pro");
    EXPECT_EQ(r.hardTarget, "/tmp/Velta.Copy");
}

TEST(CommandLine, ListSpecLimitIsEnforced) {
    // 249 characters fit exactly: a quoted path of 246 characters, its quotes and the blank.
    Args fits = {std::string(246, 'a')};
    CommandLineResult r = ExamineCommandLine(fits, 0);
    EXPECT_EQ(r.action, CommandLineAction::Run);
    // Ties the constant to the 249 worked out above: 246 + 2 quotes + 1 blank.
    EXPECT_EQ(r.listSpec.size(), kListSpecMax);

    // One character more makes 250. The specification must then come back empty, not cut to the
    // limit.
    Args over = {std::string(247, 'a')};
    r = ExamineCommandLine(over, 0);
    EXPECT_EQ(r.action, CommandLineAction::UsageError);
    EXPECT_TRUE(r.listSpec.empty());
    EXPECT_NE(r.messages.find("at most 249"), std::string::npos);

    // The limit holds for the sum of all words, not for a single one: 60 * 7 = 420, while 35 such
    // words (245) would still fit.
    Args many(60, "c:\\x");  // 7 characters each
    r = ExamineCommandLine(many, 0);
    EXPECT_EQ(r.action, CommandLineAction::UsageError);
}

// The limit counts only the characters after "=", and a name of exactly kProfilePathMax characters
// is still accepted.
TEST(CommandLine, OverlongProfileNameIsRefused) {
    CommandLineResult r = ExamineCommandLine({"/userprof=" + std::string(kProfilePathMax, 'p')}, 0);
    EXPECT_EQ(r.action, CommandLineAction::Run);
    r = ExamineCommandLine({"/userprof=" + std::string(kProfilePathMax + 1, 'p')}, 0);
    EXPECT_EQ(r.action, CommandLineAction::UsageError);
    EXPECT_EQ(r.messages, "Profile name too long\n");
}

// The option's name is matched without regard to case, but its value is returned as typed. With
// two such arguments the first one counts.
TEST(CommandLine, UserProfileArgumentOnlyFromTheFirstArgument) {
    char prog[] = "velta", a1[] = "/UserProf=Mixed/Case.pro", a2[] = "/userprof=other";
    char* argv1[] = {prog, a1, a2, nullptr};
    ASSERT_NE(UserProfileArgument(3, argv1), nullptr);
    EXPECT_STREQ(UserProfileArgument(3, argv1), "Mixed/Case.pro");
    char* argv2[] = {prog, a2 + 0, nullptr};
    EXPECT_STREQ(UserProfileArgument(2, argv2), "other");
    char other[] = "c:";
    // Here the option is the second argument, behind "c:", so it is not looked for and the result
    // is null.
    char* argv3[] = {prog, other, a1, nullptr};
    EXPECT_EQ(UserProfileArgument(3, argv3), nullptr);
    EXPECT_EQ(UserProfileArgument(1, argv3), nullptr);
}

// Lines are picked by index, so adding or removing a line in either usage array shifts the ones
// after it, and the indexes here have to follow.
TEST(CommandLine, UsageTextsSayWhatWorksHere) {
    for (const char* line : kUsageText) EXPECT_LE(std::string(line).size(), 79u) << line;
    for (const char* line : kVlistUsageText) EXPECT_LE(std::string(line).size(), 79u) << line;
    EXPECT_STREQ(kUsageText[5], "          Hard Profiling: velta /PROFILE profile target");
    EXPECT_STREQ(kUsageText[6], "          Dynamic Profiling: VL_PRO=/path/profile velta");
    EXPECT_NE(std::string(kUsageText[21]).find("VELTA_DRIVES"), std::string::npos);
    EXPECT_STREQ(kVlistUsageText[4], "Usage:    vlist [[path] [@listname] [option]]");
}

TEST(CommandLine, UsageTextKeepsItsOwnLines) {
    EXPECT_STREQ(kUsageText[0], "VELTA 1.13");
    EXPECT_STREQ(kUsageText[4], "Usage:    VELTA [[path] [@listname] [option]]");
    EXPECT_STREQ(kUsageText[8], "path:     Any filename like  C: D:\\subdir file*.exe ");
    EXPECT_STREQ(kUsageText[20],
                 "   reads list1, files in C: root, all files in E:, sorts by name ascending.");
}

}  // namespace
