// Running the command processor and the variables children inherit.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/child.h"
#include "platform/console_state.h"

extern char** environ;

namespace host {

namespace {

int lastChildStatus = 0;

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
    if (noTerminal) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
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
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        lastChildStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
