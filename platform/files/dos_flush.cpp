// Making new copies durable before an old one is given up: the data of one file, or everything
// written on one file system at once (data and names), which is far cheaper than a flush per file.
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/dos_internal.h"

namespace host {
namespace detail {

bool FlushesWanted() {
    // A benchmark aid only: shows what the flushes cost by leaving them out.
    static const bool wanted = [] {
        const char* off = std::getenv("VELTA_NO_FLUSH");
        return !(off && std::strcmp(off, "1") == 0);
    }();
    return wanted;
}

int FlushFileData(int fd) {
    if (!FlushesWanted()) return NO_ERROR;
    while (fdatasync(fd) != 0) {
        if (errno == EINTR) continue;
        // A file system that keeps nothing to flush (a pipe-like or special one) has nothing to lose.
        return errno == EINVAL ? NO_ERROR : RcFromErrno(errno);
    }
    return NO_ERROR;
}

bool CloseReportsErrors(int fd, uint64_t dev) {
    auto& memo = State().closeReports;
    if (dev != UINT64_MAX && memo.dev == dev) return memo.reports;
    struct statfs sf;
    const bool reports = fstatfs(fd, &sf) != 0 || !KernelDiskFileSystem(static_cast<unsigned long>(sf.f_type));
    if (dev != UINT64_MAX) memo = {dev, reports};
    return reports;
}

int FlushFileSystemOf(const std::string& hostDir) {
    if (!FlushesWanted()) return NO_ERROR;
    const int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return RcFromErrno(errno);
    int rc = NO_ERROR;
    while (syncfs(fd) != 0) {
        if (errno == EINTR) continue;
        rc = RcFromErrno(errno);
        break;
    }
    close(fd);
    return rc;
}

}  // namespace detail

using namespace detail;

int DosFlushVolume(std::string_view path) {
    if (int rc = FaultCheck(HostService::Write)) return rc;
    Resolved r;
    if (int rc = Resolve(path, r)) return rc;
    // The folder itself, or the one that holds the name: both are on the file system where the
    // new names were made.
    if (r.lastExists) {
        const int rc = FlushFileSystemOf(r.host);
        if (rc != ERROR_PATH_NOT_FOUND && rc != ERROR_ACCESS_DENIED) return rc;
    }
    return FlushFileSystemOf(r.parentHost.empty() ? std::string("/") : r.parentHost);
}

}  // namespace host
