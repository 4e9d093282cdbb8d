// Running the command processor and the variables children inherit.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/terminal/child.h"
#include "platform/terminal/console_state.h"
#include "platform/terminal/terminal_state.h"

extern char** environ;

namespace host {

namespace {

int lastChildStatus = 0;

// Makes group the terminal's foreground, also from the background (SIGTTOU held off meanwhile).
void ForegroundTo(int fd, pid_t group) {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &old);
    tcsetpgrp(fd, group);
    sigaction(SIGTTOU, &old, nullptr);
}

// Waits for the child to end. On a terminal the child is a group of its own in the foreground, so
// that Ctrl-Z stops it alone: the program then stops as well, as the one job its shell knows, and
// when continued gives the terminal to the child again and lets it go on. The program's screen is
// taken back only after the child has ended, as after any other.
int WaitForChild(pid_t pid, int tty) {
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, tty >= 0 ? WUNTRACED : 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (!WIFSTOPPED(status)) {
            if (tty >= 0) ForegroundTo(tty, getpgrp());
            return status;
        }
        const int sig = WSTOPSIG(status);
        if (sig != SIGTSTP && sig != SIGTTIN && sig != SIGTTOU) continue;  // stopped from outside: it waits
        if (sig == SIGTSTP) {
            ForegroundTo(tty, getpgrp());
            // The plain stop: a handler of the screen library would give the terminal back and
            // repaint the program's screen over the child's on continuing. Where nobody could
            // continue the program the stop is not taken.
            struct sigaction plain {}, old {};
            plain.sa_handler = SIG_DFL;
            sigemptyset(&plain.sa_mask);
            sigaction(SIGTSTP, &plain, &old);
            raise(SIGTSTP);
            sigaction(SIGTSTP, &old, nullptr);
        }
        ForegroundTo(tty, pid);
        kill(-pid, SIGCONT);
    }
}

ChildFailure FailureOf(int error) {
    switch (error) {
    case ENOENT: case EACCES: case ENOEXEC: case ENOTDIR: return ChildFailure::NoProcessor;
    case ENOMEM: case EAGAIN: return ChildFailure::NoMemory;
    default: return ChildFailure::SystemError;
    }
}

}  // namespace

ChildFailure RunCommandProcessor(const std::string& command) {
    // Interrupt and quit typed at the terminal reach the whole foreground group: they are meant for
    // the child, and must not end the program underneath it.
    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char arg0[] = "sh";
    char arg1[] = "-c";
    char* argv[] = {arg0, arg1, const_cast<char*>(command.c_str()), nullptr};
    // Without a terminal (the headless console of tests) a child has nothing to read and no
    // terminal to take: it must not wait for keys that nobody will type.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const bool noTerminal = !(consoleState.open && consoleState.backend == Backend::Terminal);
    const int tty = noTerminal ? -1 : terminal::terminalState.inFd;
    bool ownGroup = false;
    if (noTerminal) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    } else if (tcgetpgrp(tty) == getpgrp()) {
        // Its own group, the terminal's foreground before it runs (see WaitForChild).
        ownGroup = true;
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_addtcsetpgrp_np(&actions, tty);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    }
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    ChildFailure failure = ChildFailure::None;
    if (error != 0) {
        failure = FailureOf(error);
        lastChildStatus = -1;
    } else {
        const int status = WaitForChild(pid, ownGroup ? tty : -1);
        lastChildStatus = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return failure;
}

int LastChildStatus() { return lastChildStatus; }

bool GetEnvironment(const char* name, std::string& value) {
    const char* text = std::getenv(name);
    if (text == nullptr) return false;
    value = text;
    return true;
}

int SetEnvironment(const char* name, const std::string& value) {
    return setenv(name, value.c_str(), 1) == 0 ? 0 : errno;
}

bool HostFolderExists(const std::string& hostPath) {
    struct stat st {};
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace host
