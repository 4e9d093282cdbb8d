// The VELTA_FAULT test switch: what it arms, and that refused text arms nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/console.h"
#include "platform/terminal/console_state.h"
#include "platform/fault_env.h"
#include "tests/unit/platform_fixture.h"

namespace {

class FaultSwitch : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        Map("C=c");
    }
    // Return codes of n key reads, each with a key waiting.
    std::vector<int> KeyReads(int n) {
        std::vector<int> rcs;
        for (int i = 0; i < n; ++i) {
            // The key is pushed right before its read, so the waiting read finds input at once and
            // a nonzero code can only come from an armed fault.
            host::HeadlessPushKeys({static_cast<uint16_t>(0x1E61 + i)});
            host::KbdKeyInfo k;
            rcs.push_back(host::KbdCharIn(k, host::kKbdWait));
        }
        return rcs;
    }
    // Drive and map are thrown away; each call also moves an armed disk fault one call nearer.
    int CurrentDiskRc() {
        int drive = 0;
        uint32_t map = 0;
        return host::DosQueryCurrentDisk(drive, map);
    }
};

TEST_F(FaultSwitch, RefusedTextArmsNothing) {
    const char* refused[] = {
        "KbdCharIn",             "KbdCharIn:1",          "KbdCharIn:0:5",        "KbdCharIn:1:0",
        "KbdCharIn:-1:5",        "KbdCharIn:1:-5",       "KbdCharIn:1:65536",    "KbdCharIn:1:5x",
        "KbdCharIn: 1:5",        "KbdCharIn:1:+5",       "KbdCharIn:1:5:7",      ":1:5",
        "NoSuchService:1:5",     "KbdCharIn:1:5,",       ",KbdCharIn:1:5",       "KbdCharIn:1:5,KbdCharIn:2:6",
        "QueryCurrentDisk:1:21,NoSuchService:1:5",        "QueryCurrentDisk:1:21;KbdCharIn:1:5",
        "KbdCharIn:99999999:5",  "kbdcharin:1:5",
    };
    // Two key reads, because one entry names calls 1 and 2. The disk query catches lists whose
    // valid first part was armed before the bad part was met: it would then return 21.
    for (const char* text : refused) {
        EXPECT_FALSE(host::HostFaultsFromText(text)) << text;
        EXPECT_EQ(KeyReads(2), (std::vector<int>{0, 0})) << text;
        EXPECT_EQ(CurrentDiskRc(), 0) << text;
    }
}

TEST_F(FaultSwitch, KeyFaultCountsOnlyReadsThatCarryAKey) {
    // Five events are queued and the fault is set for the second key. If the shift report counted,
    // 31 would already come from the second read; instead it comes from the fourth, which loses
    // 0x3062, so the fifth read delivers 0x2E63.
    ASSERT_TRUE(host::HostFaultsFromText("KbdCharIn:2:31"));
    host::HeadlessPushKeys({0x1E61});
    host::HeadlessPushShift(host::kLeftShift);
    host::HeadlessResize(30, 90);
    host::HeadlessPushKeys({0x3062, 0x2E63});
    host::KbdKeyInfo k;
    EXPECT_EQ(host::KbdCharIn(k, host::kKbdWait), 0);
    EXPECT_EQ(k.code(), 0x1E61);
    EXPECT_EQ(host::KbdCharIn(k, host::kKbdWait), 0);  // the modifier report
    EXPECT_EQ(host::KbdCharIn(k, host::kKbdWait), 0);  // the resize
    EXPECT_EQ(k.code(), host::kKeyResized);
    EXPECT_EQ(host::KbdCharIn(k, host::kKbdWait), 31);  // the second key fails and is used up
    EXPECT_EQ(host::KbdCharIn(k, host::kKbdWait), 0);
    EXPECT_EQ(k.code(), 0x2E63);
    EXPECT_EQ(KeyReads(3), (std::vector<int>{0, 0, 0})) << "a fault fires once";
}

TEST_F(FaultSwitch, FileAndKeyFaultsTogether) {
    // Each service keeps its own count: the three disk queries leave the key fault waiting for the
    // first key read. 65535 is the highest code accepted, as 65536 is refused above.
    ASSERT_TRUE(host::HostFaultsFromText("DosQueryCurrentDisk:2:21,KbdCharIn:1:65535"));
    EXPECT_EQ(CurrentDiskRc(), 0);
    EXPECT_EQ(CurrentDiskRc(), 21);
    EXPECT_EQ(CurrentDiskRc(), 0);
    EXPECT_EQ(KeyReads(2), (std::vector<int>{65535, 0}));
}

TEST_F(FaultSwitch, EmptyTextArmsNothing) {
    // Unlike the refused forms, this text is accepted, yet both services still answer 0.
    EXPECT_TRUE(host::HostFaultsFromText(""));
    EXPECT_EQ(KeyReads(1), (std::vector<int>{0}));
    EXPECT_EQ(CurrentDiskRc(), 0);
}

}  // namespace
