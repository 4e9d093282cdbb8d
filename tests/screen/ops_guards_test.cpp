// Moves that go wrong half way: the move's own check that a copy is whole, attributes that must
// come out of a failed move as they went in, a refused attribute change, and an empty answer.
#include <sys/xattr.h>

#include <cstdio>

#include "mainloop_fixture.h"
#include "platform/files/dos.h"

namespace {

using namespace mainloop_test;

constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK
constexpr KeyCode kF12 = 0x8600;

class OpsGuards : public MainLoopScreen {
protected:
    void TearDown() override {
        host::HostSetPlaceHook(nullptr);
        MainLoopScreen::TearDown();
    }
    // The stored attribute record of a host file ("" for none).
    static std::string Record(const std::filesystem::path& p) {
        char buf[64] = {};
        const ssize_t n = getxattr(p.c_str(), "user.DOSATTRIB", buf, sizeof buf - 1);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
};

// Cuts a copy short just after it is put in place, as a copy that reports more than it wrote.
void CutShort(std::string_view hostTarget, bool placed) {
    if (placed) std::filesystem::resize_file(std::string(hostTarget), 10);
}

}  // namespace

// A move across drives deletes the source only when its copy is all there.
TEST_F(OpsGuards, AMoveKeepsTheSourceOfACopyThatIsNotWhole) {
    Put(root / "data/a.txt", std::string(5000, 'a'));
    std::filesystem::create_directories(root / "dest");
    extraDrives = "D=" + (root / "dest").string();
    BindF12("MOVE NORMAL D:\\", [] { host::HostSetPlaceHook(CutShort); });
    Run({kAltF1, kF12, kEnter});
    EXPECT_TRUE(ScreenHas("Copy is incomplete, the source is kept"));
    EXPECT_EQ(Slurp(root / "data/a.txt"), std::string(5000, 'a'));
}

// Move Normal onto an existing target that is not read-only: Force leaves its attributes alone,
// and when the move then fails the target is as it was, attributes and all.
TEST_F(OpsGuards, AFailedMoveLeavesTheTargetsAttributesAsTheyWere) {
    Put(root / "data/a.txt", "new");
    Put(root / "dest/a.txt", "old");
    const std::string record = host::FormatDosAttrib(0x26);
    ASSERT_EQ(setxattr((root / "dest/a.txt").c_str(), "user.DOSATTRIB", record.data(), record.size(), 0), 0);
    extraDrives = "D=" + (root / "dest").string();
    BindF12("MOVE NORMAL D:\\", [] { host::HostInjectFault(host::HostService::Copy, 1, 5); });
    Run({kAltF1, kF12, kEnter});
    EXPECT_TRUE(ScreenHas("File has a target with same name!!"));
    Run({kAltF1, kF12, kEnter, Typed('f'), Typed('c'), Typed('c')});
    EXPECT_EQ(Slurp(root / "dest/a.txt"), "old");
    EXPECT_EQ(Slurp(root / "data/a.txt"), "new");
    EXPECT_EQ(Record(root / "dest/a.txt"), record);
}

// A read-only target whose bit cannot be taken off: told, and the file is left out.
TEST_F(OpsGuards, AReadOnlyBitThatCannotBeLiftedIsToldAndTheFileLeftOut) {
    Put(root / "data/a.txt", "new");
    Put(root / "dest/a.txt", "old");
    std::filesystem::permissions(root / "dest/a.txt", std::filesystem::perms::owner_read);
    extraDrives = "D=" + (root / "dest").string();
    BindF12("MOVE REPLACE D:\\", [] {
        host::HostInjectFault(host::HostService::SetPathInfo, 1, 5);
        host::HostInjectFault(host::HostService::SetFileMode, 1, 5);
    });
    Run({kAltF1, kF12, kEnter, Typed('f')});
    EXPECT_TRUE(ScreenHas("The Readonly attribute could not be removed"));
    EXPECT_EQ(Slurp(root / "dest/a.txt"), "old");
    EXPECT_EQ(Slurp(root / "data/a.txt"), "new");
}

// "" at "Move marked files to?" names no place: nothing is moved anywhere.
TEST_F(OpsGuards, AnEmptyQuotedTargetMovesNothing) {
    Put(root / "data/a.txt", "a");
    BindF12("MOVE NORMAL");
    std::vector<Press> keys = {kAltF1, kF12, kEnter};
    for (const Press& k : TypedText("\"\"")) keys.push_back(k);
    keys.push_back(kEnter);
    Run(keys);
    EXPECT_EQ(Slurp(root / "data/a.txt"), "a");
    EXPECT_FALSE(std::filesystem::exists(root / "a.txt"));
}
