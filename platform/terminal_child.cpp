// The terminal while a child program has it: the user's screen and modes, and the programs' leftovers
// cleared away before the user sees them.
#include <errno.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console_state.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_state.h"

namespace host::terminal {

namespace {

constexpr int kKeyTailMs = 30;  // the rest of an escape sequence follows its first byte this closely

bool XtermLike() { return terminalState.strings.leaveAltScreen.find("\x1b[?1049l") != std::string::npos; }

}  // namespace

void HandToUser() {
    RestoreModes();
    WriteTty(terminalState.strings.showCursor);
}

void UserModesAgain() {
    if (terminalState.haveSaved) tcsetattr(terminalState.inFd, TCSADRAIN, &terminalState.saved);
    std::string bytes;
    // A child that ended without cleaning up (killed, crashed) may leave its keyboard, mouse and
    // paste modes on and its alternate screen shown; the user's screen must read and type normally.
    if (terminalState.keyboard == KeyboardKind::Kitty) bytes += "\x1b[<99u";
    if (XtermLike()) {
        bytes += "\x1b[>4m\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l\x1b[?1004l";
        // The normal screen without restoring a saved cursor: what the child printed stays above it.
        bytes += "\x1b[?1047l";
    }
    bytes += terminalState.strings.resetAttributes;
    bytes += terminalState.strings.showCursor;
    WriteTty(bytes);
}

void TakeBack() { SetRawMode(); }

void WriteUserScreen(std::string_view text) { WriteTty(text); }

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
