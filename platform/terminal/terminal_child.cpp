// The terminal while a child program has it: the user's screen and modes, and the programs' leftovers
// cleared away before the user sees them.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/console_state.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_state.h"

namespace host::terminal {

namespace {

constexpr int kKeyTailMs = 30;  // the rest of an escape sequence follows its first byte this closely

bool XtermLike() { return terminalState.strings.leaveAltScreen.find("\x1b[?1049l") != std::string::npos; }

// A child with job control (an interactive shell) makes its own group the terminal's foreground; one
// that is killed never gives it back, and every read and mode change of the program would then fail.
// A background group may take the terminal back while it holds off SIGTTOU.
void ForegroundAgain() {
    const int fd = terminalState.inFd;
    const pid_t own = getpgrp();
    const pid_t now = tcgetpgrp(fd);
    if (now < 0 || now == own) return;
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &old);
    tcsetpgrp(fd, own);
    sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace

void HandToUser() {
    RestoreModes();
    WriteTty(terminalState.strings.showCursor);
}

void UserModesAgain() {
    ForegroundAgain();
    if (terminalState.haveSaved) tcsetattr(terminalState.inFd, TCSADRAIN, &terminalState.saved);
    std::string bytes;
    // A child that ended without cleaning up (killed, crashed) may leave its keyboard, mouse and
    // paste modes on and its alternate screen shown; the user's screen must read and type normally.
    if (terminalState.keyboard == KeyboardKind::Kitty) bytes += "\x1b[<99u";
    if (XtermLike()) {
        bytes += "\x1b[>4m\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l\x1b[?1004l";
        // A new line only where the child's last line is not ended: a full row of blanks written
        // from the cursor wraps to the next line exactly when the cursor is not at the start of one.
        // (On the child's alternate screen, if it left it on, this touches nothing the user keeps.)
        int rows = 0, cols = 0;
        if (!ReadWindowSize(rows, cols)) cols = consoleState.cols;
        bytes += "\x1b[m\x1b[4l\x1b[?7h" + std::string(static_cast<size_t>(cols > 0 ? cols : 80), ' ') + "\r\x1b[K";
        // The normal screen without restoring a saved cursor: what the child printed stays above it.
        bytes += "\x1b[?1047l";
        // Its scrolling region, insert, origin and keypad modes off, wrapping on; and the cursor on
        // the last row (empty, or the new line above), so that what follows never overwrites earlier
        // output wherever the child left the cursor (on its alternate screen, say).
        bytes += "\x1b[r\x1b[4l\x1b[?6l\x1b[?1l\x1b>\x1b[?7h\x1b[999;1H";
    } else {
        bytes += "\n";
    }
    bytes += terminalState.strings.resetAttributes;
    bytes += terminalState.strings.showCursor;
    WriteTty(bytes);
}

void TakeBack() { SetRawMode(); }

void WriteUserScreen(std::string_view text) { WriteTty(text); }

void WipeUserLine() { WriteTty(XtermLike() ? std::string_view("\r\x1b[K") : std::string_view("\n")); }

int UserKey() {
    const int fd = terminalState.inFd;
    struct termios saved {};
    if (tcgetattr(fd, &saved) != 0) return 31;
    struct termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    int rc = 0;
    char buffer[64];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) break;
        if (n < 0 && errno == EINTR) continue;
        rc = 109;  // the terminal is gone
        break;
    }
    // The rest of a multi-byte key belongs to this key, not to the program's next read.
    struct pollfd p {fd, POLLIN, 0};
    while (rc == 0 && poll(&p, 1, kKeyTailMs) > 0 && (p.revents & POLLIN)) {
        if (read(fd, buffer, sizeof buffer) <= 0) break;
    }
    tcsetattr(fd, TCSANOW, &saved);
    return rc;
}

}  // namespace host::terminal
