// Erase through the menu and the ERASE command on real folders: the confirmation, read-only files,
// marked directory trees with links to the outside, the "*" mark, the totals, the completion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mainloop_fixture.h"
#include "tests/mount_guard.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

class EraseScreen : public MainLoopScreen {
protected:
    // Sorted by name, so that the keys below know which entry is where.
    RunEnd Go(const std::vector<Press>& keys) { return Run(keys, 25, 80, {"/SFA"}); }
    static uint8_t MarkOf(const std::string& name) {
        const int32_t p = PositionOf(name);
        return p < 0 ? 0 : MarkAt(p);
    }
    fs::path D(const std::string& rel) const { return root / "data" / rel; }
    fs::path Outside(const std::string& rel) const { return root / "outside" / rel; }
    std::string Read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(EraseScreen, NormalEraseThroughTheMenuMarksErasedFilesAndShrinksTheTotals) {
    MakeFile("a1.txt", 100);
    MakeFile("a2.txt", 200);
    MakeFile("a3.txt", 300);
    std::vector<Press> keys = MarkFirst(2);
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e')});  // Erase, Normal, selection, Erase the files
    Append(keys, {kDown});                                        // closes the completion message
    Go(keys);
    EXPECT_FALSE(fs::exists(D("a1.txt")));
    EXPECT_FALSE(fs::exists(D("a2.txt")));
    EXPECT_TRUE(fs::exists(D("a3.txt")));
    EXPECT_EQ(MarkOf("a1.txt"), '*');
    EXPECT_EQ(MarkOf("a2.txt"), '*');
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(fileList.totalBytes, 300u);
    EXPECT_TRUE(StateOk());
}

TEST_F(EraseScreen, ConfirmationDeclinedOrEscapedErasesNothing) {
    MakeFile("a1.txt");
    for (KeyCode answer : {Typed('d'), kEsc}) {
        std::vector<Press> keys = MarkFirst(1);
        Append(keys, {Typed('e'), Typed('n'), kEnter, answer});
        Go(keys);
        EXPECT_TRUE(fs::exists(D("a1.txt")));
        EXPECT_FALSE(ScreenHas("Erase operation is complete"));
    }
}

TEST_F(EraseScreen, ReadOnlyFilesAreBypassedOrForced) {
    MakeFile("a1.txt");
    MakeFile("a2.txt");
    fs::permissions(D("a1.txt"), fs::perms::owner_read);
    fs::permissions(D("a2.txt"), fs::perms::owner_read);
    std::vector<Press> keys = MarkFirst(2);
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e'), Typed('b'), Typed('f'), kDown});
    Go(keys);
    EXPECT_TRUE(fs::exists(D("a1.txt")));
    EXPECT_EQ(MarkOf("a1.txt"), SetMarkChar()) << "bypassed: still marked";
    EXPECT_FALSE(fs::exists(D("a2.txt")));
    EXPECT_EQ(MarkOf("a2.txt"), '*');

    // Quit at the read-only question ends the erase at once: nothing after it is touched.
    MakeFile("a3.txt");
    fs::permissions(D("a1.txt"), fs::perms::owner_read);
    keys = MarkFirst(2);
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e'), Typed('q')});
    Go(keys);
    EXPECT_TRUE(fs::exists(D("a1.txt")));
    EXPECT_TRUE(fs::exists(D("a3.txt")));
    EXPECT_FALSE(ScreenHas("Erase operation is complete"));
}

TEST_F(EraseScreen, TheCommandWithItsConfirmationWordErasesWithoutTheMenu) {
    MakeFile("a1.txt");
    BindF2("ERASE NORMAL ERASE");
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {kF2, kEnter});
    Go(keys);
    EXPECT_FALSE(fs::exists(D("a1.txt")));
    EXPECT_TRUE(ScreenHas("-----  Erase operation is complete  -----"));

    // Without the word the confirmation menu asks.
    MakeFile("a2.txt");
    BindF2("ERASE NORMAL");
    keys = MarkFirst(1);
    Append(keys, {kF2, kEnter});
    Go(keys);
    EXPECT_TRUE(fs::exists(D("a2.txt")));
    EXPECT_TRUE(ScreenHas("Don't erase files"));
}

TEST_F(EraseScreen, AMarkedTreeWithLinksToTheOutsideGoesAndTheOutsideStays) {
    fs::create_directories(Outside("folder"));
    std::ofstream(Outside("folder/precious.txt")) << "keep me";
    std::ofstream(Outside("file.txt")) << "keep me too";
    MakeFile("tree/sub/deep.txt");
    MakeFile("tree/top.txt");
    fs::permissions(D("tree/top.txt"), fs::perms::owner_read);
    fs::create_directory_symlink(Outside("folder"), D("tree/sub/to-folder"));
    fs::create_symlink(Outside("file.txt"), D("tree/to-file"));
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('e'), Typed('s'), kEnter, Typed('e'), Typed('c'), kDown});  // Secure, then 'C'
    Go(keys);
    EXPECT_FALSE(fs::exists(fs::symlink_status(D("tree"))));
    EXPECT_EQ(MarkOf("tree"), '*');
    EXPECT_EQ(Read(Outside("folder/precious.txt")), "keep me");
    EXPECT_EQ(Read(Outside("file.txt")), "keep me too");
    EXPECT_TRUE(StateOk());
}

TEST_F(EraseScreen, AnyAnswerButCAtADirectoryEndsTheEraseLeavingTheRestMarked) {
    MakeFile("a1.txt");
    MakeDir("b-dir");
    MakeFile("b-dir/in.txt");
    MakeFile("c1.txt");
    std::vector<Press> keys = MarkFirst(3);
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e'), Typed('x'), kDown});
    Go(keys);
    // Entries before the directory in the list are erased; it and every one after it stay marked.
    const int32_t dir = PositionOf("b-dir");
    ASSERT_GE(dir, 0);
    EXPECT_TRUE(fs::exists(D("b-dir/in.txt")));
    EXPECT_EQ(MarkOf("b-dir"), SetMarkChar());
    for (const char* name : {"a1.txt", "c1.txt"}) {
        SCOPED_TRACE(name);
        if (PositionOf(name) < dir) {
            EXPECT_FALSE(fs::exists(D(name)));
            EXPECT_EQ(MarkOf(name), '*');
        } else {
            EXPECT_TRUE(fs::exists(D(name)));
            EXPECT_EQ(MarkOf(name), SetMarkChar());
        }
    }
    EXPECT_TRUE(StateOk());
}

TEST_F(EraseScreen, SecureEraseReachesTheDataAHardLinkStillShows) {
    MakeFile("a1.txt", 20000);
    fs::create_directories(Outside(""));
    fs::create_hard_link(D("a1.txt"), Outside("keeper"));
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('e'), Typed('s'), kEnter, Typed('e'), kDown});
    Go(keys);
    EXPECT_FALSE(fs::exists(D("a1.txt")));
    const std::string left = Read(Outside("keeper"));
    ASSERT_EQ(left.size(), 20000u);
    EXPECT_EQ(left.find_first_not_of('\xFF'), std::string::npos);
}

// A marked folder holding a mount point: the erase deletes the rest of the folder, never what is
// mounted, names the path it left, and the folder stays marked. Normal (with a forced read-only
// file marked beside it) and secure.
TEST_F(EraseScreen, AMountPointBelowAMarkedFolderIsLeftAndTold) {
    for (const KeyCode option : {Typed('n'), Typed('s')}) {
        SCOPED_TRACE(option == Typed('n') ? "normal" : "secure");
        const auto build = [this] {
            MakeFile("a-ro.txt");
            fs::permissions(D("a-ro.txt"), fs::perms::owner_read);
            MakeFile("tree/top.txt");
            MakeFile("tree/sub/deep.txt");
        };
        build();
        fs::create_directories(Outside("bound"));
        std::ofstream(Outside("bound/shown.txt")) << "mounted data";
        fs::permissions(Outside("bound/shown.txt"), fs::perms::owner_read);
        MountGuard mount = MountGuard::Bind(Outside("bound"), D("tree/sub/mnt"));
        if (!mount.ok()) GTEST_SKIP() << "no bind mount can be made here";

        // Force the read-only file, C for the folder: the erase stops at the mount point and says so.
        std::vector<Press> keys = MarkFirst(2);
        Append(keys, {Typed('e'), option, kEnter, Typed('e'), Typed('f'), Typed('c')});
        Go(keys);
        EXPECT_TRUE(ScreenHas("C:\\data\\tree\\sub\\mnt")) << Row(1);
        EXPECT_TRUE(ScreenHas("Mounted file system left, not erased")) << Row(2);
        EXPECT_EQ(Read(Outside("bound/shown.txt")), "mounted data");

        build();
        Append(keys, {kEnter, kDown});
        Go(keys);
        EXPECT_EQ(Read(Outside("bound/shown.txt")), "mounted data");
        EXPECT_EQ(fs::status(Outside("bound/shown.txt")).permissions() & fs::perms::all, fs::perms::owner_read);
        EXPECT_FALSE(fs::exists(D("tree/top.txt")));
        EXPECT_FALSE(fs::exists(D("tree/sub/deep.txt")));
        EXPECT_TRUE(fs::is_directory(D("tree/sub/mnt")));
        EXPECT_EQ(MarkOf("tree"), SetMarkChar()) << "not erased: still marked";
        EXPECT_EQ(MarkOf("a-ro.txt"), '*');
        EXPECT_FALSE(fs::exists(D("a-ro.txt")));
        EXPECT_TRUE(StateOk());
    }
}

}  // namespace

// A tree list with everything marked: once a folder is erased, what was listed below it went with
// it. Those entries are shown gone and the run goes on without asking about them.
TEST_F(EraseScreen, EntriesBelowAnErasedFolderGoWithIt) {
    MakeFile("sub/x.txt", 10);
    MakeFile("sub/deeper/y.txt", 20);
    MakeFile("z.txt", 30);
    std::vector<Press> keys{0x6800};  // mark everything
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e'), Typed('c'), Typed('c')});
    Run(keys, 25, 80, {"/SFA", "/T"});
    EXPECT_FALSE(fs::exists(D("sub")));
    EXPECT_FALSE(fs::exists(D("z.txt")));
    for (const char* name : {"x.txt", "y.txt", "z.txt", "sub", "deeper"}) EXPECT_EQ(MarkOf(name), '*') << name;
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(fileList.markedDirs, 0);
    EXPECT_FALSE(ScreenHas("Path not Found"));
    EXPECT_TRUE(StateOk());
}
