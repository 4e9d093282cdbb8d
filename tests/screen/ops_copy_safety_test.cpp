// Copy and move never lose or damage a file: failures of the file services at many points, a
// full emulated diskette and a real small file system that fills up. Afterwards every source and
// every old target is intact, a target is either absent, old or complete, and no temporary is left.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "mainloop_fixture.h"
#include "platform/files/dos.h"

namespace {

using namespace mainloop_test;

constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK
constexpr KeyCode kF12 = 0x8600;
constexpr KeyCode kEscKey = 0x011B;

class OpsSafety : public MainLoopScreen {
protected:
    int Strays(const std::filesystem::path& dir) {
        int n = 0;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(".velta-copy-", 0) == 0 || name.rfind("~VM", 0) == 0) ++n;
        }
        return n;
    }
};

struct Fault {
    host::HostService service;
    const char* name;
};

}  // namespace

// Each file service fails once at several points of a run that copies (and then moves) two new
// files and replaces one old target; the user answers Continue to every question.
TEST_F(OpsSafety, FailingServicesNeverLoseOrDamageAFile) {
    const std::map<std::string, std::string> sources = {
        {"a.txt", std::string(1000, 'a')}, {"b.txt", std::string(70000, 'b')}, {"c.txt", "c"}};
    const std::string oldB = "the old target of b";
    const Fault faults[] = {{host::HostService::Copy, "Copy"},
                            {host::HostService::Open, "Open"},
                            {host::HostService::Write, "Write"},
                            {host::HostService::Delete, "Delete"},
                            {host::HostService::Move, "Move"}};
    for (const char* command : {"COPY NORMAL D:\\", "MOVE REPLACE D:\\"}) {
        for (const Fault& f : faults) {
            for (int n : {1, 2, 3, 5}) {
                for (int rc : {31, 112, 5}) {
                    SCOPED_TRACE(std::string(command) + " " + f.name + " call " + std::to_string(n) + " rc " +
                                 std::to_string(rc));
                    std::filesystem::remove_all(root / "data");
                    std::filesystem::remove_all(root / "dest");
                    for (const auto& [name, data] : sources) Put(root / "data" / name, data);
                    Put(root / "dest/b.txt", oldB);
                    extraDrives = "D=" + (root / "dest").string();
                    const host::HostService service = f.service;
                    BindF12(command, [service, n, rc] { host::HostInjectFault(service, n, rc); });
                    std::vector<Press> keys = {kAltF1, kF12, kEnter};
                    for (int k = 0; k < 8; ++k) keys.push_back(Typed('c'));
                    Run(keys);
                    const bool moving = std::string(command).rfind("MOVE", 0) == 0;
                    for (const auto& [name, data] : sources) {
                        const auto src = root / "data" / name;
                        const auto dst = root / "dest" / name;
                        const bool srcThere = std::filesystem::exists(src);
                        if (srcThere) EXPECT_EQ(Slurp(src), data) << name << " source changed";
                        else EXPECT_TRUE(moving) << name << " source lost by a copy";
                        if (!srcThere) { EXPECT_EQ(Slurp(dst), data) << name << " moved but its copy is not whole"; }
                        if (std::filesystem::exists(dst)) {
                            const std::string got = Slurp(dst);
                            EXPECT_TRUE(got == data || (name == "b.txt" && got == oldB)) << name << " target damaged";
                        }
                    }
                    EXPECT_TRUE(std::filesystem::exists(root / "dest/b.txt")) << "old target lost";
                    EXPECT_EQ(Strays(root), 0);
                }
            }
        }
    }
}

// An emulated diskette: a file that does not fit is told before anything is written, and a file the
// free-space figure lets through but the disk cannot hold ends with "Disk is full" and no file.
TEST_F(OpsSafety, AFullDisketteLeavesNoTarget) {
    std::filesystem::create_directories(root / "floppy");
    Put(root / "data/big1.bin", std::string(700000, '1'));
    Put(root / "data/big2.bin", std::string(700000, '2'));
    Put(root / "data/big3.bin", std::string(700000, '3'));
    extraDrives = "A=" + (root / "floppy").string() + ",removable,short,size=1457664";
    BindF12("COPY NORMAL A:\\");
    Run({kAltF1, kF12, kEnter});
    EXPECT_TRUE(ScreenHas("will not fit, disk is near full!"));
    // Two fit whole; the third is not there at all. Continue leaves it out and nothing empty behind.
    const auto copies = [&] {
        int whole = 0, absent = 0;
        for (char c : {'1', '2', '3'}) {
            const auto p = root / "floppy" / (std::string("BIG") + c + ".BIN");
            if (!std::filesystem::exists(p)) ++absent;
            else if (Slurp(p) == std::string(700000, c)) ++whole;
        }
        return std::make_pair(whole, absent);
    };
    EXPECT_EQ(copies(), std::make_pair(2, 1));
    Run({kAltF1, kF12, kEnter, Typed('c')});
    EXPECT_EQ(copies(), std::make_pair(2, 1));
    EXPECT_EQ(Strays(root), 0);

    // The disk fills while a file is written: "Disk is full", and Esc stops with nothing left.
    std::filesystem::remove_all(root / "data");
    Put(root / "data/small.txt", std::string(1000, 's'));
    BindF12("COPY NORMAL A:\\", [] { host::HostInjectFault(host::HostService::Write, 1, 112); });
    Run({kAltF1, kF12, kEnter});
    EXPECT_TRUE(ScreenHas("Disk is full, free some space or change volumes"));
    BindF12("COPY NORMAL A:\\", [] { host::HostInjectFault(host::HostService::Write, 1, 112); });
    Run({kAltF1, kF12, kEnter, kEscKey});
    EXPECT_FALSE(std::filesystem::exists(root / "floppy/SMALL.TXT"));
    EXPECT_EQ(Slurp(root / "data/small.txt"), std::string(1000, 's'));
    EXPECT_EQ(Strays(root), 0);
}

// A real file system that fills up (a small tmpfs, mounted when the tests run as root).
class OpsSafetyTmpfs : public OpsSafety {
protected:
    std::filesystem::path mountDir;
    bool mounted = false;
    void SetUp() override {
        OpsSafety::SetUp();
        mountDir = root / "small";
        std::filesystem::create_directories(mountDir);
        const std::string cmd = "mount -t tmpfs -o size=256k velta-test '" + mountDir.string() + "' 2>/dev/null";
        mounted = std::system(cmd.c_str()) == 0;
    }
    void TearDown() override {
        if (mounted) std::system(("umount '" + mountDir.string() + "' 2>/dev/null").c_str());
        OpsSafety::TearDown();
    }
};

TEST_F(OpsSafetyTmpfs, ARealFullDiskKeepsOldTargetsWhole) {
    if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    extraDrives = "D=" + mountDir.string();
    // Old target of 100 KiB; the new one (120 KiB) does not fit beside it but fits in its place,
    // where it goes when the user says so.
    const std::string oldData(100 * 1024, 'o'), newData(120 * 1024, 'n');
    Put(mountDir / "t.bin", oldData);
    Put(root / "data/t.bin", newData);
    BindF12("COPY NORMAL D:\\");
    Run({kAltF1, kF12, kEnter, Typed('o')});
    EXPECT_EQ(Slurp(mountDir / "t.bin"), newData);
    EXPECT_EQ(Strays(mountDir), 0);

    // Too big even in its place: told before the old target is touched.
    const std::string huge(400 * 1024, 'h');
    Put(root / "data/t.bin", huge);
    Run({kAltF1, kF12, kEnter, Typed('c')});
    EXPECT_EQ(Slurp(mountDir / "t.bin"), newData);
    EXPECT_EQ(Strays(mountDir), 0);

    // Appending more than the disk holds: the target gets its old length back.
    std::filesystem::remove(mountDir / "t.bin");
    Put(mountDir / "log.txt", std::string(60 * 1024, 'l'));
    std::filesystem::remove(root / "data/t.bin");
    Put(root / "data/more.txt", std::string(250 * 1024, 'm'));
    BindF12("COPY APPEND D:\\LOG.TXT");
    Run({kAltF1, kF12, kEnter, kEscKey});
    EXPECT_EQ(Slurp(mountDir / "log.txt"), std::string(60 * 1024, 'l'));
    EXPECT_EQ(Slurp(root / "data/more.txt"), std::string(250 * 1024, 'm'));

    // Moving onto the full disk: the source stays until its copy is whole.
    Put(root / "data/m.bin", std::string(300 * 1024, 'q'));
    std::filesystem::remove(root / "data/more.txt");
    BindF12("MOVE NORMAL D:\\");
    Run({kAltF1, kF12, kEnter, Typed('c'), Typed('c')});
    EXPECT_EQ(Slurp(root / "data/m.bin"), std::string(300 * 1024, 'q'));
    EXPECT_FALSE(std::filesystem::exists(mountDir / "m.bin"));
    EXPECT_EQ(Strays(mountDir), 0);
}

// A sparse file far longer than the free space but with little data: copied, holes and all, without
// the "will not fit" question.
TEST_F(OpsSafetyTmpfs, ASparseFileLongerThanTheFreeSpaceIsCopied) {
    if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    const auto src = root / "data/sparse.bin";
    const uintmax_t length = 16u << 20;  // the volume holds 256 KiB
    Put(src, "");
    std::filesystem::resize_file(src, length);
    {
        std::fstream out(src, std::ios::in | std::ios::out | std::ios::binary);
        out << std::string(8192, 'h');
        out.seekp(static_cast<std::streamoff>(length - 8192));
        out << std::string(8192, 't');
    }
    struct stat sb {};
    if (stat(src.c_str(), &sb) != 0 || sb.st_blocks * 512 >= 1 << 20) GTEST_SKIP() << "no holes in the source here";
    extraDrives = "D=" + mountDir.string();
    BindF12("COPY NORMAL D:\\");
    Run({kAltF1, kF12, kEnter});
    EXPECT_FALSE(ScreenHas("will not fit"));
    const auto dst = mountDir / "sparse.bin";
    ASSERT_TRUE(std::filesystem::exists(dst));
    EXPECT_EQ(Slurp(dst), Slurp(src));
    struct stat db {};
    ASSERT_EQ(stat(dst.c_str(), &db), 0);
    EXPECT_LE(db.st_blocks * 512, sb.st_blocks * 512 + (1 << 20));
    EXPECT_EQ(Strays(mountDir), 0);
}

// A file system mounted below a drive's folder answers for itself: the copy into it is told it will
// not fit before anything is written, and the progress box shows that file system's figures.
TEST_F(OpsSafetyTmpfs, AMountBelowTheDriveFolderGivesTheSpaceFigures) {
    if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    extraDrives = "D=" + root.string();
    Put(root / "data/big.bin", std::string(400 * 1024, 'b'));
    BindF12("COPY NORMAL D:\\SMALL\\");
    Run({kAltF1, kF12, kEnter});
    EXPECT_TRUE(ScreenHas("will not fit, disk is near full!"));
    EXPECT_TRUE(ScreenHas("262,144")) << "the mounted file system's size in the box";
    EXPECT_FALSE(std::filesystem::exists(mountDir / "big.bin"));
    EXPECT_EQ(Strays(mountDir), 0);
    EXPECT_EQ(Slurp(root / "data/big.bin"), std::string(400 * 1024, 'b'));
}
