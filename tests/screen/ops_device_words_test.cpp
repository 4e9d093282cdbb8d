// A device word typed at a target prompt means the device: a file of that name in the current
// folder is never written in its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mainloop_fixture.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

// Fixture that makes printing observable: printer output is redirected to a file under the test
// root, so a test can compare what reached the device with what is in the same-named file in the
// data folder.
class DeviceWords : public MainLoopScreen {
protected:
    fs::path printed;
    void SetUp() override {
        MainLoopScreen::SetUp();
        printed = root / "PRINTED";
        // The single quotes keep a root path containing spaces as one shell word. Because >>
        // appends, output from an earlier run stays in the file until it is removed.
        setenv("VELTA_PRINTER", ("cat >>'" + printed.string() + "'").c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variable must go or later tests
        // would inherit this path.
        unsetenv("VELTA_PRINTER");
        MainLoopScreen::TearDown();
    }
    // A file that cannot be opened reads as an empty string, so a print that never happened shows
    // up as a failed comparison.
    std::string Read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const std::string& name, const std::string& data) { std::ofstream(root / "data" / name, std::ios::binary) << data; }
};

// Runs one copy per row, varying letter case, the trailing colon and the menu option.
TEST_F(DeviceWords, ATypedPrinterWordPrintsAndLeavesTheFileOfThatName) {
    const struct {
        const char* label;
        const char* file;      // in the current folder, named like the device
        const char* typed;     // at the target prompt
        char option;           // of the Copy menu
    } cases[] = {
        {"Normal prn", "PRN", "prn", 'n'},
        {"Normal LPT1", "lpt1", "LPT1", 'n'},
        {"Normal prn:", "PRN", "prn:", 'n'},
        {"W/o EAs prn", "prn", "prn", 'w'},
        {"Append lpt2", "LPT2", "lpt2", 'a'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ec;
        // Leftovers would mix rows: on a case-sensitive file system, PRN from the third row would
        // sit beside prn in the fourth.
        for (const auto& e : fs::directory_iterator(root / "data")) fs::remove_all(e.path(), ec);
        fs::remove(printed, ec);
        Put("A.TXT", "new text\n");
        Put(c.file, "the file\n");
        std::vector<Press> keys = MarkFirst(1);  // A.TXT sorts before the device-named file
        Append(keys, {Typed('c'), Typed(c.option), kEnter});
        Append(keys, TypedText(c.typed));
        Append(keys, {kEnter, kDown});
        Run(keys, 25, 80, {"/SFA"});
        // Had lpt2 been taken as a file name, the Append row would leave "the file\nnew text\n"
        // here.
        EXPECT_EQ(Read(root / "data" / c.file), "the file\n");
        EXPECT_EQ(Read(printed), "new text\n");
        EXPECT_EQ(Read(root / "data" / "A.TXT"), "new text\n");
    }
}

// Unlike a copy, a move would give up its source, so the test checks that A.TXT survives as well
// as PRN.
TEST_F(DeviceWords, AMoveToADeviceWordIsRefused) {
    Put("A.TXT", "new text\n");
    Put("PRN", "the file\n");
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('m'), Typed('n'), kEnter});
    Append(keys, TypedText("prn"));
    Append(keys, {kEnter});
    Run(keys, 25, 80, {"/SFA"});
    EXPECT_TRUE(ScreenHas("Files can only be moved to a directory"));
    EXPECT_EQ(Read(root / "data" / "PRN"), "the file\n");
    EXPECT_EQ(Read(root / "data" / "A.TXT"), "new text\n");
    // Existence is tested directly, since Read returns the same empty string for a missing file
    // and an empty one.
    EXPECT_FALSE(fs::exists(printed));
}

}  // namespace
