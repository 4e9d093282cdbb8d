// Erasing files and trees for real: the overwrite passes reach the data a hard link still shows,
// links inside an erased tree lead nowhere, a current directory survives as an empty folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console_fixture.h"
#include "ops/erase_files.h"
#include "platform/files/dos.h"
#include "../temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The tests build real files under a fresh temporary root, call the erase functions with DOS-style
// paths, and then judge the result through the host file system. Drive C is mapped to the root's
// "c" folder, so "C:\\tree" in a call and "c/tree" in a helper name the same place. The "outside"
// folder is on no drive and is reached from C only through links. What an overwrite left behind is
// read through a hard link, which has to be made before the erase removes the first name.
class EraseFiles : public console_test::ConsoleScreenTest {
protected:
    fs::path root;

    void SetUp() override {
        ConsoleScreenTest::SetUp();
        root = MakeTempFolder("velta-erase-");
        fs::create_directories(root / "c");
        fs::create_directories(root / "outside");
        std::string err;
        ASSERT_EQ(host::HostDrivesInit(("C=" + (root / "c").string()).c_str(), nullptr, &err), 0) << err;
        // Drives count from A = 1, so 3 is C; it can become the default only once the line above
        // has mapped it.
        ASSERT_EQ(host::DosSetDefaultDisk(3), 0);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may leave the process inside the tree, so step out before removing it. The
        // error_code forms do not throw on a failed call, so the base TearDown still runs.
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(root, ec);
        ConsoleScreenTest::TearDown();
    }
    fs::path P(const std::string& rel) const { return root / rel; }
    void Write(const std::string& rel, const std::string& data) {
        fs::create_directories(P(rel).parent_path());
        // The temporary stream closes at the end of the statement, so the data is in the file
        // before the erase opens it.
        std::ofstream(P(rel), std::ios::binary) << data;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& rel) const {
        std::ifstream in(P(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A hard link outside the drive keeps the file's data reachable after its name is gone.
    void KeepHardLink(const std::string& rel, const std::string& keeper) { fs::create_hard_link(P(rel), P(keeper)); }
    // True for empty data as well, so callers check the size first.
    static bool AllBytes(const std::string& data, unsigned char value) {
        for (unsigned char c : data)
            if (c != value) return false;
        return true;
    }
};

TEST_F(EraseFiles, SecureEraseLeavesTheLastPassOverTheWholeLength) {
    Write("c/secret.txt", std::string(20000, 's'));
    KeepHardLink("c/secret.txt", "outside/keeper");
    EXPECT_EQ(SecureErase("C:\\secret.txt"), Step::GoOn);
    EXPECT_FALSE(fs::exists(P("c/secret.txt")));
    const std::string left = Read("outside/keeper");
    EXPECT_EQ(left.size(), 20000u);  // 2 x 8192 + 3616, length and place kept
    // 0xFF is the last pass's value. A new file put in place of the old one would leave the 's'
    // bytes here.
    EXPECT_TRUE(AllBytes(left, 0xFF));
}

TEST_F(EraseFiles, SecureEraseOfAnEmptyFileOnlyDeletesIt) {
    Write("c/empty", "");
    EXPECT_EQ(SecureErase("C:\\empty"), Step::GoOn);
    EXPECT_FALSE(fs::exists(P("c/empty")));
}

TEST_F(EraseFiles, SecureEraseOfALinkRemovesTheLinkAndNotTheDataBehindIt) {
    Write("outside/target.txt", "not mine to erase");
    fs::create_symlink(P("outside/target.txt"), P("c/link.txt"));
    EXPECT_EQ(SecureErase("C:\\link.txt"), Step::GoOn);
    // symlink_status looks at the link itself; a plain exists would follow it and answer for the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("c/link.txt"))));
    EXPECT_EQ(Read("outside/target.txt"), "not mine to erase");
}

TEST_F(EraseFiles, EachPassIsForcedToTheMediumBeforeTheNext) {
    // One block: pass 1 writes and syncs, pass 2 writes, and its sync (the fourth write-side call)
    // fails: the data on disk is what pass 2 wrote, and the file is not deleted.
    Write("c/one.bin", std::string(100, 'x'));
    host::HostInjectFault(host::HostService::Write, 4, host::ERROR_GEN_FAILURE);
    // Enter is queued beforehand because the test regains control only when SecureErase returns.
    Push({0x1C0D});
    EXPECT_EQ(SecureErase("C:\\one.bin"), Step::Skip);
    EXPECT_NE(host::HeadlessRowText(2).find("Write error"), std::string::npos);
    const std::string left = Read("c/one.bin");
    EXPECT_EQ(left.size(), 100u);
    // 0x55 is pass 2's value: pass 1 was overwritten and the 0xFF pass never began.
    EXPECT_TRUE(AllBytes(left, 0x55));
}

TEST_F(EraseFiles, AShortLastBlockSaysWriteErrorAndKeepsTheFile) {
    Write("c/two.bin", std::string(8192 + 10, 'x'));
    // Pass 1: the full block, then the partial block fails.
    host::HostInjectFault(host::HostService::Write, 2, host::ERROR_DISK_FULL);
    Push({0x1C0D});
    EXPECT_EQ(SecureErase("C:\\two.bin"), Step::Skip);
    // The search is case-sensitive: this box has a capital E, the failed sync above a small one.
    EXPECT_NE(host::HeadlessRowText(2).find("Write Error"), std::string::npos);
    EXPECT_TRUE(fs::exists(P("c/two.bin")));
}

TEST_F(EraseFiles, ATreeWithLinksOutsideIsErasedAndTheOutsideIsUntouched) {
    Write("outside/dir/precious.txt", "keep me");
    Write("outside/file.txt", "keep me too");
    // 9000 bytes are one full 8192-byte block and a partial one of 808.
    Write("c/tree/a.txt", std::string(9000, 'a'));
    Write("c/tree/sub/b.txt", "b");
    fs::permissions(P("c/tree/sub/b.txt"), fs::perms::owner_read);  // read-only: no question inside a tree
    fs::create_directory_symlink(P("outside/dir"), P("c/tree/sub/dirlink"));
    fs::create_symlink(P("outside/file.txt"), P("c/tree/filelink"));
    KeepHardLink("c/tree/a.txt", "outside/a-keeper");
    // True asks for the overwrite, which a-keeper proves below.
    EXPECT_EQ(DeleteTree("C:\\tree", true), 0);
    EXPECT_FALSE(fs::exists(P("c/tree")));
    EXPECT_EQ(Read("outside/dir/precious.txt"), "keep me");
    EXPECT_EQ(Read("outside/file.txt"), "keep me too");
    const std::string a = Read("outside/a-keeper");
    EXPECT_EQ(a.size(), 9000u);
    EXPECT_TRUE(AllBytes(a, 0xFF));
}

TEST_F(EraseFiles, TheCurrentDirectoryOfItsDriveKeepsOnlyItself) {
    Write("c/work/x.txt", "x");
    Write("c/work/in/y.txt", "y");
    ASSERT_EQ(host::DosSetCurrentDir("C:\\work"), 0);
    // The capitals differ from the folder's real name, so the current directory must be recognised
    // whatever the case.
    EXPECT_EQ(DeleteTree("C:\\WORK", false), 0);
    EXPECT_TRUE(fs::is_directory(P("c/work")));
    EXPECT_TRUE(fs::is_empty(P("c/work")));
    std::string cur;
    ASSERT_EQ(host::DosQueryCurrentDir(3, cur), 0);
    // The answer has neither drive letter nor leading backslash.
    EXPECT_EQ(cur, "work");
}

TEST_F(EraseFiles, ACurrentDirectoryInsideTheTreeMovesToWhereTheTreeWas) {
    Write("c/top/tree/in/deep/y.txt", "y");
    ASSERT_EQ(host::DosSetCurrentDir("C:\\top\\tree\\in\\deep"), 0);
    EXPECT_EQ(DeleteTree("C:\\top\\tree", false), 0);
    EXPECT_FALSE(fs::exists(P("c/top/tree")));
    std::string cur;
    ASSERT_EQ(host::DosQueryCurrentDir(3, cur), 0);
    // The current directory was two levels below the erased tree and is now the tree's parent.
    EXPECT_EQ(cur, "top");
    // The process's own directory moves too. canonical resolves links in the temporary path so
    // that both sides compare equal.
    EXPECT_EQ(fs::current_path(), fs::canonical(P("c/top")));
}

TEST_F(EraseFiles, AFileThatCannotGoIsReportedAndStays) {
    // The built-in reporter skips the file without a question.
    Write("c/ro.txt", "r");
    // POSIX lets a read-only file be deleted if its folder is writable, so the refusal comes from
    // the erase code's own rule.
    fs::permissions(P("c/ro.txt"), fs::perms::owner_read);
    EXPECT_EQ(EraseFile("C:\\ro.txt"), Step::Skip);
    EXPECT_TRUE(fs::exists(P("c/ro.txt")));
    Write("c/ok.txt", "o");
    EXPECT_EQ(EraseFile("C:\\ok.txt"), Step::GoOn);
    EXPECT_FALSE(fs::exists(P("c/ok.txt")));
}

}  // namespace
