// Deleting directory trees relative to open handles: links inside the tree are removed as links,
// a directory swapped for a link mid-way is not followed, a stop leaves the rest untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../mount_guard.h"
#include "platform/files/dos_tree.h"
#include "platform_fixture.h"

namespace fs = std::filesystem;

namespace {

// Removes every entry it is given and records the DOS paths; a hook may act before each one.
struct RecordingVisitor : host::TreeVisitor {
    // The name is recorded before the hook and the removal, so this also holds entries that were
    // kept, failed to go, or ended the walk. Directories that are simply emptied and removed do
    // not appear here.
    std::vector<std::string> seen;
    // Answering 0 lets the entry be removed. Any other value goes straight back to the walk and
    // the entry stays: the tests use 1 to keep one entry and go on, and -1 to stop the whole
    // deletion.
    std::function<int(host::TreeEntry&)> before;
    int File(host::TreeEntry& entry) override {
        seen.push_back(entry.DosPath());
        if (before) {
            const int r = before(entry);
            if (r != 0) return r;
        }
        // A failed removal gives the same answer as an entry kept on purpose, so the error code
        // itself does not reach the walk.
        return entry.Remove() == 0 ? 0 : 1;
    }
    std::vector<std::string> mountsLeft;
    void MountLeft(const std::string& dosPath) override { mountsLeft.push_back(dosPath); }
};

class TreeDelete : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        // Only c is mapped, so nothing under outside has a DOS path of its own. A change there can
        // only come from following a link or a mount.
        Map("C=c");
        // Outside the drive: what links inside the tree point to.
        Write("outside/dir/precious.txt", "keep me");
        Write("outside/file.txt", "keep me too");
        Write("c/tree/a.txt", "a");
        Write("c/tree/sub/b.txt", "b");
        Write("c/tree/sub/deeper/c.txt", "c");
        Write("c/tree/.hidden", "h");
        fs::create_directory_symlink(P("outside/dir"), P("c/tree/sub/dirlink"));
        fs::create_symlink(P("outside/file.txt"), P("c/tree/filelink"));
        // A full deletion still has to answer 0 with this file in the tree, so the missing write
        // permission must not stop its removal.
        fs::permissions(P("c/tree/sub/b.txt"), fs::perms::owner_read);  // read-only
    }
    void ExpectOutsideIntact() {
        EXPECT_EQ(Read("outside/dir/precious.txt"), "keep me");
        EXPECT_EQ(Read("outside/file.txt"), "keep me too");
    }
};

TEST_F(TreeDelete, RemovesEverythingAndLinksAsLinks) {
    RecordingVisitor v;
    EXPECT_EQ(host::DosDeleteTree("C:\\tree", v, false), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("c/tree"))));
    ExpectOutsideIntact();
    // These are a.txt, .hidden, b.txt, c.txt, dirlink and filelink. The directories tree, sub and
    // deeper are removed too but are not handed to File.
    EXPECT_EQ(v.seen.size(), 6u);  // four files and two links
    EXPECT_NE(std::find(v.seen.begin(), v.seen.end(), "C:\\tree\\sub\\dirlink"), v.seen.end());
}

TEST_F(TreeDelete, KeepTopLeavesTheEmptyDirectory) {
    RecordingVisitor v;
    // The path is typed in another case than the stored name, so the lookup without regard to case
    // applies to the top directory as well.
    EXPECT_EQ(host::DosDeleteTree("c:\\TREE", v, true), 0);
    EXPECT_TRUE(fs::is_directory(P("c/tree")));
    EXPECT_TRUE(fs::is_empty(P("c/tree")));
    ExpectOutsideIntact();
}

TEST_F(TreeDelete, AnEntryKeptKeepsItsDirectories) {
    RecordingVisitor v;
    v.before = [](host::TreeEntry& e) { return e.DosPath() == "C:\\tree\\sub\\deeper\\c.txt" ? 1 : 0; };
    // Keeping c.txt keeps deeper, sub and tree in turn, since none of them becomes empty. The rest
    // of the tree still goes, and the code tells the caller that something was left.
    EXPECT_EQ(host::DosDeleteTree("C:\\tree", v, false), host::ERROR_DIR_NOT_EMPTY);
    EXPECT_EQ(Read("c/tree/sub/deeper/c.txt"), "c");
    EXPECT_FALSE(fs::exists(P("c/tree/a.txt")));
    // symlink_status looks at the link itself. A plain exists would follow it and answer for the
    // folder outside.
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("c/tree/sub/dirlink"))));
    ExpectOutsideIntact();
}

TEST_F(TreeDelete, AStopLeavesEveryEntryNotReached) {
    RecordingVisitor v;
    v.before = [](host::TreeEntry&) { return -1; };
    EXPECT_EQ(host::DosDeleteTree("C:\\tree", v, false), host::ERROR_OPERATION_ABORTED);
    // The first entry is recorded and then refused by the hook before Remove is reached, so one
    // name is seen and no file is gone.
    EXPECT_EQ(v.seen.size(), 1u);
    for (const char* f : {"c/tree/a.txt", "c/tree/sub/b.txt", "c/tree/sub/deeper/c.txt", "c/tree/.hidden"})
        EXPECT_TRUE(fs::exists(P(f))) << f;
}

TEST_F(TreeDelete, ADirectorySwappedForALinkMidwayIsNotFollowed) {
    // Both folders hold a file, so whichever the walk enters first calls the hook while its
    // sibling can still be swapped. The test therefore does not depend on the order in which the
    // directory is read.
    Write("c/swap/a/b/fb", "b");
    Write("c/swap/a/c/fc", "c");
    Write("outside/victim/keep", "must stay");
    RecordingVisitor v;
    bool swapped = false;
    v.before = [&](host::TreeEntry& e) {
        // The swap happens once, on the first entry. Later entries are simply removed.
        if (swapped) return 0;
        swapped = true;
        // Whichever of b and c is worked on first, the other becomes a link to a folder outside.
        const std::string other = e.DosPath().find("\\b\\") != std::string::npos ? "c" : "b";
        fs::remove_all(P("c/swap/a/" + other));
        fs::create_directory_symlink(P("outside/victim"), P("c/swap/a/" + other));
        return 0;
    };
    // The link put in place of the folder is removed as a link, which is why the top can still be
    // emptied and the answer is 0.
    EXPECT_EQ(host::DosDeleteTree("C:\\swap", v, false), 0);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(Read("outside/victim/keep"), "must stay");
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("c/swap"))));
}

TEST_F(TreeDelete, TheTopBeingALinkRemovesOnlyTheLink) {
    fs::create_directory_symlink(P("outside/dir"), P("c/toplink"));
    RecordingVisitor v;
    EXPECT_EQ(host::DosDeleteTree("C:\\toplink", v, false), 0);
    // Unlike a link inside the tree, a link that is itself the top is removed without being shown
    // to the visitor.
    EXPECT_TRUE(v.seen.empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("c/toplink"))));
    ExpectOutsideIntact();
}

TEST_F(TreeDelete, UnworkableTargetsAnswerACodeAndTouchNothing) {
    RecordingVisitor v;
    EXPECT_EQ(host::DosDeleteTree("C:\\nothere", v, false), host::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(host::DosDeleteTree("C:\\tree\\a.txt", v, false), host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(host::DosDeleteTree("C:\\", v, false), host::ERROR_ACCESS_DENIED);
    // The same folder is mapped again as read-only, so only the drive's setting differs from the
    // calls that succeed in the other tests.
    Map("C=c,ro");
    EXPECT_EQ(host::DosDeleteTree("C:\\tree", v, false), host::ERROR_WRITE_PROTECT);
    EXPECT_TRUE(v.seen.empty());
    EXPECT_TRUE(fs::exists(P("c/tree/a.txt")));
}

TEST_F(TreeDelete, InjectedDeleteFaultsLeaveTheEntry) {
    RecordingVisitor v;
    host::HostInjectFault(host::HostService::Delete, 1, host::ERROR_SHARING_VIOLATION);
    // The caller does not get the injected sharing violation but the answer for a tree that could
    // not be emptied, the same as when a visitor keeps an entry.
    EXPECT_EQ(host::DosDeleteTree("C:\\tree", v, false), host::ERROR_DIR_NOT_EMPTY);
    host::HostClearFaults();
    EXPECT_TRUE(fs::is_directory(P("c/tree")));
}

TEST_F(TreeDelete, OpenForOverwriteTakesOnlyRegularFilesAndNeverALink) {
    host::TreeEntry link;
    ASSERT_EQ(host::DosOpenEntry("C:\\tree\\filelink", link), 0);
    EXPECT_TRUE(link.IsLink());
    host::HostFile f;
    // The link's target is a regular file, yet the entry is judged as the link it is. The handle
    // stays closed, so nothing can be written through it to the file outside.
    EXPECT_EQ(link.OpenForOverwrite(f), host::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(f.IsOpen());

    host::TreeEntry ro;
    ASSERT_EQ(host::DosOpenEntry("C:\\TREE\\SUB\\B.TXT", ro), 0);
    EXPECT_TRUE(ro.IsRegular());
    // The path is given back in its stored spelling, not as it was typed.
    EXPECT_EQ(ro.DosPath(), "C:\\tree\\sub\\b.txt");
    ASSERT_EQ(ro.OpenForOverwrite(f), 0);  // the read-only attribute is lifted for the overwrite
    size_t written = 0;
    EXPECT_EQ(f.Write("B", 1, written), 0);
    EXPECT_EQ(f.SyncData(), 0);
    f.Close();
    // The old content is one byte long, so the single byte written replaces all of it.
    EXPECT_EQ(Read("c/tree/sub/b.txt"), "B");

    host::TreeEntry missing;
    EXPECT_EQ(host::DosOpenEntry("C:\\tree\\nothing", missing), host::ERROR_FILE_NOT_FOUND);
    ExpectOutsideIntact();
}

// Another file system below the tree, a tmpfs and a bind mount of a folder of the same file system
// (same device, another mount), and a single file mounted over a name: none is entered, each is
// told, and everything around them goes.
TEST_F(TreeDelete, MountPointsInsideTheTreeAreLeftWithEverythingBelowThem) {
    Write("outside/bound/shown.txt", "bound data");
    Write("outside/lone.txt", "lone data");
    // This file has to exist before the bind mount below, which needs a name to be mounted on and
    // then covers it.
    Write("c/tree/sub/lone.txt", "under the mount");
    MountGuard tmpfs = MountGuard::Tmpfs(P("c/tree/sub/tmp"));
    if (!tmpfs.ok()) GTEST_SKIP() << "no file system can be mounted here";
    // Written after the mount, so it lands in the tmpfs and not in the folder underneath.
    Write("c/tree/sub/tmp/in-tmpfs.txt", "tmpfs data");
    MountGuard bind = MountGuard::Bind(P("outside/bound"), P("c/tree/bound"));
    MountGuard file = MountGuard::Bind(P("outside/lone.txt"), P("c/tree/sub/lone.txt"));
    ASSERT_TRUE(bind.ok() && file.ok());
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "secure" : "normal");
        struct Overwriting : RecordingVisitor {
            bool secure = false;
            int opened = 0;
        } v;
        v.before = [&v, secure](host::TreeEntry& e) {
            host::HostFile f;
            // The second round overwrites each regular file before it is removed. Were a mounted
            // file handed to the visitor, the X would show in the contents read from outside after
            // the walk.
            if (secure && e.IsRegular() && e.OpenForOverwrite(f) == 0) {
                ++v.opened;
                size_t written = 0;
                f.Write("X", 1, written);
                f.Close();
            }
            return 0;
        };
        EXPECT_EQ(host::DosDeleteTree("C:\\tree", v, false), host::ERROR_DIR_NOT_EMPTY);
        // The order in which mounts are reported follows the reading of the directories, so the
        // names are sorted before they are compared.
        std::sort(v.mountsLeft.begin(), v.mountsLeft.end());
        EXPECT_EQ(v.mountsLeft, (std::vector<std::string>{"C:\\tree\\bound", "C:\\tree\\sub\\lone.txt",
                                                           "C:\\tree\\sub\\tmp"}));
        EXPECT_EQ(Read("c/tree/sub/tmp/in-tmpfs.txt"), "tmpfs data");
        EXPECT_EQ(Read("outside/bound/shown.txt"), "bound data");
        EXPECT_EQ(Read("outside/lone.txt"), "lone data");
        EXPECT_FALSE(fs::exists(P("c/tree/a.txt")));
        EXPECT_FALSE(fs::exists(P("c/tree/sub/deeper")));
        ExpectOutsideIntact();
        // The first round removed every ordinary file, so one is put back to give the second round
        // something to overwrite and delete.
        Write("c/tree/a.txt", "a");
    }
    // A single file opened to be overwritten is refused when another file system is mounted on it.
    host::TreeEntry lone;
    // Opening the entry succeeds even with a mount on it. The refusal comes only when it is to be
    // opened for writing.
    ASSERT_EQ(host::DosOpenEntry("C:\\tree\\sub\\lone.txt", lone), 0);
    host::HostFile f;
    EXPECT_EQ(lone.OpenForOverwrite(f), host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("outside/lone.txt"), "lone data");
}

}  // namespace
