// The device names: CON is the terminal, PRN, LPT1 and LPT2 the printer command.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/dos_internal.h"

// Recognises device names and opens them as a HostFile: the terminal through its /dev/tty node,
// any other name as the write end of a pipe into a shell command. OpenDevice does not reject an
// unknown name, so callers need IsDeviceName or IsDevicePath first.
extern char** environ;

namespace host::detail {

bool IsDeviceName(std::string_view name) {
    for (const char* dev : {"CON", "PRN", "LPT1", "LPT2"})
        if (NamesEqualNoCase(name, dev)) return true;
    return false;
}

bool IsDevicePath(std::string_view path) {
    // The colon is required and cut off before the lookup: "PRN:" passes, while "PRN" and a lone
    // ":" do not.
    return path.size() > 1 && path.back() == ':' && IsDeviceName(path.substr(0, path.size() - 1));
}

int OpenDevice(std::string_view name, bool writes, HostFile& file) {
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    if (NamesEqualNoCase(name, "CON")) {
        int fd = open("/dev/tty", (writes ? O_RDWR : O_RDONLY) | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return ERROR_NOT_READY;
        file.Adopt(fd, UINT64_MAX);
        return NO_ERROR;
    }
    if (!writes) return ERROR_ACCESS_DENIED;
    const char* command = std::getenv("VELTA_PRINTER");
    if (!command || !*command) command = "lpr";
    int fds[2];
    // Both ends close on exec, but the copy that dup2 makes as standard input does not. The
    // command therefore holds no write end itself and sees end of input once this process closes
    // its own.
    if (pipe2(fds, O_CLOEXEC) != 0) return RcFromErrno(errno);
    // The command's own output would land on the program's screen.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"/bin/sh", "-c", command, nullptr};
    pid_t pid = -1;
    int err = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (err != 0) {
        close(fds[1]);
        return ERROR_NOT_READY;
    }
    file.Adopt(fds[1], UINT64_MAX, pid);
    return NO_ERROR;
}

}  // namespace host::detail
