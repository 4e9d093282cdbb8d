#include "platform/terminal/terminal_wait_key.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace host {

void WaitKeyBeforeScreen() {
    std::fflush(stdout);
    const int fd = STDIN_FILENO;
    struct termios saved;
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) return;
    struct termios raw = saved;
    // Ctrl-C is a key like any other here: a signal now would leave the terminal without echo.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) return;
    char byte = 0;
    ssize_t n;
    do {
        n = read(fd, &byte, 1);
    } while (n < 0 && errno == EINTR);
    // The rest of an escape sequence arrives at once; it belongs to the same key.
    struct pollfd p{fd, POLLIN, 0};
    char rest[64];
    while (n > 0 && poll(&p, 1, 30) > 0 && (p.revents & POLLIN)) {
        n = read(fd, rest, sizeof rest);
    }
    tcsetattr(fd, TCSANOW, &saved);
}

}  // namespace host
