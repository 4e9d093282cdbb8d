// Esc stops a long copy, move, erase or secure erase: between files after a question, inside one
// large file at its progress steps; what was done stays done and nothing is left half made.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "mainloop_fixture.h"
#include "ops/ops_state.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK
constexpr KeyCode kF12 = 0x8600;
constexpr uint64_t kLarge = 80ull << 20;

class StopScreen : public MainLoopScreen {
protected:
    void BindF12(const std::string& command) {
        beforeStart = [command] { std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str()); };
    }
    fs::path D(const std::string& rel) const { return root / "data" / rel; }
    // A sparse file of size bytes: large without filling the disk.
    void MakeSparse(const std::string& name, uint64_t size) {
        std::ofstream(D(name)).close();
        fs::resize_file(D(name), size);
    }
    int Strays() {
        int n = 0;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.path().filename().string().rfind(".velta-copy-", 0) == 0) ++n;
        return n;
    }
    // Sorted by name so that a.txt is done first.
    RunEnd Go(const std::vector<Press>& keys) { return Run(keys, 25, 80, {"/SFA"}); }
};

}  // namespace

// Esc typed during the first file is seen before the second: S stops there, G goes on.
TEST_F(StopScreen, EscBetweenFilesAsksAndStopsAfterTheFileOrGoesOn) {
    struct Case {
        const char* command;
        char answer;
        bool rest;  // the second and third file were worked on
    };
    const Case cases[] = {
        {"COPY NORMAL C:\\BAK", 's', false}, {"COPY NORMAL C:\\BAK", 'g', true},
        {"MOVE NORMAL D:\\", 's', false},    {"MOVE NORMAL D:\\", 'g', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.answer);
        fs::remove_all(root / "data");
        fs::remove_all(root / "bak");
        fs::remove_all(root / "other");
        fs::create_directories(root / "bak");
        fs::create_directories(root / "other");
        MakeFile("a.txt", 5);
        MakeFile("b.txt", 6);
        MakeFile("c.txt", 7);
        extraDrives = "D=" + (root / "other").string();
        BindF12(c.command);
        const bool move = c.command[0] == 'M';
        const fs::path target = move ? root / "other" : root / "bak";
        typedMeanwhile = {'x', kEsc};
        // Enter ends the look at the marks that the bound command opens with.
        Go({kAltF1, kF12, kEnter, Typed(c.answer), kDown});
        EXPECT_TRUE(fs::exists(target / "a.txt"));
        EXPECT_EQ(fs::exists(target / "b.txt"), c.rest);
        EXPECT_EQ(fs::exists(target / "c.txt"), c.rest);
        if (move) {
            EXPECT_EQ(fs::exists(D("b.txt")), !c.rest) << "a file not moved stays";
        }
        // What was not done stays marked, to be done later.
        EXPECT_EQ(fileList.markedFiles, c.rest ? 0 : 2);
        EXPECT_EQ(host::HeadlessPendingTypedMeanwhile(), 0);
        EXPECT_EQ(Strays(), 0);
        EXPECT_TRUE(StateOk());
    }
}

TEST_F(StopScreen, StoppedEraseKeepsTheRestAndSaysSo) {
    MakeFile("a.txt", 5);
    MakeFile("b.txt", 6);
    MakeFile("c.txt", 7);
    typedMeanwhile = {kEsc};
    std::vector<Press> keys = MarkFirst(3);
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e'), Typed('s')});
    Go(keys);
    EXPECT_TRUE(ScreenHas("Erase operation was stopped"));
    EXPECT_FALSE(fs::exists(D("a.txt")));
    EXPECT_TRUE(fs::exists(D("b.txt")));
    EXPECT_TRUE(fs::exists(D("c.txt")));
    EXPECT_EQ(fileList.markedFiles, 2);
    EXPECT_EQ(fileList.totalBytes, 13u);
    // The box counts the one file done.
    EXPECT_NE(Row(19).find("1 "), std::string::npos) << Row(19);
}

TEST_F(StopScreen, EscInsideALargeCopyLeavesNoPartialTarget) {
    MakeSparse("big.bin", kLarge);
    MakeFile("small.txt", 3);
    fs::create_directories(root / "bak");
    typedMeanwhile = {kEsc};
    std::vector<Press> keys = MarkFirst(2);
    Append(keys, {Typed('c'), kEnter, kEnter});
    Append(keys, TypedText("C:\\bak"));
    Append(keys, {kEnter, Typed('s')});
    Go(keys);
    EXPECT_TRUE(ScreenHas("Copy operation was stopped"));
    EXPECT_FALSE(fs::exists(root / "bak/big.bin"));
    EXPECT_FALSE(fs::exists(root / "bak/small.txt")) << "the run ends with the stopped file";
    EXPECT_EQ(Strays(), 0);
    EXPECT_EQ(fs::file_size(D("big.bin")), kLarge);
    EXPECT_EQ(fileList.markedFiles, 2);
}

TEST_F(StopScreen, GoOnInsideALargeCopyFinishesIt) {
    MakeSparse("big.bin", kLarge);
    fs::create_directories(root / "bak");
    typedMeanwhile = {kEsc};
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('c'), kEnter, kEnter});
    Append(keys, TypedText("C:\\bak"));
    Append(keys, {kEnter, Typed('g')});
    Go(keys);
    EXPECT_TRUE(ScreenHas("Copy operation is complete"));
    EXPECT_EQ(fs::file_size(root / "bak/big.bin"), kLarge);
}

TEST_F(StopScreen, EscInsideASecureErasePassNamesTheFileLeftHalfOverwritten) {
    MakeSparse("big.bin", kLarge);
    typedMeanwhile = {kEsc};
    std::vector<Press> keys = MarkFirst(1);
    Append(keys, {Typed('e'), Typed('s'), kEnter, Typed('e'), Typed('s')});
    Go(keys);
    EXPECT_TRUE(ScreenHas("Stopped: the file is left partly overwritten"));
    EXPECT_TRUE(ScreenHas("C:\\data\\big.bin"));
    EXPECT_TRUE(fs::exists(D("big.bin")));
    EXPECT_EQ(fileList.markedFiles, 1);
}

TEST_F(StopScreen, KeysTypedDuringARunAreNotTakenAsAnswers) {
    MakeFile("a.txt", 5);
    MakeFile("b.txt", 6);
    fs::create_directories(root / "bak");
    typedMeanwhile = {'j', 'q', kEnter};
    BindF12("COPY NORMAL C:\\BAK");
    Go({kAltF1, kF12, kEnter});
    EXPECT_TRUE(fs::exists(root / "bak/b.txt"));
    EXPECT_EQ(host::HeadlessPendingTypedMeanwhile(), 0);
    EXPECT_FALSE(ScreenHas("Stop after this file?"));
}
