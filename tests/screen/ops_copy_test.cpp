// Copy, subcopy and move run through the menu bar and as commands, on real folders.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "fs/fs_services.h"
#include "mainloop_fixture.h"
#include "ops/ops_state.h"

namespace {

using namespace mainloop_test;

constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK
constexpr KeyCode kF12 = 0x8600;

class OpsCopyScreen : public MainLoopScreen {
protected:
    std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const std::string& rel, const std::string& data) {
        const auto p = root / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    // Keys typing text, then Enter.
    static std::vector<Press> Line(const std::string& text) {
        std::vector<Press> keys = TypedText(text);
        keys.push_back(kEnter);
        return keys;
    }
    static std::vector<Press> Cat(std::initializer_list<std::vector<Press>> parts) {
        std::vector<Press> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    // F12 bound to a command line.
    void BindF12(const std::string& command) {
        beforeStart = [command] { std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str()); };
    }
    // Stray temporaries of the copy service anywhere under root.
    int Strays() {
        int n = 0;
        for (auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.path().filename().string().rfind(".velta-copy-", 0) == 0) ++n;
        return n;
    }
    // The ".LONGNAME" of a DOS path (the drive table of the last run is still in place).
    static std::string LongNameOf(const std::string& dosPath) {
        std::string value;
        GetLongName(dosPath, value);
        return value;
    }
};

}  // namespace

TEST_F(OpsCopyScreen, CopyNormalFromTheMenuCreatesTheTargetAndCompletes) {
    MakeFile("one.txt", 100);
    MakeFile("two.txt", 2000);
    MakeDir("sub");
    Run(Cat({{kAltF1, Typed('c'), kEnter, kEnter}, Line("C:\\bak"), {Typed('y'), kDown}}));
    EXPECT_EQ(Slurp(root / "bak/one.txt"), std::string(100, 'x'));
    EXPECT_EQ(Slurp(root / "bak/two.txt"), std::string(2000, 'x'));
    EXPECT_FALSE(std::filesystem::exists(root / "bak/sub"));
    // SAFEMARK "Y": every copied file is put aside.
    EXPECT_EQ(fileList.markedFiles, 0);
    EXPECT_EQ(Strays(), 0);
    EXPECT_TRUE(StateOk());
}

TEST_F(OpsCopyScreen, CompletionMessageHandsItsKeyBack) {
    MakeFile("a.txt");
    MakeFile("b.txt");
    MakeFile("c.txt");
    std::filesystem::create_directories(root / "bak");
    // The Down that closes the message moves the list.
    Run(Cat({{kAltF1, Typed('c'), kEnter, kEnter}, Line("C:\\bak"), {kDown}}));
    EXPECT_TRUE(ScreenHas("Copy operation is complete") || windowState.current > 0);
    EXPECT_EQ(mainLoopState.pendingKey, 0);
    EXPECT_TRUE(std::filesystem::exists(root / "bak/c.txt"));
}

TEST_F(OpsCopyScreen, CopyCommandWithTargetAsksNothing) {
    MakeFile("a.txt", 5);
    std::filesystem::create_directories(root / "bak");
    BindF12("COPY NORMAL C:\\BAK");
    SetOption(Opt::SAFEMARK, 'N');
    Run({kAltF1, kF12, kEnter});
    EXPECT_EQ(Slurp(root / "bak/a.txt"), "xxxxx");
    EXPECT_FALSE(ScreenHas("Copy operation is complete"));
    EXPECT_EQ(fileList.markedFiles, 1) << "SAFEMARK N keeps the marks";
}

TEST_F(OpsCopyScreen, CopyOntoItselfIsRefusedAndNeverTruncated) {
    MakeFile("a.txt", 50);
    extraDrives = "D=" + (root / "data").string();
    BindF12("COPY NORMAL C:\\DATA");
    Run({kAltF1, kF12, kEnter});
    EXPECT_TRUE(ScreenHas("Source and target are the same file"));
    EXPECT_EQ(Slurp(root / "data/a.txt"), std::string(50, 'x'));

    // The same name in the same folder is skipped without a word.
    BindF12("COPY NORMAL D:\\");
    Run({kAltF1, kF12, kEnter});
    EXPECT_EQ(Slurp(root / "data/a.txt"), std::string(50, 'x'));
}

TEST_F(OpsCopyScreen, LongNamesGetShortNamesOnADisketteAndComeBack) {
    MakeFile("my long file.text", 30);
    MakeFile("readme.txt", 3);
    std::filesystem::create_directories(root / "floppy");
    extraDrives = "A=" + (root / "floppy").string() + ",removable,short,size=1457664";
    BindF12("COPY NORMAL A:\\");
    Run({kAltF1, kF12, kEnter});
    EXPECT_EQ(Slurp(root / "floppy/MY_LONG_.TEX"), std::string(30, 'x'));
    EXPECT_EQ(LongNameOf("A:\\MY_LONG_.TEX"), "my long file.text");
    EXPECT_TRUE(std::filesystem::exists(root / "floppy/README.TXT"));
    EXPECT_EQ(LongNameOf("A:\\README.TXT"), "");

    // Back from the diskette: the long name again, and no ".LONGNAME" on the copy.
    std::filesystem::create_directories(root / "back");
    startDir = root / "floppy";
    BindF12("COPY NORMAL C:\\BACK");
    Run({kAltF1, kF12, kEnter});
    EXPECT_EQ(Slurp(root / "back/my long file.text"), std::string(30, 'x'));
    EXPECT_EQ(LongNameOf("C:\\back\\my long file.text"), "");
}

TEST_F(OpsCopyScreen, ALongNameEndingInADotGetsAShortNameWithoutIt) {
    MakeFile("trail.", 4);
    MakeFile("a longer name.", 5);
    std::filesystem::create_directories(root / "floppy");
    extraDrives = "A=" + (root / "floppy").string() + ",removable,short,size=1457664";
    BindF12("COPY NORMAL A:\\");
    Run({kAltF1, kF12, kEnter});
    EXPECT_FALSE(ScreenHas("Critical Error"));
    EXPECT_EQ(Slurp(root / "floppy/TRAIL"), "xxxx");
    EXPECT_EQ(LongNameOf("A:\\TRAIL"), "trail.");
    EXPECT_EQ(Slurp(root / "floppy/A_LONGER"), "xxxxx");
    EXPECT_EQ(LongNameOf("A:\\A_LONGER"), "a longer name.");
}

TEST_F(OpsCopyScreen, UpdateExistAndMissingJudgeTheNameAFileReallyGetsOnAShortDrive) {
    // Two long names that shorten alike: "my long file.text" has MY_LONG_.TEX on the diskette, so
    // "my long file.texture" belongs under MY_LONG_.000.
    const auto floppy = root / "floppy";
    extraDrives = "A=" + floppy.string() + ",removable,short,size=1457664";
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto hours = [&](int h) { return now - std::chrono::hours(h); };
    struct Case {
        const char* command;
        bool numberedThere;  // MY_LONG_.000 is on the diskette, holding "old"
        bool numberedAfter;  // it is there after the run
        const char* numberedData;
        int otherAge;  // hours; the source is 5 hours old, MY_LONG_.000 10
    } cases[] = {
        {"COPY UPDATE A:\\", true, true, "new", 1},   // older than the source: replaced
        {"COPY EXIST A:\\", false, false, "", 10},    // not there: nothing is created
        {"COPY EXIST A:\\", true, true, "new", 1},
        {"COPY MISSING A:\\", false, true, "new", 1},  // not there: copied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.numberedThere ? " with .000" : ""));
        std::filesystem::remove_all(root / "data");
        std::filesystem::remove_all(floppy);
        std::filesystem::create_directories(floppy);
        Put("data/my long file.texture", "new");
        std::filesystem::last_write_time(root / "data/my long file.texture", hours(5));
        // The other file's short name: a judge looking at it is misled.
        Put("floppy/MY_LONG_.TEX", "other");
        std::filesystem::last_write_time(floppy / "MY_LONG_.TEX", hours(c.otherAge));
        ASSERT_EQ(setxattr((floppy / "MY_LONG_.TEX").c_str(), "user..LONGNAME", "my long file.text", 17, 0), 0)
            << "no user attributes here";
        if (c.numberedThere) {
            Put("floppy/MY_LONG_.000", "old");
            std::filesystem::last_write_time(floppy / "MY_LONG_.000", hours(10));
            ASSERT_EQ(setxattr((floppy / "MY_LONG_.000").c_str(), "user..LONGNAME", "my long file.texture", 20, 0), 0);
        }
        BindF12(c.command);
        Run({kAltF1, kF12, kEnter});
        EXPECT_EQ(Slurp(floppy / "MY_LONG_.TEX"), "other");
        EXPECT_EQ(std::filesystem::exists(floppy / "MY_LONG_.000"), c.numberedAfter);
        if (c.numberedAfter) {
            EXPECT_EQ(Slurp(floppy / "MY_LONG_.000"), c.numberedData);
        }
        EXPECT_FALSE(std::filesystem::exists(floppy / "MY_LONG_.001"));
    }
}

TEST_F(OpsCopyScreen, SubcopyKeepsTheTreeBelowTheTarget) {
    MakeFile("src/a/one.txt", 7);
    MakeFile("src/b/two.txt", 8);
    startDir = root / "data";
    BindF12("SUBCOPY NORMAL C:\\TREE");
    Run({kF12}, 25, 80, {"/T"});
    // Nothing marked: nothing happens. Mark everything and go.
    Run({kAltF1, kF12, kEnter, Typed('g')}, 25, 80, {"/T"});
    EXPECT_EQ(Slurp(root / "TREE/data/src/a/one.txt"), std::string(7, 'x'));
    EXPECT_EQ(Slurp(root / "TREE/data/src/b/two.txt"), std::string(8, 'x'));
}

TEST_F(OpsCopyScreen, MoveWithinADriveRenamesAndTheListFollows) {
    MakeFile("a.txt", 4);
    std::filesystem::create_directories(root / "dest");
    BindF12("MOVE NORMAL C:\\DEST");
    SetOption(Opt::SAFEMARK, 'N');
    Run({kAltF1, kF12, kEnter});
    EXPECT_FALSE(std::filesystem::exists(root / "data/a.txt"));
    EXPECT_EQ(Slurp(root / "dest/a.txt"), "xxxx");
    const int32_t p = PositionOf("a.txt");
    ASSERT_GE(p, 0);
    EXPECT_STREQ(Path(static_cast<int>(fileList.order[p])), "C:\\dest\\");
}

TEST_F(OpsCopyScreen, MoveNormalAsksAboutAnExistingTarget) {
    MakeFile("a.txt", 4);
    Put("dest/a.txt", "old");
    BindF12("MOVE NORMAL C:\\DEST");
    Run({kAltF1, kF12, kEnter});
    EXPECT_TRUE(ScreenHas("a.txt - File has a target with same name!!"));
    // Bypass: both stay.
    Run({kAltF1, kF12, kEnter, Typed('b')});
    EXPECT_EQ(Slurp(root / "dest/a.txt"), "old");
    EXPECT_EQ(Slurp(root / "data/a.txt"), "xxxx");
    // Force: replaced.
    Run({kAltF1, kF12, kEnter, Typed('f')});
    EXPECT_EQ(Slurp(root / "dest/a.txt"), "xxxx");
    EXPECT_FALSE(std::filesystem::exists(root / "data/a.txt"));
    EXPECT_EQ(Strays(), 0);
}

TEST_F(OpsCopyScreen, MoveAcrossDrivesCopiesThenDeletes) {
    MakeFile("a.txt", 4000);
    std::filesystem::create_directories(root / "other");
    extraDrives = "D=" + (root / "other").string();
    BindF12("MOVE REPLACE D:\\");
    Run({kAltF1, kF12, kEnter});
    EXPECT_EQ(Slurp(root / "other/a.txt"), std::string(4000, 'x'));
    EXPECT_FALSE(std::filesystem::exists(root / "data/a.txt"));
}

// A subcopy of many small files, most of them copied ahead on the second core: every file arrives
// whole, with its mode, time and extended attributes, the big one too, and nothing else is left.
TEST_F(OpsCopyScreen, ASubcopyOfManySmallFilesKeepsEveryFileWhole) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (int d = 0; d < 3; ++d) {
        for (int f = 0; f < 25; ++f) {
            const std::string rel = "src/d" + std::to_string(d) + "/f" + std::to_string(f) + ".dat";
            // Empty, small, and (once per folder) bigger than a copy made ahead may be.
            const size_t size = f == 0 ? 0 : f == 12 ? (3u << 19) : static_cast<size_t>(f * 97 + d);
            std::string data;
            for (size_t i = 0; i < size; ++i) data.push_back(static_cast<char>('a' + (i + f + d) % 26));
            Put(root / "data" / rel, data);
            const fs::path p = root / "data" / rel;
            fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(24 * (f + 1)));
            if (f % 5 == 1) fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
            if (f % 7 == 3) setxattr(p.c_str(), "user.note", rel.data(), rel.size(), 0);
            files.push_back(rel);
        }
    }
    startDir = root / "data";
    // Drive C has an emulated size, where nothing is copied ahead: the target is another drive.
    fs::create_directories(root / "out");
    extraDrives = "D=" + (root / "out").string();
    const uint64_t usedBefore = host::HostCopyAheadUsed();
    beforeStart = [] {
        std::snprintf(Settings().keyCommands[41], 64, "%s", "SUBCOPY NORMAL D:\\TREE");
        host::HostCopyAheadPatient(true);
    };
    Run({kAltF1, kF12, kEnter, Typed('g')}, 25, 80, {"/T"});
    // With one core nothing is copied ahead, and every file is copied in its turn.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(host::HostCopyAheadUsed() - usedBefore, 60u);
    }
    size_t copied = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "out/TREE"))
        if (e.is_regular_file()) ++copied;
    EXPECT_EQ(copied, files.size());
    for (const std::string& rel : files) {
        SCOPED_TRACE(rel);
        const fs::path from = root / "data" / rel, to = root / "out/TREE/data" / rel;
        EXPECT_EQ(Slurp(to), Slurp(from));
        struct stat s, t;
        ASSERT_EQ(stat(from.c_str(), &s), 0);
        ASSERT_EQ(stat(to.c_str(), &t), 0);
        EXPECT_EQ(t.st_mode, s.st_mode);
        EXPECT_EQ(t.st_mtim.tv_sec, s.st_mtim.tv_sec);
        char a[64] = {}, b[64] = {};
        EXPECT_EQ(getxattr(to.c_str(), "user.note", a, sizeof a), getxattr(from.c_str(), "user.note", b, sizeof b));
        EXPECT_STREQ(a, b);
    }
    EXPECT_EQ(Strays(), 0);
}
