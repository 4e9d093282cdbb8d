// The main loop's other keys: Enter by ENTERSCROLL, function keys, Alt-letter macros, the coast
// flush, the mark mode, window edges and a terminal resize.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/command_table.h"
#include "platform/terminal/child.h"
#include "mainloop_fixture.h"

namespace {

using namespace mainloop_test;

// Each test queues keys, lets Go run the program until it quits or finds no more keys, and then
// reads what the run leaves behind: the global states, the screen cells and the beep and flush
// counters. Handlers put in place of real commands append their calls to one shared list. Two
// tests need to change something between two keys, so they let a run stop, alter the state or the
// terminal, queue another key and enter MainLoop again directly. Options and beforeStart stay in
// force for every later run of the same test until it changes them.
std::vector<std::string> ran;  // what the plugged-in handlers were given
int RecordCommand(std::string_view a) {
    // The argument is copied into a string because the record is read after the handler has
    // returned, when the viewed text may be gone.
    ran.push_back("COMMAND " + std::string(a));
    return 0;
}
int RecordLists(std::string_view a) {
    ran.push_back("LISTS " + std::string(a));
    return 0;
}

class MainLoopKeys : public MainLoopScreen {
protected:
    void SetUp() override {
        // The base set-up comes first: it fills in root, without which MakeDir and MakeFile would
        // write to a relative path under the current folder.
        MainLoopScreen::SetUp();
        MakeDir("ADIR");
        MakeFile("B.TXT");
        MakeFile("C.TXT");
        // The list is global and outlives the fixture object, so calls from an earlier test would
        // still be in it.
        ran.clear();
    }
    // Sorted by name: 0 "..", 1 ADIR, 2 B.TXT, 3 C.TXT.
    RunEnd Go(std::vector<Press> keys) { return Run(keys, 25, 80, {"/SFA"}); }
};

TEST_F(MainLoopKeys, EnterFollowsEnterScroll) {
    beforeStart = [] {
        SetCommandHandler(Cmd::COMMAND, RecordCommand);
        SetCommandHandler(Cmd::LISTS, RecordLists);
    };
    SetOption(Opt::ENTERSCROLL, 'F');
    // The first Down goes from 0 to 1 (ADIR) and the second from 1 to 2 (B.TXT). That works
    // because the recorder only notes LISTS and loads nothing, so the list stays as it was.
    Go({kDown, kEnter, kDown, kEnter});
    // An assertion that ends the test, since the next lines index ran[0] and ran[1].
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0], "LISTS NEWDIR") << "a directory is loaded in place of the list";
    EXPECT_EQ(ran[1], "COMMAND XVU /Q /") << "a file goes to ENTERCOMMAND";

    // An erased file takes no Enter; Ctrl-Enter opens the highlighted pull-down.
    ran.clear();
    Go({kDown, kDown});
    // The stopped run left B.TXT current at position 2; order turns that display position into the
    // entry index that marks is addressed by.
    fileList.marks[fileList.order[2]] = kMarkErased;
    Queue({kEnter});
    // MainLoop is entered directly because another Go would reset the program and lose the erased
    // mark. Running out of keys after the Enter throws Stopped, which is the expected end here.
    try { MainLoop(MenuBar(), 2); } catch (const Stopped&) {}
    EXPECT_TRUE(ran.empty());
    Go({Press(0x1C0A)});
    EXPECT_EQ(Text(4, 4, 6), "Normal");

    options.clear();
    SetOption(Opt::ENTERSCROLL, 'Y');
    SetOption(Opt::SCROLLBEEP, 'Y');
    // With Y each Enter steps down one line, so three of them go from 0 to 3, the last entry.
    Go({kEnter, kEnter, kEnter});
    EXPECT_EQ(windowState.current, 3);
    const int beeps = host::HeadlessBeeps();
    Go({kEnd, kEnter});
    EXPECT_EQ(host::HeadlessBeeps(), beeps + 1) << "Enter on the last line beeps";
    EXPECT_EQ(windowState.current, 3);

    options.clear();
    SetOption(Opt::ENTERSCROLL, 'N');
    Go({kEnter});
    EXPECT_EQ(Text(4, 4, 6), "Normal") << "Enter opens the highlighted pull-down";
}

TEST_F(MainLoopKeys, FunctionKeysRunTheirBindings) {
    beforeStart = [] {
        // Slot 1 belongs to F2 (0x3C00) and slot 2 to F3 (0x3D00); a tilde separates the commands
        // of one binding.
        std::snprintf(Settings().keyCommands[1], 64, "BOTTOM");
        std::snprintf(Settings().keyCommands[2], 64, "TOP~QUIT");
    };
    RunEnd end = Go({0x3C00});
    EXPECT_EQ(windowState.current, 3);
    EXPECT_GT(host::HeadlessFlushCount(), 0) << "a full refresh empties the keyboard";
    EXPECT_EQ(Text(1, 0, 10), "║    Copy ");
    end = Go({0x3C00, 0x3D00, kDown});
    EXPECT_TRUE(end.quit) << "QUIT in a binding ends the program";
    // F3 quits before the loop reads again, so the Down queued behind it is the one key left over.
    EXPECT_EQ(host::HeadlessPendingKeys(), 1);
}

TEST_F(MainLoopKeys, AltMacros) {
    // The slot is the letter's distance from A, so Alt-A (0x1E00) uses slot 0 and Alt-B (0x3000)
    // slot 1.
    beforeStart = [] {
        Settings().macros[0][0] = '\0';  // Alt-A: no macro
        std::snprintf(Settings().macros[1], 64, "/Oecho ONE>>MACRO.LOG~/Oecho TWO>>MACRO.LOG");
    };
    const int before = host::HeadlessBeeps();
    Go({Press(0x1E00)});
    EXPECT_EQ(host::HeadlessBeeps(), before + 1) << "an empty slot beeps";
    EXPECT_EQ(host::HeadlessLastBeepFrequency(), 150);

    // The pieces run one after the other in the current folder; one wait follows them all, and it
    // takes the next key.
    Go({Press(0x3000), kDown});
    std::ifstream log(root / "data" / "MACRO.LOG");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "ONE\nTWO\n");
    EXPECT_EQ(windowState.current, 0);
    const std::string user = host::HeadlessUserScreenText();
    EXPECT_NE(user.find("echo ONE>>MACRO.LOG"), std::string::npos) << user;
    EXPECT_NE(user.find("Press any key to continue..."), std::string::npos) << user;
    EXPECT_FALSE(host::ConsoleWithUser());
}

TEST_F(MainLoopKeys, AnEmptyMacroPieceRunsNothing) {
    // The current entry is a program that leaves a trace when it is run.
    const auto program = root / "data" / "RUNME";
    std::ofstream(program) << "#!/bin/sh\necho RAN >> RAN.LOG\n";
    // Without the execute permission the program could not run at all, and the check for RAN.LOG
    // would pass without proving anything.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    struct Case {
        const char* macro;
        const char* log;  // what the macro's own pieces wrote
        bool beeps;
    } cases[] = {
        {"/Oecho ONE>>MACRO.LOG~", "ONE\n", false},
        {"~/Oecho ONE>>MACRO.LOG", "ONE\n", false},
        {"/Oecho ONE>>MACRO.LOG~ ~/Oecho TWO>>MACRO.LOG", "ONE\nTWO\n", false},
        {"~~", "", true},
        {"~ ~", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macro);
        // The pieces append with >>, so a log left by the case before would add its lines to this
        // one's.
        std::filesystem::remove(root / "data" / "MACRO.LOG");
        std::filesystem::remove(root / "data" / "RAN.LOG");
        const std::string macro = c.macro;
        beforeStart = [macro] { std::snprintf(Settings().macros['T' - 'A'], 64, "%s", macro.c_str()); };
        // RUNME sorts last, so End makes it the current entry before Alt-T runs the macro in slot
        // 19.
        Go({kEnd, Press(0x1400), kUp});  // Up: the key after the wait, or a step up after a beep
        EXPECT_FALSE(std::filesystem::exists(root / "data" / "RAN.LOG")) << "the current file was run";
        // For the two cases that write nothing the file does not exist; the stream fails to open
        // and reads as an empty string, which equals the expected "".
        std::ifstream log(root / "data" / "MACRO.LOG");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), c.log);
        // The count is compared outright, so it relies on starting again with each run: the last
        // two cases beep once each and both expect 1.
        EXPECT_EQ(host::HeadlessBeeps(), c.beeps ? 1 : 0);
        EXPECT_FALSE(host::ConsoleWithUser());
    }
}

TEST_F(MainLoopKeys, CoastFlushFollowsCntlCoast) {
    Go({});
    int flushes = host::HeadlessFlushCount();
    Go({kDown, kDown});
    // The first read comes before any move and does not count; the reads after the first and the
    // second Down do, which makes two.
    EXPECT_EQ(host::HeadlessFlushCount() - flushes, 2) << "each read after a move empties the buffer";
    SetOption(Opt::CNTLCOAST, 'N');
    Go({});
    flushes = host::HeadlessFlushCount();
    Go({kDown, kDown});
    EXPECT_EQ(host::HeadlessFlushCount(), flushes);
}

TEST_F(MainLoopKeys, MarkModeStepsAndPowerMarks) {
    Go({Shifted(kRight)});
    EXPECT_EQ(listView.markMode, 1);
    EXPECT_EQ(Text(FooterRow(), 50, 7), "*Mark  ");
    // Mark mode ranges from 0 to 2 and each run starts at 0, so one step left wraps to 2.
    Go({Shifted(kLeft)});
    EXPECT_EQ(listView.markMode, 2);
    // Mark mode: a power page from the top marks every entry it passes, ".." excepted.
    Go({Shifted(kRight), Shifted(kPgDn)});
    EXPECT_EQ(fileList.markedDirs, 1);
    EXPECT_EQ(fileList.markedFiles, 2);
    EXPECT_EQ(windowState.current, 3);
    EXPECT_TRUE(StateOk());
}

TEST_F(MainLoopKeys, ScrollBeepAtEnds) {
    SetOption(Opt::SCROLLBEEP, 'Y');
    Go({});
    const int before = host::HeadlessBeeps();
    // Up at position 0 beeps, End moves to 3 silently and Down at 3 beeps: two in all.
    Go({kUp, kEnd, kDown});
    EXPECT_EQ(host::HeadlessBeeps(), before + 2);
    EXPECT_EQ(host::HeadlessLastBeepFrequency(), 200);
    options.clear();
    SetOption(Opt::SCROLLBEEP, 'N');
    Go({});
    const int quiet = host::HeadlessBeeps();
    Go({kUp, kEnd, kDown});
    EXPECT_EQ(host::HeadlessBeeps(), quiet) << "SCROLLBEEP N: silent";
}

TEST_F(MainLoopKeys, ResizeRefitsTheScreen) {
    Go({kDown});
    // The size changes between two entries to the loop, since a new Run would open a fresh console
    // of 25 by 80. The footer counts from one: two Downs reach position 2, shown as Line=3.
    host::HeadlessResize(43, 132);
    Queue({kDown});
    try { MainLoop(MenuBar(), 2); } catch (const Stopped&) {}
    EXPECT_EQ(screenState.screenRows, 43);
    EXPECT_EQ(Text(1, 0, 10), "║    Copy ");
    EXPECT_EQ(Text(FooterRow(), 0, 7), "Line=3 ") << "the Down after the resize moved";
    EXPECT_TRUE(StateOk());
}

}  // namespace
