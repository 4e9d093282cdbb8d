// Test support: a pseudo-terminal driven by a script.
#include "platform/terminal/terminal_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace host::pty {

namespace {

// Continues from done after a short write; an error or a zero return ends it with the rest unsent,
// and the caller is not told.
void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The answers of a terminal to the probes the program sends, in the order they were sent.
void AnswerProbes(int master, const std::string& output, size_t& answeredUpTo, bool kitty, int cursorStyle) {
    // The position in this list is the value of which below: 0 the kitty keyboard query, 1 the
    // device attributes, 2 the cursor style.
    constexpr std::string_view kQueries[] = {"\x1b[?u", "\x1b[c", "\x1bP$q q\x1b\\"};
    for (;;) {
        size_t first = std::string::npos;
        int which = -1;
        for (int q = 0; q < 3; ++q) {
            const size_t at = output.find(kQueries[q], answeredUpTo);
            // npos is the largest size_t, so a query that is absent can't win and the earliest one
            // present does. With the kitty query at 10 and the attributes query at 14, the first
            // pass takes 10 and moves answeredUpTo to 14, the second takes 14 and moves it to 17.
            if (at < first) {
                first = at;
                which = q;
            }
        }
        if (which < 0) return;
        if (which == 0 && kitty) WriteAll(master, "\x1b[?0u");
        if (which == 1) WriteAll(master, "\x1b[?62;22c");
        if (which == 2 && cursorStyle >= 0) WriteAll(master, "\x1bP1$r" + std::to_string(cursorStyle) + " q\x1b\\");
        // Moves on even when the script gives no answer, or the same query would be found forever.
        // A query cut in two by a read is found on a later call, as the search runs over the
        // accumulated output.
        answeredUpTo = first + kQueries[which].size();
    }
}

}  // namespace

// The child sends body's answer through a pipe of its own, so it never mixes with the screen
// bytes. finished stays false when the setup fails or the time runs out.
Result Run(const Script& script, const std::function<std::string()>& body) {
    Result result;
    int reportPipe[2];
    if (pipe(reportPipe) != 0) return result;
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(script.rows);
    ws.ws_col = static_cast<unsigned short>(script.cols);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return result;
    if (pid == 0) {
        close(reportPipe[0]);
        setenv("TERM", script.term.c_str(), 1);
        for (const auto& [name, value] : script.environment) setenv(name.c_str(), value.c_str(), 1);
        struct termios modes;
        if (tcgetattr(0, &modes) == 0) {
            // Set before body runs, so that code reading the terminal's modes at its start finds
            // this erase character.
            modes.c_cc[VERASE] = script.erase;
            tcsetattr(0, TCSANOW, &modes);
        }
        if (script.stdinNotTerminal) {
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
        }
        const std::string report = body();
        WriteAll(reportPipe[1], report);
        close(reportPipe[1]);
        // Skips the atexit handlers, so whatever body leaves open is not closed by them.
        _exit(0);
    }
    // While the parent held this end too, the pipe would never report end of file.
    close(reportPipe[1]);
    // The final collecting loop relies on this: it stops when a read finds nothing waiting.
    fcntl(master, F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(script.timeoutMs);
    size_t step = 0, searchFrom = 0, answered = 0;
    bool reportOpen = true, masterOpen = true;
    while (reportOpen || masterOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // poll skips a negative descriptor and clears its revents, which retires a closed side.
        pollfd fds[2] = {{masterOpen ? master : -1, POLLIN, 0}, {reportOpen ? reportPipe[0] : -1, POLLIN, 0}};
        // Waits at most 100 ms, so the child's end is checked for even when nothing arrives; with
        // 40 ms left it waits 40.
        if (poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 100))) < 0) break;
        char buffer[8192];
        if (masterOpen && fds[0].revents) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) result.output.append(buffer, static_cast<size_t>(n));
            else if (n < 0 && errno != EAGAIN) masterOpen = false;  // EIO: the program's side closed
            else if (n == 0) masterOpen = false;
        }
        if (reportOpen && fds[1].revents) {
            const ssize_t n = read(reportPipe[0], buffer, sizeof buffer);
            if (n > 0) result.report.append(buffer, static_cast<size_t>(n));
            else reportOpen = false;
        }
        if (!script.silent) AnswerProbes(master, result.output, answered, script.kitty, script.cursorStyle);
        while (step < script.steps.size()) {
            const Step& s = script.steps[step];
            const size_t at = result.output.find(s.waitFor, searchFrom);
            if (at == std::string::npos) break;
            // A match is used up: for two steps waiting for "ready>" in "ready> ready>", the first
            // matches at 0 and the second at 7.
            searchFrom = at + s.waitFor.size();
            if (s.resizeRows > 0) {
                struct winsize size {};
                size.ws_row = static_cast<unsigned short>(s.resizeRows);
                size.ws_col = static_cast<unsigned short>(s.resizeCols);
                // Setting the size on the master also makes the kernel send SIGWINCH to the
                // terminal's foreground process group.
                ioctl(master, TIOCSWINSZ, &size);
            }
            if (!s.send.empty()) WriteAll(master, s.send);
            if (s.signal) kill(pid, s.signal);
            ++step;
        }
        if (!reportOpen) {
            int status;
            // Once both are closed the program is on its way out: wait for it.
            if (waitpid(pid, &status, masterOpen ? WNOHANG : 0) == pid) {
                // Collect what is still on its way, then stop.
                for (;;) {
                    const ssize_t n = read(master, buffer, sizeof buffer);
                    if (n <= 0) break;
                    result.output.append(buffer, static_cast<size_t>(n));
                }
                result.finished = true;
                result.signalled = WIFSIGNALED(status);
                // An exit with 3 gives 3; a death by SIGTERM gives 15 with signalled set.
                result.status = result.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
                close(master);
                close(reportPipe[0]);
                return result;
            }
        }
    }
    // Reached on the time limit or a failed poll. SIGKILL cannot be caught, so the blocking wait
    // below ends; the output gathered so far is still returned.
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    close(master);
    if (reportOpen) close(reportPipe[0]);
    return result;
}

}  // namespace host::pty
