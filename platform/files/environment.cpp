#include "platform/files/environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace host {

int DosScanEnv(const char* name, const char*& value) {
    value = name ? std::getenv(name) : nullptr;
    return value ? 0 : ERROR_ENVVAR_NOT_FOUND;
}

bool HostFileReadable(const std::string& hostPath) {
    // Non-blocking, so that a FIFO with no writer answers at once instead of hanging start-up.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace host
