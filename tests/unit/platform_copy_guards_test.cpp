// The second lines of defence of copy, move and overwrite: each case makes the very thing a guard is
// there for happen (a source changed while it is read, a name appearing just before a file is put in
// place, a link swapped in, a read-only target, a full disk) and checks that no file pays for it.
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/files/dos_internal.h"
#include "platform/files/dos_tree.h"
#include "tests/exfat_volume.h"
#include "tests/mount_guard.h"
#include "tests/unit/platform_fixture.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

// What the progress callback does to the source once, when the copy has read it.
enum class Change { None, Grow, SameSize };
struct Meddling {
    std::string path;
    Change change = Change::None;
    int growCalls = 0;  // Grow: how many calls still add a block
    uint64_t mostCopied = 0, total = 0;
};
Meddling meddling;

bool Meddle(uint64_t copied, uint64_t total) {
    meddling.mostCopied = std::max(meddling.mostCopied, copied);
    meddling.total = total;
    if (meddling.change == Change::SameSize) {
        std::fstream f(meddling.path, std::ios::in | std::ios::out | std::ios::binary);
        f.write("CHANGED", 7);
        meddling.change = Change::None;
    } else if (meddling.change == Change::Grow && meddling.growCalls > 0) {
        --meddling.growCalls;
        std::ofstream(meddling.path, std::ios::binary | std::ios::app) << std::string(1 << 20, 'g');
    }
    return true;
}

// Sets a file's modification time well into the past, so that a rewrite in the same clock tick
// still shows.
void AgeFile(const fs::path& p) {
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(24 * 400));
}

// A name made where a copy or move is about to put its file.
std::string intruderAt;
void MakeIntruder(std::string_view hostTarget, bool placed) {
    if (placed) return;
    intruderAt = std::string(hostTarget);
    std::ofstream(intruderAt, std::ios::binary) << "intruder";
}

// Runs body in a child process and answers its exit code (-1 when it did not exit normally).
template <class Body>
int InChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class CopyGuards : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        meddling = Meddling{};
        intruderAt.clear();
    }
    void TearDown() override {
        HostSetPlaceHook(nullptr);
        TempDrives::TearDown();
    }
    // Copies with the progress callback that changes the source.
    // inPlace: the user agreed to a rewrite in place where only that fits.
    int CopyMeddled(const std::string& from, const std::string& to, uint32_t options, bool inPlace = false) {
        CopyDetails details;
        details.progress = Meddle;
        details.inPlace = inPlace;
        return DosCopy(from, to, options, &details);
    }
};

}  // namespace

// A source that changes while it is read, by growing or by a rewrite of the same size, is refused
// as in use (32) on every way a copy can take; the target is then absent or as it was.
TEST_F(CopyGuards, ASourceChangedWhileReadIsRefused) {
    Map("C=c;E=e,size=12288");
    const std::string data(5000, 's'), old(10000, 'o');
    struct Case {
        const char* name;
        const char* target;    // DOS target
        const char* hostTarget;
        uint32_t options;
        const char* oldData;  // nullptr: no old target
    };
    const Case cases[] = {
        {"new target", "C:\\NEW.TXT", "c/NEW.TXT", 0, nullptr},
        {"replaced beside", "C:\\OLD.TXT", "c/OLD.TXT", DCPY_EXISTING, "old"},
        {"appended", "C:\\LOG.TXT", "c/LOG.TXT", DCPY_APPEND, "log"},
        // The emulated drive has no room for a second copy: the old target is rewritten in place
        // (where the user agreed to it).
        {"rewritten in place", "E:\\OLD.TXT", "e/OLD.TXT", DCPY_EXISTING, nullptr},
    };
    for (const Case& c : cases) {
        for (Change change : {Change::None, Change::Grow, Change::SameSize}) {
            SCOPED_TRACE(std::string(c.name) + " change " + std::to_string(static_cast<int>(change)));
            Write("c/src.txt", data);
            AgeFile(P("c/src.txt"));
            fs::remove(P("c/NEW.TXT"));
            Write("c/OLD.TXT", "old");
            Write("c/LOG.TXT", "log");
            Write("e/OLD.TXT", old);
            meddling = Meddling{P("c/src.txt").string(), change, 1};
            const int rc = CopyMeddled("C:\\src.txt", c.target, c.options, c.target[0] == 'E');
            if (change == Change::None) {
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(Read(c.hostTarget), c.options & DCPY_APPEND ? "log" + data : data);
                continue;
            }
            EXPECT_EQ(rc, ERROR_SHARING_VIOLATION);
            if (c.oldData) {
                EXPECT_EQ(Read(c.hostTarget), c.oldData);
            } else if (!(c.options & DCPY_EXISTING)) {
                EXPECT_FALSE(fs::exists(P(c.hostTarget)));
            }
        }
    }
}

// Where the kernel cannot copy between the two file systems the data are read and written; that
// way too stops at the size the source had, however long it keeps growing.
TEST_F(CopyGuards, TheReadWriteCopyStopsAtTheSizeTheSourceHad) {
    Map("C=c;D=d");
    MountGuard tmpfs = MountGuard::Tmpfs(P("d"), "64m");
    if (!tmpfs.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
    Write("c/src.bin", std::string(3 << 20, 's'));
    meddling = Meddling{P("c/src.bin").string(), Change::Grow, 20};
    const int rc = CopyMeddled("C:\\src.bin", "D:\\copy.bin", 0);
    EXPECT_EQ(rc, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(meddling.total, uint64_t{3} << 20);
    EXPECT_LE(meddling.mostCopied, meddling.total);
}

// A name that appears just before a copy or a move puts its file in place is never replaced.
TEST_F(CopyGuards, ANameMadeJustBeforeTheFileIsPlacedStays) {
    Map("C=c");
    Write("c/src.txt", "source");
    HostSetPlaceHook(MakeIntruder);
    EXPECT_EQ(DosMove("C:\\src.txt", "C:\\moved.txt"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("c/moved.txt"), "intruder");
    EXPECT_EQ(Read("c/src.txt"), "source");
    EXPECT_EQ(DosCopy("C:\\src.txt", "C:\\copy.txt", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("c/copy.txt"), "intruder");
    HostSetPlaceHook(nullptr);
    for (const auto& e : fs::directory_iterator(P("c")))
        EXPECT_NE(e.path().filename().string().rfind(".velta-copy-", 0), 0u) << e.path();
}

// The same on a file system without unnamed files (exFAT): the copy is written under a hidden
// temporary name, and the rename that gives it the target's name refuses a name made meanwhile; so
// does a move within the volume. No temporary stays behind.
TEST_F(CopyGuards, ANameMadeJustBeforeANamedTemporaryIsPlacedStays) {
    ExfatVolume exfat(P("exfat.img"), P("x"));
    if (!exfat.ok()) GTEST_SKIP() << exfat.why();
    Map("C=c;X=x");
    Write("c/src.txt", "source");
    struct Case {
        const char* from;
        const char* to;
        bool move;
    };
    const Case cases[] = {
        {"C:\\src.txt", "X:\\copy.txt", false},
        {"X:\\src.txt", "X:\\sub\\copy.txt", false},
        {"X:\\src.txt", "X:\\moved.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        exfat.Clear();
        Write("x/src.txt", "source");
        fs::create_directories(P("x/sub"));
        intruderAt.clear();
        HostSetPlaceHook(MakeIntruder);
        const int rc = c.move ? DosMove(c.from, c.to) : DosCopy(c.from, c.to, 0);
        HostSetPlaceHook(nullptr);
        EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
        ASSERT_FALSE(intruderAt.empty()) << "the copy never came to put its file in place";
        EXPECT_EQ(Read(fs::path(intruderAt).lexically_relative(root).string()), "intruder");
        EXPECT_EQ(Read("x/src.txt"), "source");
        for (const char* dir : {"x", "x/sub"})
            for (const auto& e : fs::directory_iterator(P(dir)))
                EXPECT_NE(e.path().filename().string().rfind(".velta-copy-", 0), 0u) << e.path();
    }
}

// The read-only attribute protects a target from a copy, also for root, whom the host would let
// write it.
TEST_F(CopyGuards, AReadOnlyTargetIsNotReplaced) {
    Map("C=c");
    Write("c/src.txt", "new");
    Write("c/ro.txt", "old");
    fs::permissions(P("c/ro.txt"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(DosCopy("C:\\src.txt", "C:\\ro.txt", DCPY_EXISTING), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCopy("C:\\src.txt", "C:\\ro.txt", DCPY_APPEND), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("c/ro.txt"), "old");
}

// With no room for a second copy the old target is rewritten in place once the user agreed: a
// shorter file leaves none of the old tail behind.
TEST_F(CopyGuards, ARewriteInPlaceCutsTheOldTail) {
    Map("C=c;E=e,size=12288");
    Write("c/src.txt", std::string(5000, 'n'));
    Write("e/OLD.TXT", std::string(10000, 'o'));
    CopyDetails details;
    details.inPlace = true;
    ASSERT_EQ(DosCopy("C:\\src.txt", "E:\\OLD.TXT", DCPY_EXISTING, &details), 0);
    EXPECT_EQ(Read("e/OLD.TXT"), std::string(5000, 'n'));
}

// An append that fails half way gives the target its old length back. The file size limit of a
// child process makes the disk "full" without a mount, whoever runs the tests.
TEST_F(CopyGuards, AFailedAppendGivesTheOldLengthBack) {
    Map("C=c");
    const std::string old(40000, 'l');
    Write("c/log.txt", old);
    Write("c/more.txt", std::string(200000, 'm'));
    const int rc = InChild([] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {100000, 100000};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 99;
        return DosCopy("C:\\more.txt", "C:\\log.txt", DCPY_APPEND);
    });
    EXPECT_EQ(rc, ERROR_DISK_FULL);
    EXPECT_EQ(Read("c/log.txt"), old);
}

// Overwriting for a secure erase opens the entry looked at, never a link put in its place since.
TEST_F(CopyGuards, OverwriteRefusesALinkSwappedInAfterTheLook) {
    Map("C=c");
    Write("c/victim.txt", "victim");
    Write("c/f.txt", "f");
    TreeEntry entry;
    ASSERT_EQ(DosOpenEntry("C:\\f.txt", entry), 0);
    ASSERT_TRUE(entry.IsRegular());
    fs::remove(P("c/f.txt"));
    fs::create_symlink(P("c/victim.txt"), P("c/f.txt"));
    HostFile file;
    EXPECT_NE(entry.OpenForOverwrite(file), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(Read("c/victim.txt"), "victim");
}

// The same for a read-only file, whose write permission is given back first: for a user other
// than root the mode is changed through the entry itself, never through a link swapped in.
TEST_F(CopyGuards, AReadOnlyOverwriteNeverChangesTheModeOfALinkedFile) {
    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root to act as another user";
    Map("C=c");
    Write("c/victim.txt", "victim");
    Write("c/f.txt", "f");
    Write("c/ro.txt", "r");
    for (const char* name : {"victim.txt", "f.txt", "ro.txt"})
        fs::permissions(P(std::string("c/") + name), fs::perms::owner_read | fs::perms::group_read);
    for (const fs::path& p : {root, P("c"), P("c/victim.txt"), P("c/f.txt"), P("c/ro.txt")})
        ASSERT_EQ(chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const fs::path dir = P("c");
    const int rc = InChild([uid, gid, dir] {
        if (setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) return 90;
        // A plain read-only file still opens for the overwrite.
        TreeEntry ro;
        HostFile file;
        if (DosOpenEntry("C:\\ro.txt", ro) != 0 || ro.OpenForOverwrite(file) != 0) return 91;
        file.Close();
        TreeEntry entry;
        if (DosOpenEntry("C:\\f.txt", entry) != 0) return 92;
        fs::remove(dir / "f.txt");
        fs::create_symlink(dir / "victim.txt", dir / "f.txt");
        return entry.OpenForOverwrite(file) != 0 && !file.IsOpen() ? 0 : 93;
    });
    EXPECT_EQ(rc, 0);
    struct stat sb;
    ASSERT_EQ(stat(P("c/victim.txt").c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 0777, 0440u) << "the linked file's mode changed";
}

// A name renamed away from a folder leaves that folder's remembered listing at once: the listing
// alone (no fresh look at the folder) no longer offers its spelling.
TEST_F(CopyGuards, ANameRenamedAwayLeavesTheFolderListing) {
    Map("C=c");
    Write("c/d/Away.txt", "a");
    Write("c/other/keep", "k");
    std::string stored;
    ASSERT_EQ(detail::LookupOtherCase(P("c/d").string(), "AWAY.TXT", stored), 1);
    EXPECT_EQ(stored, "Away.txt");
    fs::rename(P("c/d/Away.txt"), P("c/other/Away.txt"));
    EXPECT_EQ(detail::LookupOtherCase(P("c/d").string(), "AWAY.TXT", stored), 0);
    // And through the program's own move.
    Write("c/d/Mine.txt", "m");
    ASSERT_EQ(detail::LookupOtherCase(P("c/d").string(), "MINE.TXT", stored), 1);
    ASSERT_EQ(DosMove("C:\\d\\Mine.txt", "C:\\other\\Mine.txt"), 0);
    EXPECT_EQ(detail::LookupOtherCase(P("c/d").string(), "MINE.TXT", stored), 0);
}

// Reading the source's extended attributes fails: the copy fails with it instead of going on
// without them, and no target is left.
TEST_F(CopyGuards, UnreadableExtendedAttributesFailTheCopy) {
    Map("C=c");
    Write("c/src.txt", "data");
    HostInjectFault(HostService::GetEA, 1, ERROR_GEN_FAILURE);
    EXPECT_EQ(DosCopy("C:\\src.txt", "C:\\copy.txt", 0), ERROR_GEN_FAILURE);
    EXPECT_FALSE(fs::exists(P("c/copy.txt")));
    HostClearFaults();
}
