// Taking the terminal over and giving it back, on every way out.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>

#include "platform/terminal/console_state.h"
#include "platform/terminal/exit_actions.h"
#include "platform/fault_env.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_state.h"

namespace host::terminal {

TerminalState terminalState;

namespace {

bool CodesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// ncursesw writes characters in the locale's character set, which is what the terminal expects:
// UTF-8 where the user's locale says so; otherwise boxes go out in the terminal's line-drawing set.
void SetUpCharacterSet() {
    const char* set = std::setlocale(LC_CTYPE, "");
    terminalState.utf8 = set && CodesetIsUtf8();
    terminalState.ctypeLocale = set ? set : "C";
}

// The alternate screen is emptied before it is left: some terminals carry its lines over into the
// user's screen when the size changed meanwhile.
std::string LeaveScreenBytes() {
    const TerminalStrings& s = terminalState.strings;
    // The user's own cursor style where the terminal told it, else the terminal's reset.
    const std::string style =
        terminalState.userCursorStyle >= 0 ? CursorStyleString(terminalState.userCursorStyle) : s.cursorStyleReset;
    return style + s.resetAttributes + s.clearScreen;
}

std::string RestoreBytes() {
    const TerminalStrings& s = terminalState.strings;
    return KeyProtocolResetBytes() + LeaveScreenBytes() + s.showCursor + s.leaveAltScreen;
}

void CloseAtExit() { ConsoleClose(); }

int Refuse(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
    return 1;
}

// Gives the user's screen and modes back: protocols first (they belong to the alternate screen).
void Suspend() {
    if (terminalState.suspended || terminalState.curses == nullptr) return;
    SettleProbe();
    DisableKeyProtocols();
    WriteTty(LeaveScreenBytes());
    terminalState.appliedCursorStyle = -1;
    const uint64_t before = ProcessBytesWritten();
    endwin();
    consoleState.bytesWritten += ProcessBytesWritten() - before;
    if (terminalState.haveSaved) tcsetattr(terminalState.inFd, TCSADRAIN, &terminalState.saved);
    terminalState.suspended = true;
}

void Resume() {
    if (!terminalState.suspended || terminalState.curses == nullptr) return;
    terminalState.suspended = false;
    terminalState.pending.clear();
    reset_prog_mode();
    CheckWindowSize();
    ForceRepaint();
    Present();
    EnableKeyProtocols();
}

}  // namespace

bool WriteTty(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(terminalState.outFd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        consoleState.bytesWritten += static_cast<uint64_t>(n);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

uint64_t ProcessBytesWritten() {
    const int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0) return 0;
    buffer[n] = '\0';
    const char* p = std::strstr(buffer, "wchar:");
    return p ? std::strtoull(p + 6, nullptr, 10) : 0;
}

bool ReadWindowSize(int& rows, int& cols) {
    struct winsize ws {};
    if (ioctl(terminalState.outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    rows = ws.ws_row;
    cols = ws.ws_col;
    return true;
}

int Open(std::string* reason) {
    terminalState = TerminalState{};
    if (!isatty(terminalState.inFd) || !isatty(terminalState.outFd))
        return Refuse(reason, "VELTA needs a terminal: standard input and output must both be a terminal.");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return Refuse(reason, "VELTA needs the TERM environment variable to name the terminal type.");
    if (!TerminalTypeKnown(term))
        return Refuse(reason, std::string("The terminal type \"") + term + "\" is not known to this system.");
    if (!TerminalCanPlaceCursor(term))
        return Refuse(reason, std::string("The terminal type \"") + term +
                                  "\" cannot place the cursor; VELTA needs a full-screen terminal.");
    terminalState.rxvtFunctionKeys = std::string_view(term).starts_with("rxvt");
    SetUpCharacterSet();
    if (tcgetattr(terminalState.inFd, &terminalState.saved) != 0)
        return Refuse(reason, "VELTA cannot read the terminal's modes.");
    terminalState.haveSaved = true;
    const cc_t erase = terminalState.saved.c_cc[VERASE];
    terminalState.eraseChar = (erase == 0 || erase == _POSIX_VDISABLE) ? 0x7F : erase;

    // Before ncurses starts, so that it leaves these signals to us. From ncurses' first byte on, a
    // terminating signal is held until the bytes that undo what was sent are in place.
    signals::Install(terminalState.inFd, terminalState.outFd, "", &terminalState.saved);
    std::optional<signals::Hold> hold(std::in_place);
    use_tioctl(TRUE);
    terminalState.curses = newterm(term, stdout, stdin);
    if (terminalState.curses == nullptr) {
        signals::Uninstall();
        return Refuse(reason, std::string("VELTA cannot use the terminal type \"") + term + "\".");
    }
    set_term(terminalState.curses);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    typeahead(-1);  // ncurses must not read the terminal: the key reader owns it
    scrollok(stdscr, FALSE);
    SetUpColours();
    LoadTerminalStrings();
    ResizeGrid(LINES, COLS);
    consoleState.open = true;
    consoleState.cursor = CursorInfo{};
    signals::SetRestoreBytes(RestoreBytes());
    // The first update enters the alternate screen; the keyboard protocols belong to it.
    ForceRepaint();
    Present();
    if (int sig = SignalAtOpen()) raise(sig);  // test switch: the earliest moment a signal can come
    hold.reset();
    ProbeKeyboard();  // may learn the user's cursor style; the protocols follow its answer
    // Every way out gives the terminal back: the exit actions (before a fatal message is printed)
    // and, for a plain return from main, the C++ exit handlers.
    static bool registered = false;
    if (!registered) {
        std::atexit(CloseAtExit);
        RegisterExitAction(CloseAtExit);
        registered = true;
    }
    return 0;
}

void EndProbe() {
    terminalState.probing = false;
    if (terminalState.keyboard == KeyboardKind::LinuxConsole) return;
    terminalState.keyboard = terminalState.sawKittyReply ? KeyboardKind::Kitty : KeyboardKind::Legacy;
    signals::Hold hold;
    EnableKeyProtocols();
    signals::SetRestoreBytes(RestoreBytes());
}

void Close() {
    Suspend();
    if (terminalState.curses != nullptr) {
        delscreen(terminalState.curses);
        terminalState.curses = nullptr;
    }
    signals::Uninstall();
    if (terminalState.haveSaved) tcsetattr(terminalState.inFd, TCSADRAIN, &terminalState.saved);
    terminalState.suspended = false;
}

int SaveModes() { return 0; }  // taken when the terminal was opened, before any change

int SetRawMode() {
    Resume();
    return 0;
}

int RestoreModes() {
    Suspend();
    return 0;
}

}  // namespace host::terminal
