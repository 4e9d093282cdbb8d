// Copies made ahead on the second core: one is named only while its source is still what was read,
// a name made meanwhile still wins, and copies not taken leave nothing behind.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/files/dos_internal.h"
#include "tests/mount_guard.h"
#include "tests/unit/platform_fixture.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

class CopyAhead : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: nothing is copied ahead";
        Map("C=c");
    }
    void TearDown() override {
        HostCopyAheadHold(false);  // a test that failed while holding the worker lets it go
        DosCopyAheadDrop();
        HostSetPlaceHook(nullptr);
        TempDrives::TearDown();
    }
    // A first copy into C:\out, which lets copies go ahead there, then src\f.txt asked for ahead
    // and made.
    void CopyFirstAndAskAhead() {
        Write("c/src/first.txt", "first");
        fs::create_directories(P("c/out"));
        ASSERT_EQ(DosCopy("C:\\src\\first.txt", "C:\\out\\first.txt", 0), 0);
        ASSERT_TRUE(DosCopyAhead("C:\\src\\f.txt", "C:\\out\\"));
        HostCopyAheadWait();
    }
    static int OpenFiles() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
        return n;
    }
};

void AgeFile(const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(24 * 400)); }

std::string intruderAt;
void MakeIntruder(std::string_view hostTarget, bool placed) {
    if (placed) return;
    intruderAt = std::string(hostTarget);
    std::ofstream(intruderAt, std::ios::binary) << "intruder";
}

}  // namespace

// Whatever happens to the source after its copy was made ahead, the target holds what the source
// holds when its turn comes, with its mode, time and attributes; the copy made ahead is used only
// when nothing happened.
TEST_F(CopyAhead, ACopyMadeAheadIsNamedOnlyWhileItsSourceIsUnchanged) {
    struct Case {
        const char* what;
        void (*change)(const fs::path& src, const fs::path& root);
        const char* expect;  // the target's data; nullptr: no target
        bool used;           // the copy made ahead was the one named
    };
    const Case cases[] = {
        {"unchanged", [](const fs::path&, const fs::path&) {}, "ahead data", true},
        {"rewritten, same size",
         [](const fs::path& src, const fs::path&) {
             std::fstream(src, std::ios::in | std::ios::out | std::ios::binary) << "AHEAD";
         },
         "AHEAD data", false},
        {"grown", [](const fs::path& src, const fs::path&) { std::ofstream(src, std::ios::app) << "+"; },
         "ahead data+", false},
        {"replaced by another file",
         [](const fs::path& src, const fs::path& root) {
             std::ofstream(root / "c/other.txt") << "other data";
             fs::rename(root / "c/other.txt", src);
         },
         "other data", false},
        {"its mode changed",
         [](const fs::path& src, const fs::path&) { fs::permissions(src, fs::perms::owner_read, fs::perm_options::remove); },
         "ahead data", false},
        {"removed", [](const fs::path& src, const fs::path&) { fs::remove(src); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(P("c/out"));
        const fs::path src = P("c/src/f.txt");
        Write("c/src/f.txt", "ahead data");
        fs::permissions(src, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        ASSERT_EQ(setxattr(src.c_str(), "user.note", "kept", 4, 0), 0);
        AgeFile(src);
        CopyFirstAndAskAhead();
        c.change(src, root);
        const uint64_t usedBefore = HostCopyAheadUsed();
        const int rc = DosCopy("C:\\src\\f.txt", "C:\\out\\f.txt", 0);
        EXPECT_EQ(HostCopyAheadUsed() - usedBefore, c.used ? 1u : 0u);
        if (!c.expect) {
            EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
            EXPECT_FALSE(fs::exists(P("c/out/f.txt")));
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(Read("c/out/f.txt"), c.expect);
        struct stat s, t;
        ASSERT_EQ(stat(src.c_str(), &s), 0);
        ASSERT_EQ(stat(P("c/out/f.txt").c_str(), &t), 0);
        EXPECT_EQ(t.st_mode, s.st_mode);
        EXPECT_EQ(t.st_mtim.tv_sec, s.st_mtim.tv_sec);
        EXPECT_EQ(t.st_mtim.tv_nsec, s.st_mtim.tv_nsec);
        char note[8] = {}, noteNow[8] = {};
        EXPECT_EQ(getxattr(P("c/out/f.txt").c_str(), "user.note", note, sizeof note),
                  getxattr(src.c_str(), "user.note", noteNow, sizeof noteNow));
        EXPECT_STREQ(note, noteNow);
    }
}

// While the worker is on the file the run has come to, the run makes the copies of the next files
// itself rather than wait; every file is then named with its own data, each copy made once.
TEST_F(CopyAhead, TheRunCopiesTheNextFilesWhileTheWorkerIsOnItsFile) {
    Write("c/src/first.txt", "first");
    fs::create_directories(P("c/out"));
    ASSERT_EQ(DosCopy("C:\\src\\first.txt", "C:\\out\\first.txt", 0), 0);
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt"};
    for (const std::string& n : names) Write("c/src/" + n, "data of " + n);
    HostCopyAheadHold(true);
    for (const std::string& n : names) ASSERT_TRUE(DosCopyAhead("C:\\src\\" + n, "C:\\out\\"));
    HostCopyAheadWaitHeld();  // on a.txt
    const uint64_t usedBefore = HostCopyAheadUsed();
    std::thread letGo([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        HostCopyAheadHold(false);
    });
    for (const std::string& n : names) EXPECT_EQ(DosCopy("C:\\src\\" + n, "C:\\out\\" + n, 0), 0) << n;
    letGo.join();
    EXPECT_EQ(HostCopyAheadUsed() - usedBefore, names.size());
    for (const std::string& n : names) EXPECT_EQ(Read("c/out/" + n), "data of " + n);
    DosCopyAheadDrop();
    EXPECT_EQ(std::distance(fs::directory_iterator(P("c/out")), fs::directory_iterator()), 4);
}

// A name made at the target after the copy was made ahead is never replaced by it.
TEST_F(CopyAhead, ANameMadeMeanwhileStays) {
    Write("c/src/f.txt", "ahead data");
    CopyFirstAndAskAhead();
    HostSetPlaceHook(MakeIntruder);
    EXPECT_EQ(DosCopy("C:\\src\\f.txt", "C:\\out\\f.txt", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("c/out/f.txt"), "intruder");
}

// Copies asked for and never taken (the run stopped, the files were skipped) are dropped: nothing
// stays in the folder or open; a folder no copy went to yet takes none; a file too big to go ahead
// is copied in turn.
TEST_F(CopyAhead, WhatIsNotTakenLeavesNothing) {
    Write("c/src/first.txt", "first");
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) Write(std::string("c/src/") + n, n);
    Write("c/src/big.bin", std::string((1 << 20) + 1, 'b'));
    fs::create_directories(P("c/out"));
    ASSERT_EQ(DosCopy("C:\\src\\first.txt", "C:\\out\\first.txt", 0), 0);
    const int openBefore = OpenFiles();  // the folder watch of the lookups is open by now
    EXPECT_FALSE(DosCopyAhead("C:\\src\\a.txt", "C:\\elsewhere\\"));
    for (const char* n : {"a.txt", "b.txt", "c.txt", "big.bin"})
        EXPECT_TRUE(DosCopyAhead(std::string("C:\\src\\") + n, "C:\\out\\"));
    HostCopyAheadWait();
    const uint64_t usedBefore = HostCopyAheadUsed();
    ASSERT_EQ(DosCopy("C:\\src\\big.bin", "C:\\out\\big.bin", 0), 0);
    EXPECT_EQ(HostCopyAheadUsed(), usedBefore);
    EXPECT_EQ(Read("c/out/big.bin"), std::string((1 << 20) + 1, 'b'));
    DosCopyAheadDrop();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(P("c/out"))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.bin", "first.txt"}));
    EXPECT_EQ(OpenFiles(), openBefore);
}

// The copies made ahead take room of their own: a copy that finds the volume full while they wait
// drops them and is made after all.
TEST_F(CopyAhead, ACopyThatFindsNoRoomDropsTheCopiesMadeAhead) {
    Map("C=c;D=d");
    MountGuard tmpfs = MountGuard::Tmpfs(P("d"), "1m");
    if (!tmpfs.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
    Write("c/src/first.txt", "first");
    ASSERT_EQ(DosCopy("C:\\src\\first.txt", "D:\\first.txt", 0), 0);
    for (const char* n : {"a.bin", "b.bin", "c.bin", "d.bin"}) {
        Write(std::string("c/src/") + n, std::string(200 << 10, n[0]));
        EXPECT_TRUE(DosCopyAhead(std::string("C:\\src\\") + n, "D:\\"));
    }
    HostCopyAheadWait();
    Write("c/src/big.bin", std::string(600 << 10, 'B'));
    EXPECT_EQ(DosCopy("C:\\src\\big.bin", "D:\\big.bin", 0), 0);
    EXPECT_EQ(Read("d/big.bin"), std::string(600 << 10, 'B'));
}
