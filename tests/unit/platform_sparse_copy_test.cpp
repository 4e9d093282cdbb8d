// Copies of sparse files keep their holes: a copy takes the room its source takes, has the same
// length and reads the same, and the room checks count what a file takes rather than its length.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/mount_guard.h"
#include "tests/unit/platform_fixture.h"

using namespace host;

namespace {

constexpr off_t kMiB = 1 << 20;
constexpr off_t kLength = 64 * kMiB;  // far beyond the 8 MiB volume the copies are made on

struct Extent {
    off_t at;
    off_t size;
};

// A file of kLength bytes holding data only in the given extents, each filled with its own bytes.
void MakeSparse(const std::filesystem::path& p, const std::vector<Extent>& data) {
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, kLength), 0);
    for (const Extent& x : data) {
        std::string bytes(static_cast<size_t>(x.size), '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + (x.at / kMiB + i / 4096) % 26);
        ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), x.at), static_cast<ssize_t>(bytes.size()));
    }
    close(fd);
}

off_t Allocated(const std::filesystem::path& p) {
    struct stat sb {};
    stat(p.c_str(), &sb);
    return static_cast<off_t>(sb.st_blocks) * 512;
}

off_t Length(const std::filesystem::path& p) {
    struct stat sb {};
    stat(p.c_str(), &sb);
    return sb.st_size;
}

// A checksum of the whole file, holes read as zeros.
uint64_t Checksum(const std::filesystem::path& p) {
    int fd = open(p.c_str(), O_RDONLY);
    if (fd < 0) return 0;
    std::vector<unsigned char> buf(kMiB);
    uint64_t sum = 1469598103934665603ull;
    for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;)
        for (ssize_t i = 0; i < n; ++i) sum = (sum ^ buf[static_cast<size_t>(i)]) * 1099511628211ull;
    close(fd);
    return sum;
}

}  // namespace

using SparseCopy = TempDrives;

// Holes at the start, the middle and the end, with data at both ends or only inside: a new target
// and a replaced one.
TEST_F(SparseCopy, CopyKeepsHolesLengthAndContent) {
    MountGuard tmpfs = MountGuard::Tmpfs(P("vol"), "8m");
    if (!tmpfs.ok()) GTEST_SKIP() << "no tmpfs can be mounted here";
    Map("C=vol/c;D=vol/d");
    struct Case {
        const char* what;
        std::vector<Extent> data;
    };
    const std::vector<Case> cases = {
        {"data at both ends", {{0, kMiB}, {kLength - kMiB, kMiB}}},
        {"data inside, trailing hole", {{8 * kMiB, kMiB / 2}, {20 * kMiB, 4096}}},
        {"data at the end only", {{kLength - 8192, 8192}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto src = P("vol/c/src.bin");
        MakeSparse(src, c.data);
        ASSERT_LT(Allocated(src), 2 * kMiB + 65536) << "the volume does not keep holes";
        const uint64_t sum = Checksum(src);
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(replace ? "replacing" : "new");
            const auto dst = P("vol/d/dst.bin");
            std::filesystem::remove(dst);
            if (replace) Write("vol/d/dst.bin", std::string(kMiB, 'o'));
            ASSERT_EQ(DosCopy("C:\\src.bin", "D:\\dst.bin", replace ? DCPY_EXISTING : 0), 0);
            EXPECT_EQ(Length(dst), kLength);
            EXPECT_EQ(Checksum(dst), sum);
            EXPECT_LE(Allocated(dst), Allocated(src) + kMiB);
        }
        std::filesystem::remove(P("vol/d/dst.bin"));
    }
    // Nothing left behind beside the copies.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(P("vol/d")), {}), 0);
}
