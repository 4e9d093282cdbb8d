// Real commands over files whose names hold what a shell would interpret: every name must arrive
// as exactly one argument, byte for byte. The command is a script that records its arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "control/program_reset.h"
#include "exec/exec_state.h"
#include "exec/expand_command.h"
#include "exec/marked_runs.h"
#include "filelist/file_list.h"
#include "filelist/show_switches.h"
#include "platform/terminal/child.h"
#include "platform/terminal/console.h"
#include "settings/settings_block.h"
#include "view/window.h"
#include "platform_fixture.h"

namespace {

// Creates a folder of files with these names, enters them in the file list in the same order, and
// runs command texts on them through RunCommandText and a real shell. Several of the commands call
// REC, a script that appends its argument count and arguments to the file named by REC_OUT;
// Recorded splits that file into calls for comparison with the names. Position i here is also
// entry i of the list, and tests mark, change or expect entries by position, so a name inserted
// before the end shifts what they work on.
const std::vector<std::string> kHostileNames = {
    "two words.txt", "it's", "say \"hi\"", "$HOME", "`id`", "$(id)", "semi;colon", "amp&er",
    "pi|pe", "star*", "~tilde", "new\nline", "bytes\xff\xfe.bin", "-rf", "a=b", "#hash", "x>y",
    "(paren)", "{a,b}", "[ab]", "q?", "!bang", "tab\there", "caf\xc3\xa9.txt",
};

class HostileNames : public TempDrives {
protected:
    std::string savedPath;
    bool hadPath = false;

    void SetUp() override {
        ResetProgramState();
        TempDrives::SetUp();
        ASSERT_EQ(host::ConsoleOpen(host::Backend::Headless, 25, 80), 0);
        Map("C=c");
        const char* path = std::getenv("PATH");
        hadPath = path != nullptr;
        if (path) savedPath = path;
        std::filesystem::create_directories(P("bin"));
        // REC writes "<argc>" and then each argument, every field ended by a zero byte.
        Write("bin/REC", "#!/bin/sh\nprintf '%s\\0' \"$#\" >> \"$REC_OUT\"\n"
                         "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$REC_OUT\"; done\n");
        std::filesystem::permissions(P("bin/REC"), std::filesystem::perms::owner_all);
        // The script's folder goes in front of the old path, so REC is found by its bare name
        // while sh, rm and ls are still found behind it.
        setenv("PATH", (P("bin").string() + ":" + savedPath).c_str(), 1);
        // The script reads this from its environment. It appends, so all runs within one test
        // collect in the same record.
        setenv("REC_OUT", P("record").c_str(), 1);
        ASSERT_EQ(AllocList(), 1);
        TextRef shared = 0;
        for (const std::string& name : kHostileNames) {
            Write("c/hostile/" + name, "data");
            EntryData d;
            d.name = name;
            // Has to match the four bytes written to the file, because the test of the totals
            // counts on them.
            d.size = 4;
            d.attributes = kAttrArchive;
            ASSERT_EQ(AddEntry("C:\\hostile", d, shared), 1);
        }
        windowState.usedLast = 16;
    }
    void TearDown() override {
        if (hadPath) setenv("PATH", savedPath.c_str(), 1);
        unsetenv("REC_OUT");
        ResetProgramState();
        TempDrives::TearDown();
    }

    // The recorded invocations, each a list of arguments.
    std::vector<std::vector<std::string>> Recorded() {
        // No argument can contain a zero byte, so a name with a newline in it still comes back as
        // one field.
        const std::string data = Read("record");
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t i = 0; i < data.size(); ++i) {
            if (data[i] == '\0') {
                fields.push_back(data.substr(start, i - start));
                start = i + 1;
            }
        }
        std::vector<std::vector<std::string>> calls;
        for (size_t i = 0; i < fields.size();) {
            // The count tells where a call ends: the fields 2, a, b, 1, c become the calls {a, b}
            // and {c}. Empty arguments count too.
            const size_t n = std::stoul(fields[i++]);
            calls.emplace_back(fields.begin() + i, fields.begin() + i + n);
            i += n;
        }
        return calls;
    }
    std::string HostFile(const std::string& name) { return P("c/hostile/" + name).string(); }
};

TEST_F(HostileNames, EachSubstitutionArrivesAsOneArgument) {
    for (int p = 0; p < static_cast<int>(kHostileNames.size()); ++p) {
        windowState.current = p;
        // Four arguments result: the full path joined from three codes, the name, base and
        // extension around a literal dot, and the full path again. Because that dot is literal, a
        // name without one gains it: $HOME arrives as "$HOME." in third place.
        RunCommandText("REC /D/P/F /F /N./E /");
    }
    const auto calls = Recorded();
    // A mismatch must end the test here, since the loop uses the call number as an index into the
    // names.
    ASSERT_EQ(calls.size(), kHostileNames.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string& name = kHostileNames[i];
        const size_t dot = name.find('.');
        // Without a dot, substr(0, npos) is the whole name, as wanted. The extension needs its own
        // case, because npos + 1 wraps to 0 and would give the whole name as well.
        const std::string base = name.substr(0, dot);
        const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
        // A name beginning with '-' comes as a path of the current folder, never as an option.
        const std::string word = name[0] == '-' ? "./" + name : name;
        const std::string baseWord = name[0] == '-' ? "./" + base : base;
        const std::vector<std::string> expected = {HostFile(name), word, baseWord + "." + ext, HostFile(name)};
        EXPECT_EQ(calls[i], expected) << name;
    }
    // Every file is still there, and nothing else was created beside them.
    for (const std::string& name : kHostileNames) EXPECT_TRUE(std::filesystem::exists(HostFile(name))) << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(P("c/hostile")), {}),
              static_cast<long>(kHostileNames.size()));
}

TEST_F(HostileNames, AStarRunPassesAllMarkedFilesOnceInListOrder) {
    // As many as the command line holds.
    const int marked = 8;
    for (int i = 0; i < marked; ++i) MarkEntry(i);
    // The text has no code, so the paths of the marked files are appended one after the other and
    // a single call receives all eight.
    RunCommandText("*REC");
    const auto calls = Recorded();
    ASSERT_EQ(calls.size(), 1u);
    std::vector<std::string> expected;
    for (int i = 0; i < marked; ++i) expected.push_back(HostFile(kHostileNames[i]));
    EXPECT_EQ(calls[0], expected);
}

TEST_F(HostileNames, APlusRunRunsOncePerMarkedFileAndPairsWithPlus) {
    for (int i = 0; i < 4; ++i) MarkEntry(i);
    // Each run starts with the next marked file not yet used and /+ takes one more, so four marks
    // make two runs.
    RunCommandText("+REC /F /+/F");
    const auto calls = Recorded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{kHostileNames[0], kHostileNames[1]}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{kHostileNames[2], kHostileNames[3]}));
    EXPECT_NE(host::HeadlessUserScreenText().find("Executing command on marked files..."), std::string::npos);
}

TEST_F(HostileNames, AFileDeletedByTheCommandShowsTheErasedMarkAndLeavesTheTotals) {
    const uint64_t before = fileList.totalBytes;
    MarkEntry(3);
    windowState.current = 3;
    // Without a leading * or + the command works on the current entry, which is marked here as
    // well, so that the loss of its mark can be checked.
    RunCommandText("rm -- /");
    EXPECT_FALSE(std::filesystem::exists(HostFile(kHostileNames[3])));
    EXPECT_EQ(fileList.marks[3], kMarkErased);
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(fileList.totalBytes, before - 4);
    // A file that grew shows its new size.
    windowState.current = 0;
    // The word sh after the script becomes $0 and the substituted path $1. echo adds four letters
    // and a newline, so the size goes from 4 to 9.
    RunCommandText("/Qsh -c 'echo more >> \"$1\"' sh /");
    EXPECT_EQ(fileList.sizes[0], 9u);
    EXPECT_EQ(fileList.totalBytes, before - 4 + 5);
}

TEST_F(HostileNames, RmAndLsTakeADashNameAsAFile) {
    const auto it = std::find(kHostileNames.begin(), kHostileNames.end(), "-rf");
    ASSERT_NE(it, kHostileNames.end());
    windowState.current = static_cast<int>(it - kHostileNames.begin());
    // /F gives the name without its folder, so ./-rf leads to the file only from the folder that
    // holds it.
    std::filesystem::current_path(P("c/hostile"));
    // The output path comes through the environment because slashes in a command text are read as
    // codes. Only substituted names are quoted, so the shell still expands $LS_OUT.
    setenv("LS_OUT", P("ls.out").c_str(), 1);
    RunCommandText("/Qls /F > $LS_OUT");
    unsetenv("LS_OUT");
    // Taken as options, -rf would make ls list the folder instead of this one name.
    EXPECT_EQ(Read("ls.out"), "./-rf\n");
    RunCommandText("/Qrm /F");
    // rm -rf with no file named removes nothing and reports no error, so the missing file is what
    // shows that the name arrived as an operand.
    EXPECT_FALSE(std::filesystem::exists(HostFile("-rf")));
    // Nothing else went with it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(P("c/hostile")), {}),
              static_cast<long>(kHostileNames.size()) - 1);
}

TEST_F(HostileNames, ATooLongStarRunRunsNothing) {
    for (int i = 0; i < fileList.entryCount; ++i) MarkEntry(i);
    // Queued before the run, since nothing could press it once the message is waiting.
    host::HeadlessPushKeys({0x1C0D});  // the key that closes the message
    RunCommandText("*REC " + std::string(700, 'x'));
    // REC creates the record with its first write, so its absence shows that no shortened or split
    // command ran either.
    EXPECT_FALSE(std::filesystem::exists(P("record")));
    EXPECT_FALSE(host::ConsoleWithUser());
}

}  // namespace
