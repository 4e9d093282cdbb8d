// The boxes of a run's errors name the file they are about, and the progress box under a question
// shows the run as it is.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "mainloop_fixture.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK
constexpr KeyCode kF12 = 0x8600;

class ErrorNamesScreen : public MainLoopScreen {
protected:
    void BindF12(const std::string& command, std::function<void()> more = {}) {
        beforeStart = [command, more] {
            std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str());
            if (more) more();
        };
    }
};

}  // namespace

// The copy of b.txt fails; the box names b.txt, not a.txt before it.
TEST_F(ErrorNamesScreen, CopyErrorsNameTheTarget) {
    struct Case {
        int rc;
        const char* message;
    };
    for (const Case& c : {Case{5, "Access Denied"}, Case{19, "Disk is write protected"}}) {
        SCOPED_TRACE(c.message);
        fs::remove_all(root / "bak");
        fs::create_directories(root / "bak");
        MakeFile("a.txt", 5);
        MakeFile("b.txt", 6);
        const int rc = c.rc;
        BindF12("COPY NORMAL C:\\BAK", [rc] { host::HostInjectFault(host::HostService::Write, 2, rc); });
        // Enter ends the look at the marks that the bound command opens with.
        Run({kAltF1, kF12, kEnter}, 25, 80, {"/SFA"});
        EXPECT_NE(Row(1).find(c.message), std::string::npos) << Row(1);
        // With the message: the answer line under it is the help of the Continue/Retry/Quit menu.
        EXPECT_NE(Row(1).find("C:\\bak\\b.txt"), std::string::npos) << Row(1);
        EXPECT_EQ(Row(1).find("a.txt"), std::string::npos) << Row(1);
        host::HostClearFaults();
    }
}

// A secure erase whose overwrite of the second file fails names that file above "Write error".
TEST_F(ErrorNamesScreen, SecureEraseWriteErrorNamesTheFile) {
    MakeFile("a1.txt", 10);
    MakeFile("a2.txt", 10);
    // Each small file takes three writes and three flushes.
    beforeStart = [] { host::HostInjectFault(host::HostService::Write, 7, 5); };
    std::vector<Press> keys = MarkFirst(2);
    Append(keys, {Typed('e'), Typed('s'), kEnter, Typed('e')});
    Run(keys, 25, 80, {"/SFA"});
    EXPECT_NE(Row(2).find("Write Error"), std::string::npos) << Row(2);
    EXPECT_NE(Row(1).find("C:\\data\\a2.txt"), std::string::npos) << Row(1);
    EXPECT_FALSE(fs::exists(root / "data/a1.txt"));
    host::HostClearFaults();
}

// The third file does not fit on the diskette: the box under the question counts the two copied.
TEST_F(ErrorNamesScreen, TheBoxIsCurrentWhenAFileWillNotFit) {
    fs::create_directories(root / "floppy");
    for (char c : {'1', '2', '3'}) MakeFile(std::string("big") + c + ".bin", 700000);
    extraDrives = "A=" + (root / "floppy").string() + ",removable,short,size=1457664";
    SetOption(Opt::THERMO, 'Y');
    SetOption(Opt::DISKSPACE, 'Y');
    BindF12("COPY NORMAL A:\\");
    Run({kAltF1, kF12, kEnter}, 25, 80, {"/SFA"});
    ASSERT_TRUE(ScreenHas("will not fit, disk is near full!"));
    EXPECT_EQ(Text(19, 40, 2), "2 ") << Row(19);
    // The free space shown is the diskette's now, below what one more file needs.
    uint64_t free = 0;
    bool digits = false;
    for (char ch : Text(8, 40, 11)) {
        if (ch < '0' || ch > '9') continue;
        free = free * 10 + static_cast<uint64_t>(ch - '0');
        digits = true;
    }
    EXPECT_TRUE(digits) << Row(8);
    EXPECT_LT(free, 700000u) << Row(8);
}
