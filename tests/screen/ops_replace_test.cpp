// What a copy or move does to files that are already there: a list entry of a file it replaced stops
// standing for the new file, a file it wrote is never replaced later in the same run (case twins
// arrive as twins), and an old file is rewritten in place only when the user says so.
#include <sys/xattr.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "filelist/list_check.h"
#include "mainloop_fixture.h"
#include "tests/exfat_volume.h"
#include "tests/mount_guard.h"
#include "view/entry_format.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

constexpr KeyCode kF12 = 0x8600;
constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK: every file marked

class ReplaceScreen : public MainLoopScreen {
protected:
    void Put(const fs::path& p, const std::string& data) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // F12 runs first, F2 second.
    void Bind(const std::string& f12, const std::string& f2 = "") {
        beforeStart = [f12, f2] {
            std::snprintf(Settings().keyCommands[41], 64, "%s", f12.c_str());
            std::snprintf(Settings().keyCommands[1], 64, "%s", f2.c_str());
        };
    }
    // The display position of the entry whose full path is path (any case), -1 when none.
    static int32_t PositionOfPath(const std::string& path) {
        std::string full;
        for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
            EntryFullPath(full, static_cast<int>(fileList.order[p]));
            if (host::NamesEqualNoCase(full, path)) return p;
        }
        return -1;
    }
    static std::vector<Press> MarkAt(int32_t p) {
        std::vector<Press> keys{kHome};
        for (int32_t i = 0; i < p; ++i) keys.push_back(kDown);
        keys.push_back(kSpace);
        return keys;
    }
    // Files in a host folder, by name.
    static std::map<std::string, std::string> Files(const fs::path& dir) {
        std::map<std::string, std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = Slurp(e.path());
        return out;
    }
    static std::string LongName(const fs::path& p) {
        char value[300];
        const ssize_t n = getxattr(p.c_str(), "user..LONGNAME", value, sizeof value);
        return n < 0 ? std::string() : std::string(value, static_cast<size_t>(n));
    }
    // The three case twins in the start folder data/src.
    const std::map<std::string, std::string> twins = {{"case.txt", "one"}, {"Case.Txt", "two two"}, {"CASE.TXT", "three"}};
    void PutTwins() {
        fs::remove_all(root / "data/src");
        for (const auto& [name, data] : twins) Put(root / "data/src" / name, data);
        startDir = root / "data/src";
    }
    static bool Moving(const std::string& command) { return command.rfind("MOVE", 0) == 0; }
    // After a copy every twin is still there; after a move only those not written to the target.
    void ExpectSourcesKept(const std::string& command, const std::map<std::string, std::string>& arrived) {
        std::set<std::string> arrivedData;
        for (const auto& [name, data] : arrived) arrivedData.insert(data);
        for (const auto& [name, data] : twins) {
            const fs::path src = root / "data/src" / name;
            if (!Moving(command) || !arrivedData.count(data)) {
                EXPECT_EQ(Slurp(src), data) << name << " lost";
            } else {
                EXPECT_FALSE(fs::exists(src)) << name << " moved but still there";
            }
        }
    }
};

// C:\A\X.TXT (12 bytes) is moved over C:\B\X.TXT (4 bytes) while both are listed: the entry of the
// old 4-byte file is gone, not a second name for the moved one, and an erase through it finds nothing.
TEST_F(ReplaceScreen, AnEntryOfAReplacedFileIsGoneAndItsEraseDeletesNothing) {
    for (const char* command : {"MOVE REPLACE C:\\DATA\\B"}) {
        SCOPED_TRACE(command);
        fs::remove_all(root / "data");
        Put(root / "data/a/X.TXT", "twelve bytes");
        Put(root / "data/b/X.TXT", "four");
        const std::vector<std::string> args = {"C:\\DATA\\A", "C:\\DATA\\B"};
        Run({}, 25, 80, args);
        const int32_t from = PositionOfPath("C:\\DATA\\A\\X.TXT");
        const int32_t old = PositionOfPath("C:\\DATA\\B\\X.TXT");
        ASSERT_GE(from, 0);
        ASSERT_GE(old, 0);
        const int oldEntry = static_cast<int>(fileList.order[old]);

        // Move or copy, then the old entry is marked and erased (the file done is safe-marked).
        SetOption(Opt::SAFEMARK, 'Y');
        Bind(command, "ERASE NORMAL ERASE");
        // Each command starts with the selection mode, which Enter finishes.
        std::vector<Press> keys = MarkAt(from);
        keys.push_back(kF12);
        keys.push_back(kEnter);
        Append(keys, MarkAt(old));
        keys.push_back(kF2);
        keys.push_back(kEnter);
        Run(keys, 25, 80, args);

        EXPECT_EQ(fileList.marks[oldEntry], kMarkErased);
        EXPECT_EQ(Slurp(root / "data/b/X.TXT"), "twelve bytes") << "the new file was erased through the old entry";
        std::string why;
        EXPECT_TRUE(CheckFileList(&why)) << why;
        EXPECT_TRUE(StateOk());
        // The list's total holds the 12-byte file listed once, not the 4 bytes of the old one.
        EXPECT_EQ(fileList.totalBytes, 12u);
    }
}

// The three twins moved or copied with replacing to an empty folder of a target that keeps case,
// on the same drive (a rename) and on another (a copy): three files under their own names.
TEST_F(ReplaceScreen, CaseTwinsArriveAsThreeFiles) {
    for (const char* command : {"MOVE REPLACE C:\\DST", "COPY NORMAL C:\\DST", "MOVE REPLACE D:\\", "COPY NORMAL D:\\"}) {
        SCOPED_TRACE(command);
        PutTwins();
        fs::remove_all(root / "dst");
        fs::remove_all(root / "ddst");
        fs::create_directories(root / "dst");
        fs::create_directories(root / "ddst");
        extraDrives = "D=" + (root / "ddst").string();
        Bind(command);
        Run({kAltF1, kF12, kEnter});
        const fs::path dst = std::string(command).find("C:") != std::string::npos ? root / "dst" : root / "ddst";
        EXPECT_EQ(Files(dst), twins);
        ExpectSourcesKept(command, twins);
    }
}

// Two marked files of one name from two folders: the first one written is not replaced by the
// second; on a drive of short names the second takes a numbered name, with its long name kept.
TEST_F(ReplaceScreen, AFileWrittenEarlierInTheRunIsNeverReplaced) {
    for (const char* command : {"COPY NORMAL C:\\DST", "MOVE REPLACE C:\\DST", "COPY NORMAL A:\\", "MOVE REPLACE A:\\"}) {
        SCOPED_TRACE(command);
        fs::remove_all(root / "data");
        fs::remove_all(root / "dst");
        fs::remove_all(root / "floppy");
        fs::create_directories(root / "dst");
        fs::create_directories(root / "floppy");
        Put(root / "data/a/X.TXT", "from a");
        Put(root / "data/b/X.TXT", "from b");
        extraDrives = "A=" + (root / "floppy").string() + ",short";
        Bind(command);
        const std::vector<std::string> args = {"C:\\DATA\\A", "C:\\DATA\\B"};
        Run({kAltF1, kF12, kEnter, kEnter, kEnter}, 25, 80, args);
        const bool floppy = std::string(command).find("A:") != std::string::npos;
        const auto got = Files(floppy ? root / "floppy" : root / "dst");
        std::set<std::string> data;
        for (const auto& [name, d] : got) data.insert(d);
        if (floppy) {
            EXPECT_EQ(data, (std::set<std::string>{"from a", "from b"}));
            ASSERT_TRUE(got.count("X.000"));
            EXPECT_EQ(LongName(root / "floppy/X.000").c_str(), std::string("X.TXT"));
        } else {
            // The second file is told about and left where it was.
            EXPECT_EQ(got.size(), 1u);
            const std::string kept = got.begin()->second == "from a" ? "data/b/X.TXT" : "data/a/X.TXT";
            EXPECT_EQ(Slurp(root / kept), kept == "data/b/X.TXT" ? "from b" : "from a");
        }
        for (const char* source : {"data/a/X.TXT", "data/b/X.TXT"}) {
            if (!Moving(command)) {
                EXPECT_TRUE(fs::exists(root / source)) << source;
            }
        }
        std::string why;
        EXPECT_TRUE(CheckFileList(&why)) << why;
    }
}

// On a drive of short names the twins are numbered: CASE.TXT, CASE.000, CASE.001, each numbered
// one carrying its own long name.
TEST_F(ReplaceScreen, CaseTwinsOnAShortDriveAreNumbered) {
    for (const char* command : {"COPY NORMAL A:\\", "MOVE REPLACE A:\\"}) {
        SCOPED_TRACE(command);
        PutTwins();
        fs::remove_all(root / "floppy");
        fs::create_directories(root / "floppy");
        extraDrives = "A=" + (root / "floppy").string() + ",short";
        Bind(command);
        Run({kAltF1, kF12, kEnter});
        const auto got = Files(root / "floppy");
        ASSERT_EQ(got.size(), 3u);
        std::set<std::string> data;
        for (const auto& [name, d] : got) {
            data.insert(d);
            if (name == "CASE.TXT") continue;
            EXPECT_TRUE(name == "CASE.000" || name == "CASE.001") << name;
            const std::string longName = LongName(root / "floppy" / name).c_str();
            ASSERT_TRUE(twins.count(longName)) << name << " carries " << longName;
            EXPECT_EQ(twins.at(longName), d) << name;
        }
        EXPECT_EQ(data, (std::set<std::string>{"one", "two two", "three"}));
        ExpectSourcesKept(command, twins);
    }
}

// A target that ignores case (exFAT): the later twins cannot be made beside the first one written,
// and they are refused with a word, never written over it.
TEST_F(ReplaceScreen, CaseTwinsOnATargetThatIgnoresCaseAreRefused) {
    ExfatVolume exfat(root / "exfat.img", root / "exfat");
    if (!exfat.ok()) GTEST_SKIP() << exfat.why();
    for (const char* command : {"COPY NORMAL D:\\", "MOVE REPLACE D:\\"}) {
        SCOPED_TRACE(command);
        PutTwins();
        exfat.Clear();
        extraDrives = "D=" + exfat.dir().string();
        Bind(command);
        Run({kAltF1, kF12, kEnter, kEnter, kEnter});
        const auto got = Files(exfat.dir());
        ASSERT_EQ(got.size(), 1u);
        ExpectSourcesKept(command, got);
    }
}

// A replace that fits only in place of the old file asks first, naming the file; Overwrite writes
// over it, Skip and Esc keep it and go on with the next file, Quit keeps it and stops.
TEST_F(ReplaceScreen, AReplaceThatFitsOnlyInPlaceAsksFirst) {
    const fs::path smallDir = root / "small";
    MountGuard small = MountGuard::Tmpfs(smallDir, "256k");
    if (!small.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string oldData(100 * 1024, 'o'), newData(120 * 1024, 'n');
    struct Case {
        const char* command;
        Press answer;
        bool overwritten;
        bool nextCopied;
    };
    const Case cases[] = {
        {"COPY NORMAL D:\\", Typed('o'), true, true},  {"COPY NORMAL D:\\", Typed('s'), false, true},
        {"COPY NORMAL D:\\", kEsc, false, true},       {"COPY NORMAL D:\\", Typed('q'), false, false},
        {"MOVE REPLACE D:\\", Typed('o'), true, true}, {"MOVE REPLACE D:\\", Typed('s'), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " answer " + std::to_string(c.answer.code));
        fs::remove_all(root / "data");
        for (auto& e : fs::directory_iterator(smallDir)) fs::remove_all(e.path());
        Put(smallDir / "t.bin", oldData);
        Put(root / "data/t.bin", newData);
        Put(root / "data/u.txt", "next");
        // Older, so that it comes after t.bin in the list's newest-first order.
        fs::last_write_time(root / "data/u.txt", fs::last_write_time(root / "data/t.bin") - std::chrono::hours(1));
        extraDrives = "D=" + smallDir.string();
        Bind(c.command);
        // The question waits, naming the file, with the old file untouched.
        Run({kAltF1, kF12, kEnter});
        EXPECT_TRUE(ScreenHas("D:\\t.bin fits only over its old file!"));
        EXPECT_TRUE(ScreenHas("O: Overwrite (the old data are LOST if the copy fails)  S: Skip  Q: Quit"));
        EXPECT_EQ(Slurp(smallDir / "t.bin"), oldData);
        Run({kAltF1, kF12, kEnter, c.answer});
        EXPECT_EQ(Slurp(smallDir / "t.bin"), c.overwritten ? newData : oldData);
        EXPECT_EQ(fs::exists(smallDir / "u.txt"), c.nextCopied);
        // A move keeps its source unless its copy is in place.
        EXPECT_EQ(fs::exists(root / "data/t.bin"), !(Moving(c.command) && c.overwritten));
        if (fs::exists(root / "data/t.bin")) {
            EXPECT_EQ(Slurp(root / "data/t.bin"), newData);
        }
    }
}

}  // namespace
