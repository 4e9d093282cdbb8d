// The terminal backend on a pseudo-terminal: what it sends, what it decodes, how it gives the
// terminal back.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal/child.h"
#include "platform/terminal/console.h"
#include "platform/fault_env.h"
#include "platform/terminal/terminal_pty.h"
#include "platform/terminal/terminal_state.h"

using namespace host;

namespace {

std::string OpenOrReason() {
    std::string reason;
    const int rc = ConsoleOpen(Backend::Terminal, 0, 0, &reason);
    return rc == 0 ? std::string() : "refused " + std::to_string(rc) + ": " + reason;
}

void ShowReady() {
    VioWrtCharStrAtt("READY", 0, 0, 0x07);
    VioPresent();
}

// Reads n packets (key or shift report) and lists them as "code/status/state".
std::string ReadPackets(int n) {
    std::string out;
    for (int got = 0; got < n;) {
        KbdKeyInfo key;
        if (int rc = KbdCharIn(key, kKbdWait)) return out + "rc " + std::to_string(rc);
        if (key.fbStatus == 0) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%04X/%02X/%04X ", key.code(), key.fbStatus, key.fsState);
        out += text;
        ++got;
    }
    return out;
}

}  // namespace

TEST(TerminalBackend, HighlightMoveSendsOnlyTheChangedCells) {
    pty::Script script;
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        for (int row = 0; row < 25; ++row) {
            char line[81];
            std::snprintf(line, sizeof line, "  FILE%04d.TXT     %9d  01-02-1999  12:34  A   \\SOME\\DIRECTORY\\PATH\\     ",
                          row, row * 1234);
            VioWrtCharStrAtt(line, row, 0, row == 5 ? 0x71 : 0x07, 80);
        }
        VioPresent();
        const uint64_t first = VioBytesWritten();
        // The highlight bar moves one line down: two rows change attribute.
        for (int row : {5, 6}) {
            std::vector<Cell> cells = VioReadCellStr(row, 0, 80);
            std::string text;
            for (const Cell& c : cells) text += static_cast<char>(c.ch);
            VioWrtCharStrAtt(text, row, 0, row == 6 ? 0x71 : 0x07, 80);
        }
        VioPresent();
        const uint64_t move = VioBytesWritten() - first;
        VioPresent();
        const uint64_t idle = VioBytesWritten() - first - move;
        ConsoleClose();
        return std::to_string(first) + " " + std::to_string(move) + " " + std::to_string(idle);
    });
    ASSERT_TRUE(r.finished) << r.output;
    unsigned long long first = 0, move = 0, idle = 0;
    ASSERT_EQ(std::sscanf(r.report.c_str(), "%llu %llu %llu", &first, &move, &idle), 3) << r.report;
    EXPECT_GT(first, 25u * 80u);         // the first present sends the whole screen
    // Only colours changed, but every non-blank cell of both lines (over 50 each) must go out again in
    // its new colour: an update that sent nothing, or missed colour-only changes, stays below this.
    EXPECT_GT(move, 2u * 50u);
    EXPECT_LT(move, 2u * 80u + 120u);    // the move sends the two lines and little else
    EXPECT_EQ(idle, 0u);                 // nothing changed: nothing sent
}

TEST(TerminalBackend, ColourClassFollowsTheTerminalType) {
    struct Case { const char* term; const char* expected; };
    const Case cases[] = {{"xterm-256color", "bits 4"}, {"xterm", "bits 4"}, {"vt100", "bits 1"}};
    for (const Case& c : cases) {
        pty::Script script;
        script.term = c.term;
        pty::Result r = pty::Run(script, [] {
            if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
            VioMode mode;
            VioGetMode(mode);
            ConsoleClose();
            return "bits " + std::to_string(mode.colourBits);
        });
        EXPECT_EQ(r.report, c.expected) << c.term;
    }
}

TEST(TerminalBackend, WritesUtf8WhereTheLocaleSaysSo) {
    pty::Script script;
    script.environment = {{"LC_ALL", "C.UTF-8"}};
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        VioWrtCharStrAtt(Cp437ToUtf8("\xC9\xCD\xBB") + " caf\u00e9 \u65e5\u672c", 3, 0, 0x1E);
        VioPresent();
        ConsoleClose();
        return std::string("done");
    });
    ASSERT_EQ(r.report, "done");
    EXPECT_NE(r.output.find("\u2554\u2550\u2557 caf\u00e9 \u65e5\u672c"), std::string::npos);
}

// Under a locale that is not UTF-8 the terminal gets no UTF-8: boxes in its line-drawing set,
// other characters as "?". A combining mark goes with its letter where UTF-8 is spoken.
TEST(TerminalBackend, LineDrawingSetWhereTheLocaleIsNotUtf8) {
    pty::Script script;
    script.environment = {{"LC_ALL", "C"}};
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        VioWrtCharStrAtt(Cp437ToUtf8("\xC9\xCD\xBB") + " caf\u00e9", 3, 0, 0x1E);
        VioPresent();
        ConsoleClose();
        return std::string("done");
    });
    ASSERT_EQ(r.report, "done");
    EXPECT_NE(r.output.find("lqk"), std::string::npos) << "the corners and the line in the line-drawing set";
    EXPECT_NE(r.output.find(" caf?"), std::string::npos);
    for (unsigned char b : r.output) ASSERT_LT(b, 0x80) << "a byte of UTF-8 went out";

    pty::Script utf8;
    utf8.environment = {{"LC_ALL", "C.UTF-8"}};
    r = pty::Run(utf8, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        VioWrtCharStrAtt("cafe\xCC\x81!", 3, 0, 0x07);
        VioPresent();
        ConsoleClose();
        return std::string("done");
    });
    ASSERT_EQ(r.report, "done");
    EXPECT_NE(r.output.find("cafe\xCC\x81!"), std::string::npos);
}

TEST(TerminalBackend, HandsTheTerminalToAChildAndTakesItBack) {
    pty::Script script;
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        VioWrtCharStrAtt("BEFORE", 0, 0, 0x07);
        VioPresent();
        KbdRestoreStatus();
        std::fputs("CHILD OUTPUT\n", stdout);
        std::fflush(stdout);
        KbdSetBinaryMode();
        VioPresent();
        ConsoleClose();
        return std::string("done");
    });
    ASSERT_EQ(r.report, "done");
    const std::string& out = r.output;
    const size_t before = out.find("BEFORE");
    const size_t leave = out.find("\x1b[?1049l", before);
    const size_t child = out.find("CHILD OUTPUT", leave);
    const size_t enter = out.find("\x1b[?1049h", child);
    const size_t modifyOn = out.find("\x1b[>4;1m", child);
    const size_t repaint = out.find("BEFORE", child);  // everything is drawn again
    ASSERT_NE(before, std::string::npos);
    EXPECT_NE(leave, std::string::npos);
    EXPECT_NE(child, std::string::npos);
    EXPECT_NE(enter, std::string::npos);
    EXPECT_NE(modifyOn, std::string::npos);
    EXPECT_NE(repaint, std::string::npos);
    EXPECT_LT(out.find("\x1b[>4m", before), leave);  // the protocols go before the screen does
}

TEST(TerminalBackend, OpensInTheAlternateScreenAndGivesEverythingBack) {
    pty::Script script;
    script.term = "xterm-256color";
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        VioMode mode;
        VioGetMode(mode);
        ShowReady();
        ConsoleClose();
        ConsoleClose();
        return std::to_string(mode.rows) + "x" + std::to_string(mode.cols) + " bits " + std::to_string(mode.colourBits);
    });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.report, "25x80 bits 4");
    const size_t enter = r.output.find("\x1b[?1049h");
    const size_t probe = r.output.find("\x1b[?u\x1b[c");
    const size_t modifyOn = r.output.find("\x1b[>4;1m");
    const size_t modifyOff = r.output.find("\x1b[>4m");
    const size_t leave = r.output.find("\x1b[?1049l");
    ASSERT_NE(enter, std::string::npos);
    ASSERT_NE(leave, std::string::npos);
    EXPECT_LT(enter, probe);
    EXPECT_LT(probe, modifyOn);  // without a kitty answer: modifyOtherKeys instead
    EXPECT_LT(modifyOn, modifyOff);
    EXPECT_LT(modifyOff, leave);
    EXPECT_EQ(r.output.find("\x1b[>31u"), std::string::npos);
}

// The keyboard probe's answer changes nothing on the first screen: a terminal that answers no probe
// sees the first screen at once, with the probe still open, and gets the legacy keys in the end.
TEST(TerminalBackend, FirstScreenNeverWaitsForTheProbeAnswer) {
    pty::Script script;
    script.silent = true;
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        ShowReady();
        const bool open = terminal::terminalState.probing;
        ConsoleClose();
        return std::string(open ? "drawn with the probe open" : "drawn after the probe");
    });
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.report, "drawn with the probe open");
    const size_t probe = r.output.find("\x1b[?u\x1b[c");
    const size_t ready = r.output.find("READY");
    const size_t modifyOn = r.output.find("\x1b[>4;1m");
    ASSERT_NE(probe, std::string::npos);
    EXPECT_LT(probe, ready);
    EXPECT_NE(modifyOn, std::string::npos);
    EXPECT_LT(modifyOn, r.output.find("\x1b[>4m"));
}

TEST(TerminalBackend, RefusesWhatIsNotAUsableTerminal) {
    pty::Script unknown;
    unknown.term = "no-such-terminal-type";
    pty::Result r = pty::Run(unknown, OpenOrReason);
    EXPECT_EQ(r.report, "refused 1: The terminal type \"no-such-terminal-type\" is not known to this system.");
    EXPECT_EQ(r.output.find("\x1b["), std::string::npos);  // nothing was drawn

    // A terminal that cannot place the cursor would get lines of unpositioned text.
    pty::Script dumb;
    dumb.term = "dumb";
    r = pty::Run(dumb, OpenOrReason);
    EXPECT_EQ(r.report, "refused 1: The terminal type \"dumb\" cannot place the cursor; VELTA needs a full-screen terminal.");
    EXPECT_EQ(r.output.find("\x1b["), std::string::npos);

    pty::Script notTty;
    notTty.stdinNotTerminal = true;
    r = pty::Run(notTty, OpenOrReason);
    EXPECT_EQ(r.report, "refused 1: VELTA needs a terminal: standard input and output must both be a terminal.");
}

TEST(TerminalBackend, LegacyKeysCarryTheirModifiersWhichFallBackLater) {
    pty::Script script;
    script.erase = 0x08;
    script.steps = {{"READY", "\x1b[1;2Bq\x1b"}, {"MORE", "\x1b[1;5P"}, {"LAST", "\x08"}};
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        ShowReady();
        std::string out = ReadPackets(3);
        VioWrtCharStrAtt("MORE", 1, 0, 0x07);
        VioPresent();
        out += ReadPackets(2);
        VioWrtCharStrAtt("LAST", 2, 0, 0x07);
        VioPresent();
        out += ReadPackets(1);
        ConsoleClose();
        return out;
    });
    ASSERT_TRUE(r.finished) << r.report;
    // Shift-Down, q, a lone Esc; Ctrl-F1, then Ctrl falls back with a shift report; Backspace.
    EXPECT_EQ(r.report, "50E0/40/0002 1071/40/0000 011B/40/0000 5E00/40/0004 0000/01/0000 0E08/40/0000 ");
}

TEST(TerminalBackend, KittyModifierEventsBecomeShiftReports) {
    pty::Script script;
    script.kitty = true;
    script.steps = {{"READY", "\x1b[57441;2u\x1b[1;2B\x1b[57441;1:3u\x1b[97;1:3u\x1b[97u\x1b[57442;5u\x1b[O"}};
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        ShowReady();
        std::string out = ReadPackets(6);
        ConsoleClose();
        return out;
    });
    ASSERT_TRUE(r.finished) << r.report;
    EXPECT_EQ(r.report, "0000/01/0002 50E0/40/0002 0000/01/0000 1E61/40/0000 0000/01/0004 0000/01/0000 ");
    const size_t push = r.output.find("\x1b[>31u");
    const size_t pop = r.output.find("\x1b[<u");
    ASSERT_NE(push, std::string::npos);
    ASSERT_NE(pop, std::string::npos);
    EXPECT_LT(push, pop);
    EXPECT_LT(pop, r.output.find("\x1b[?1049l"));
    EXPECT_EQ(r.output.find("\x1b[>4;1m"), std::string::npos);
}

TEST(TerminalBackend, ResizeArrivesAsAKeyWithTheNewSize) {
    pty::Script script;
    script.steps = {{"READY", "", 43, 132}};
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        ShowReady();
        std::string out = ReadPackets(1);
        VioMode mode;
        VioGetMode(mode);
        VioWrtCharStrAtt("corner", 42, 126, 0x07);
        VioPresent();
        ConsoleClose();
        return out + std::to_string(mode.rows) + "x" + std::to_string(mode.cols);
    });
    ASSERT_TRUE(r.finished) << r.report;
    EXPECT_EQ(r.report, "FFFF/40/0000 43x132");
    // The bottom-right cell of the new size is written too (ncurses keeps the terminal from scrolling).
    EXPECT_NE(r.output.find("\x1b[43;127Hcorne"), std::string::npos);
}

TEST(TerminalBackend, TerminatingSignalGivesTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        pty::Script script;
        // Once the probe's answer has turned modifyOtherKeys on, which the reset must undo.
        script.steps = {{"\x1b[>4;1m", "", 0, 0, sig}};
        pty::Result r = pty::Run(script, [] {
            if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
            ShowReady();
            KbdKeyInfo key;
            KbdCharIn(key, kKbdWait);
            return std::string("not stopped");
        });
        ASSERT_TRUE(r.finished) << sig;
        EXPECT_TRUE(r.signalled) << sig;
        EXPECT_EQ(r.status, sig);
        const size_t ready = r.output.find("READY");
        ASSERT_NE(ready, std::string::npos);
        const size_t reset = r.output.find("\x1b[>4m", ready);
        const size_t leave = r.output.find("\x1b[?1049l", ready);
        EXPECT_NE(reset, std::string::npos) << sig;
        EXPECT_NE(leave, std::string::npos) << sig;
        EXPECT_LT(reset, leave);
    }
}

TEST(TerminalBackend, GivesTheUserTheirOwnCursorStyleBack) {
    // A terminal that tells its cursor style gets that style back; one that does not, its reset.
    for (int told : {4, -1}) {
        pty::Script script;
        script.cursorStyle = told;
        pty::Result r = pty::Run(script, [] {
            if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
            CursorInfo insert{3, 6, 0, 0};  // a block while typing
            VioSetCurType(insert);
            ShowReady();
            ConsoleClose();
            return std::string("closed");
        });
        ASSERT_TRUE(r.finished) << told;
        EXPECT_EQ(r.report, "closed");
        const size_t query = r.output.find("\x1bP$q q\x1b\\");
        const size_t enter = r.output.find("\x1b[?1049h");
        const size_t leave = r.output.rfind("\x1b[?1049l");
        ASSERT_NE(query, std::string::npos) << "the style is asked for";
        ASSERT_NE(leave, std::string::npos);
        EXPECT_LT(enter, query);
        const size_t style = r.output.rfind(" q", leave);
        ASSERT_NE(style, std::string::npos);
        const std::string given = r.output.substr(style - 3, 5);
        if (told >= 0) EXPECT_EQ(given, "\x1b[4 q");
        else EXPECT_NE(given, "\x1b[4 q") << "the terminal's reset (Se)";
    }
}

TEST(TerminalBackend, SignalInTheFirstMomentsGivesTheTerminalBack) {
    pty::Script script;
    pty::Result r = pty::Run(script, [] {
        HostFaultsFromText("SignalAtOpen:1:15");
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        return std::string("not stopped");
    });
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.signalled);
    EXPECT_EQ(r.status, SIGTERM);
    const size_t enter = r.output.find("\x1b[?1049h");
    ASSERT_NE(enter, std::string::npos);
    EXPECT_NE(r.output.find("\x1b[?1049l", enter), std::string::npos) << "the alternate screen is left";
    EXPECT_NE(r.output.find("\x1b[?25h", enter), std::string::npos) << "the cursor is shown";
}

// Ctrl-Z stops a child that runs on the terminal. Here no shell could continue the program (its
// group has no parent in the session), so the program does not stop with it: it lets the child go
// on, and the run ends as usual instead of waiting for a child that nobody continues.
TEST(TerminalBackend, AChildStoppedFromTheKeyboardGoesOnWhereNobodyCouldContinueTheProgram) {
    pty::Script script;
    script.timeoutMs = 5000;
    script.steps = {{"CHILD READY", "\x1a"}, {"^Z", "again\n"}, {"again\r\nagain", "\x04"}};
    pty::Result r = pty::Run(script, [] {
        if (std::string refused = OpenOrReason(); !refused.empty()) return refused;
        ShowReady();
        ConsoleToUser();
        // READY comes from the process that becomes cat: a Ctrl-Z typed while the shell is still
        // starting cat would stop the new process before its exec, with the shell held inside the
        // fork, where neither the shell nor the program can see the stop.
        const ChildFailure failure = RunCommandProcessor("sh -c 'echo CHILD READY; exec cat'; echo CHILD DONE");
        ConsoleAfterChild();
        ConsoleToProgram();
        ConsoleClose();
        return "ran " + std::to_string(static_cast<int>(failure)) + " status " + std::to_string(LastChildStatus());
    });
    ASSERT_TRUE(r.finished) << "the run never ended; the terminal showed:\n" << r.output;
    EXPECT_EQ(r.report, "ran 0 status 0");
    EXPECT_NE(r.output.find("CHILD DONE"), std::string::npos);
}
