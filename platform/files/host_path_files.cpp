// Host-path files: reading a profile, opening and patching an executable, the user's config folder.
#include "platform/files/host_path_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

// The one way in for reading and patching. On success the caller owns fdOut; on every failure it
// is -1 and nothing stays open.
int OpenRegular(std::string_view hostPath, int flags, int& fdOut) {
    fdOut = -1;
    if (hostPath.empty()) return ERROR_FILE_NOT_FOUND;
    if (hostPath.size() > kHostPathMax) return ERROR_FILENAME_EXCED_RANGE;
    const std::string path(hostPath);
    // open would stop at an embedded zero byte and reach a different, shorter name.
    if (path.find('\0') != std::string::npos) return ERROR_FILE_NOT_FOUND;
    // Non-blocking so that a FIFO put in a profile's place cannot hang the open; refused below.
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A directory opened for writing gives EISDIR, a socket ENXIO; both get the code that
        // other non-regular files get below.
        if (errno == EISDIR || errno == ENXIO) return ERROR_ACCESS_DENIED;
        if (errno == ETXTBSY) return ERROR_SHARING_VIOLATION;
        return RcFromErrno(errno, ErrnoUse::File);
    }
    struct stat sb;
    // Asks the open descriptor rather than the name, so the file checked is the file used even if
    // the name is replaced meanwhile.
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    if ((flags & O_ACCMODE) != O_RDONLY && !(sb.st_mode & S_IWUSR)) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    // Non-blocking mode was wanted for the open alone.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fdOut = fd;
    return NO_ERROR;
}

// Reads exactly n bytes or fails. Short reads are continued and interrupted ones repeated; the
// file position does not move.
int PreadAll(int fd, void* data, size_t n, uint64_t offset) {
    auto* p = static_cast<char*>(data);
    size_t done = 0;
    while (done < n) {
        const ssize_t r = pread(fd, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return RcFromErrno(errno);
        if (r == 0) return ERROR_GEN_FAILURE;  // the file ended early
        done += static_cast<size_t>(r);
    }
    return NO_ERROR;
}

int PwriteAll(int fd, const void* data, size_t n, uint64_t offset) {
    const auto* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < n) {
        const ssize_t w = pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return RcFromErrno(errno);
        // A write that makes no progress is an error, or the loop would never end.
        if (w == 0) return ERROR_DISK_FULL;
        done += static_cast<size_t>(w);
    }
    return NO_ERROR;
}

}  // namespace

// A longer file is cut at maxBytes and still answers 0. If a read fails, contents keeps what came
// before it.
int ReadHostRegularFile(std::string_view hostPath, std::string& contents, size_t maxBytes) {
    contents.clear();
    int fd = -1;
    if (int rc = OpenRegular(hostPath, O_RDONLY, fd)) return rc;
    HostFile f;
    f.Adopt(fd, UINT64_MAX);
    std::vector<char> buf(65536);
    while (contents.size() < maxBytes) {
        size_t got = 0;
        // The last read is shortened to the limit: with maxBytes 100000 the reads ask for 65536,
        // then 34464.
        const size_t want = std::min(buf.size(), maxBytes - contents.size());
        if (int rc = f.Read(buf.data(), want, got)) return rc;
        if (got == 0) break;
        contents.append(buf.data(), got);
    }
    return NO_ERROR;
}

// Whatever file held before is closed first, even when the mode is then refused.
int OpenHostPath(std::string_view hostPath, OpenMode mode, HostFile& file) {
    file.Close();
    if (mode != OpenMode::Read && mode != OpenMode::ReadWrite) return ERROR_INVALID_PARAMETER;
    int fd = -1;
    if (int rc = OpenRegular(hostPath, mode == OpenMode::Read ? O_RDONLY : O_RDWR, fd)) return rc;
    file.Adopt(fd, UINT64_MAX);
    return NO_ERROR;
}

int PatchHostFile(HostFile& file, uint64_t offset, const void* data, size_t n, bool* damaged) {
    if (damaged) *damaged = false;
    if (!file.IsOpen()) return ERROR_INVALID_HANDLE;
    const int fd = file.Fd();
    struct stat sb;
    if (fstat(fd, &sb) != 0) return RcFromErrno(errno);
    // The offset is checked first so that the subtraction cannot wrap. In a file of 100 bytes,
    // offset 90 allows n up to 10.
    if (offset > static_cast<uint64_t>(sb.st_size) || n > static_cast<uint64_t>(sb.st_size) - offset)
        return ERROR_INVALID_PARAMETER;

    std::vector<char> old(n), check(n);
    // The old bytes must be in hand before the first write; failing here leaves the file
    // unchanged.
    if (int rc = PreadAll(fd, old.data(), n, offset)) return rc;
    int rc = PwriteAll(fd, data, n, offset);
    // EINVAL means this kind of file cannot be synced, which is not a failed write; the read back
    // below still decides.
    if (rc == 0 && fsync(fd) != 0 && errno != EINVAL) rc = RcFromErrno(errno);
    if (rc == 0) rc = PreadAll(fd, check.data(), n, offset);
    if (rc == 0 && std::memcmp(check.data(), data, n) != 0) rc = ERROR_GEN_FAILURE;
    if (rc == 0) return NO_ERROR;

    // Put the old bytes back so that the program stays whole.
    bool restored = PwriteAll(fd, old.data(), n, offset) == 0;
    if (restored) fsync(fd);
    // Restoring counts only when the old bytes read back equal.
    if (restored) restored = PreadAll(fd, check.data(), n, offset) == 0 && check == old;
    if (!restored && damaged) *damaged = true;
    // This is the code of the first failure, even when the old bytes were restored.
    return rc;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    return home ? std::string(home) : std::string();
}

std::string UserConfigDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is invalid and must be ignored, as other programs do.
    if (xdg && xdg[0] == '/') return xdg;
    // A relative or missing HOME gives an empty answer. "/home/u" gives "/home/u/.config" and "/"
    // gives "/.config"; the folder is not created.
    std::string home = HomeDirectory();
    if (home.empty() || home[0] != '/') return {};
    if (home.back() != '/') home += '/';
    return home + ".config";
}

}  // namespace host
