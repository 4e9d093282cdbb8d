// The operations on an exFAT volume, as on a USB stick: no unnamed temporary files (a copy is
// written under a hidden temporary name), no extended attributes, no links, and names that ignore
// case. Each operation runs over a small fixture there; afterwards every file holds its data where
// it should, nothing else is left, and what the volume cannot do is said, never paid for with a file.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "mainloop_fixture.h"
#include "tests/exfat_volume.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

constexpr KeyCode kF12 = 0x8600;
constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK: every file marked

using Files = std::map<std::string, std::string>;

class ExfatScreen : public MainLoopScreen {
protected:
    static void Put(const fs::path& p, const std::string& data) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The files of a folder by name (folders as "<dir>").
    static Files Listing(const fs::path& dir) {
        Files out;
        for (auto& e : fs::directory_iterator(dir))
            out[e.path().filename().string()] = e.is_directory() ? "<dir>" : Slurp(e.path());
        return out;
    }
    static void BindF12(const std::string& command) {
        std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str());
    }
};

// One operation over the fixture: the files on drive C (data) and on the exFAT drive D before and
// after, and what the screen must say.
struct Case {
    const char* what;
    bool startOnD;            // the program starts on the exFAT drive (else in C:\data)
    const char* command;      // bound to F12 and run on every file marked
    std::vector<Press> more;  // answers after the command
    Files dataBefore, exfatBefore;
    Files dataAfter, exfatAfter;
    const char* says = nullptr;  // a text the screen shows afterwards
};

const Files kTwo = {{"a.txt", "alpha"}, {"b.txt", "bravo bravo"}};

TEST_F(ExfatScreen, EachOperationKeepsEveryFile) {
    const Case cases[] = {
        {"copy to a new name", false, "COPY NORMAL D:\\", {}, kTwo, {}, kTwo, kTwo},
        {"move to a new name", false, "MOVE NORMAL D:\\", {}, kTwo, {}, {}, kTwo},
        {"move replacing", false, "MOVE REPLACE D:\\", {}, kTwo, {{"a.txt", "old"}}, {}, kTwo},
        {"move within the volume", true, "MOVE NORMAL D:\\SUB", {}, {}, kTwo, {},
         {{"SUB", "<dir>"}}},
        {"copy within the volume", true, "COPY NORMAL D:\\SUB", {}, {}, kTwo, {},
         {{"a.txt", "alpha"}, {"b.txt", "bravo bravo"}, {"SUB", "<dir>"}}},
        {"erase", true, "ERASE NORMAL ERASE", {}, {}, kTwo, {}, {}},
        {"secure erase", true, "ERASE SECURE ERASE", {}, {}, kTwo, {}, {}},
        {"rename the extension", true, "RENAME EXTENSION bak", {}, {}, kTwo, {},
         {{"a.bak", "alpha"}, {"b.bak", "bravo bravo"}}},
        // A change of case only: the new spelling finds the file itself, which the volume numbers as
        // another file.
        {"rename to the same name in capitals", true, "RENAME FILENAME A", {}, {}, {{"a.txt", "alpha"}}, {},
         {{"A.txt", "alpha"}}},
        // No extended attributes to keep the hidden bit in: refused with a word, and the next file too.
        {"attribute hidden", true, "ATTRIBUTE HIDDEN SET", {Typed('c')}, {}, kTwo, {}, kTwo, "Access Denied: D:\\"},
        {"attribute read-only", true, "ATTRIBUTE READONLY SET", {}, {}, kTwo, {}, kTwo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(root);
        fs::remove_all(root / "data");
        fs::create_directories(root / "data");
        // A fresh volume each time: the kernel keeps a name looked up in another spelling for a
        // moment after the file is gone, which would carry one case's files into the next.
        ExfatVolume exfat(root / "exfat.img", root / "exfat");
        if (!exfat.ok()) GTEST_SKIP() << exfat.why();
        for (const auto& [name, data] : c.dataBefore) Put(root / "data" / name, data);
        for (const auto& [name, data] : c.exfatBefore) Put(exfat.dir() / name, data);
        if (std::string(c.command).find("SUB") != std::string::npos) fs::create_directories(exfat.dir() / "SUB");
        extraDrives = "D=" + exfat.dir().string();
        startDir = c.startOnD ? exfat.dir() : root / "data";
        const std::string command = c.command;
        beforeStart = [command] { BindF12(command); };
        std::vector<Press> keys = {kAltF1, kF12, kEnter};
        Append(keys, c.more);
        Run(keys);
        EXPECT_EQ(Listing(root / "data"), c.dataAfter);
        EXPECT_EQ(Listing(exfat.dir()), c.exfatAfter);
        if (fs::exists(exfat.dir() / "SUB")) {
            EXPECT_EQ(Listing(exfat.dir() / "SUB"), kTwo);
        }
        if (c.says) {
            EXPECT_TRUE(ScreenHas(c.says)) << c.says;
        }
    }
}

}  // namespace
