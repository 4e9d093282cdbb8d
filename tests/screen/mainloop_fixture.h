#pragma once
// The whole program on a headless screen: a temporary folder mapped as drive C, the program started
// in it with StartUp, keys queued beforehand. The run ends when the user quits (status 0) or when
// the queued keys run out (the key read stops the program, which the stop hook turns into an
// exception); either way the screen and every state can be read afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/history.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "control/command_table.h"
#include "control/control_state.h"
#include "control/main_loop.h"
#include "control/program_reset.h"
#include "control/startup.h"
#include "control/startup_screen.h"
#include "filelist/file_list.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "fs/fs_state.h"
#include "menus/menu_bar.h"
#include "platform/terminal/console.h"
#include "platform/files/dos.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view/list_view.h"
#include "view/window.h"
#include "tests/program_stop.h"
#include "tests/temp_folder.h"

namespace mainloop_test {

// How a run ended.
struct RunEnd {
    bool quit = false;       // the main loop returned: StartUp answered status
    bool keysOut = false;    // the queued keys ran out while the program waited for one
    int status = 0;
};

inline constexpr KeyCode kDown = 0x5000, kUp = 0x4800, kPgDn = 0x5100, kPgUp = 0x4900;
inline constexpr KeyCode kHome = 0x4700, kEnd = 0x4F00, kSpace = 0x3920, kEsc = 0x011B;
inline constexpr KeyCode kEnter = 0x1C0D, kTab = 0x0F09, kLeft = 0x4B00, kRight = 0x4D00;
inline constexpr KeyCode kQ = 0x1071, kSlash = 0x352F, kCtrlA = 0x1E01, kCtrlM = 0x320D;

// A key as queued: its code and the modifiers held with it.
struct Press {
    Press(uint16_t c, uint16_t s = 0) : code(c), shift(s) {}  // NOLINT: keys read as plain codes
    uint16_t code;
    uint16_t shift;
};
inline Press Shifted(uint16_t code) { return Press(code, host::kLeftShift); }

// The KeyCode of a typed ASCII character as the keyboard gives it (scan code and character).
inline KeyCode Typed(char c) {
    static const char* const kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
    static const int kFirstScan[] = {0x02, 0x10, 0x1E, 0x2C};
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (c == ' ') return 0x3920;
    for (int r = 0; r < 4; ++r) {
        const char* hit = std::strchr(kRows[r], lower);
        if (hit && lower != '\0') return static_cast<KeyCode>((kFirstScan[r] + (hit - kRows[r])) << 8 | uint8_t(c));
    }
    return static_cast<KeyCode>(uint8_t(c));
}
inline std::vector<Press> TypedText(const std::string& text) {
    std::vector<Press> keys;
    for (char c : text) keys.push_back(Typed(c));
    return keys;
}

class MainLoopScreen : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::filesystem::path oldCwd;
    std::vector<std::pair<Opt, char>> options;
    std::filesystem::path driveRoot;  // drive C; the temporary folder unless a test changes it
    std::filesystem::path startDir;   // where the program starts; the data folder unless changed
    bool expectStop = false;          // a stop other than running out of keys is what the test wants
    std::string extraDrives;          // more VELTA_DRIVES entries after drive C ("D=/x;A=/y,short")
    std::function<void()> beforeStart;  // runs after the reset, before StartUp (plug-ins, settings)
    std::vector<uint16_t> typedMeanwhile;  // keys typed while a long run works (next run only)

    void SetUp() override {
        // Another test may have left the process in a folder it has since removed.
        std::error_code ec;
        oldCwd = std::filesystem::current_path(ec);
        if (ec) {
            // Children started by the test (a shell, a traced copy of this program) need a folder to start in.
            oldCwd = std::filesystem::temp_directory_path();
            std::filesystem::current_path(oldCwd, ec);
        }
        root = MakeTempFolder("velta-mainloop-");
        std::filesystem::create_directories(root / "data");
        driveRoot = root;
        startDir = root / "data";
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::current_path(oldCwd, ec);
        if (ec) std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        unsetenv("VELTA_DRIVES");
        std::filesystem::remove_all(root, ec);
    }

    // Sets an option for the next run (each run starts from the built-in settings).
    void SetOption(Opt o, char c) { options.emplace_back(o, c); }

    // A file of the given size in the data folder (or a subfolder of it).
    void MakeFile(const std::string& name, size_t size = 10) {
        const auto p = root / "data" / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << std::string(size, 'x');
    }
    void MakeDir(const std::string& name) { std::filesystem::create_directories(root / "data" / name); }

    // A host file with the given data (its folders made), and a host file's data.
    static void Put(const std::filesystem::path& p, const std::string& data) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // F12 runs command in the next run; more runs after it is bound (faults to inject, more settings).
    void BindF12(const std::string& command, std::function<void()> more = {}) {
        beforeStart = [command, more] {
            std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str());
            if (more) more();
        };
    }

    // F2 (key 0x3C00) runs command in the next run.
    static constexpr KeyCode kF2 = 0x3C00;
    void BindF2(const std::string& command) {
        beforeStart = [command] { std::snprintf(Settings().keyCommands[1], 64, "%s", command.c_str()); };
    }
    // With the list sorted by name, ".." comes first and then the names in order: these keys mark the
    // first n entries after it.
    static std::vector<Press> MarkFirst(int n) {
        std::vector<Press> keys{kHome};
        for (int i = 0; i < n; ++i) {
            keys.push_back(kDown);
            keys.push_back(kSpace);
        }
        return keys;
    }
    static void Append(std::vector<Press>& keys, const std::vector<Press>& more) {
        keys.insert(keys.end(), more.begin(), more.end());
    }

    // Starts the program in the data folder with the keys queued (shift: the modifiers they carry)
    // and runs it until it quits or the keys run out.
    RunEnd Run(const std::vector<Press>& keys, int rows = 25, int cols = 80,
               std::vector<std::string> args = {}) {
        ResetProgramState();
        for (const auto& [o, c] : options) Settings().optionFlags[static_cast<int>(o)] = c;
        if (beforeStart) beforeStart();
        StopsThrow();
        // A fixed capacity keeps the footer's free space steady while other tests write to the disk.
        setenv("VELTA_DRIVES", ("C=" + driveRoot.string() + ",size=1073741824;" + extraDrives).c_str(), 1);
        std::filesystem::current_path(startDir);
        EXPECT_EQ(host::ConsoleOpen(host::Backend::Headless, rows, cols), 0);
        Queue(keys);
        host::HeadlessPushTypedMeanwhile(std::exchange(typedMeanwhile, {}));
        std::vector<std::string> argStore{"velta"};
        for (auto& a : args) argStore.push_back(a);
        std::vector<char*> argv;
        for (auto& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        RunEnd end;
        try {
            end.status = StartUp(static_cast<int>(argStore.size()), argv.data());
            end.quit = true;
        } catch (const Stopped& s) {
            end.status = s.status;
            end.keysOut = s.status == host::kRcInputExhausted;
            if (!end.keysOut && !expectStop) ADD_FAILURE() << "stopped with " << s.status << ": " << s.text;
        }
        return end;
    }

    static void Queue(const std::vector<Press>& keys) {
        for (const Press& k : keys) host::HeadlessPushKeys({k.code}, k.shift);
    }

    static std::string Row(int r) { return host::HeadlessRowText(r); }
    static std::string Text(int row, int from, int n) {
        std::string out;
        for (int c = from; c < from + n; ++c) {
            const char32_t ch = host::HeadlessCell(row, c).ch;
            if (ch == host::WideTail) continue;
            if (ch < 0x80) {
                out += static_cast<char>(ch);
            } else if (ch < 0x800) {
                out += static_cast<char>(0xC0 | (ch >> 6));
                out += static_cast<char>(0x80 | (ch & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (ch >> 12));
                out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (ch & 0x3F));
            }
        }
        return out;
    }
    static bool ScreenHas(const std::string& text) {
        for (int r = 0; r < screenState.screenRows; ++r)
            if (Row(r).find(text) != std::string::npos) return true;
        return false;
    }
    static int FooterRow() { return screenState.listLast + 6; }

    // The name of the entry at display position p, and of the current entry.
    static std::string NameAt(int32_t p) { return Name(static_cast<int>(fileList.order[p])); }
    static std::string CurrentName() { return NameAt(windowState.current); }
    static uint8_t MarkAt(int32_t p) { return fileList.marks[fileList.order[p]]; }
    static int32_t PositionOf(const std::string& name) {
        for (int32_t p = 0; p < fileList.visibleCount(); ++p)
            if (NameAt(p) == name) return p;
        return -1;
    }

    // The window invariants and the marked counters recounted from the mark bytes.
    static ::testing::AssertionResult StateOk() {
        std::string why;
        if (!CheckWindowInvariants(&why)) return ::testing::AssertionFailure() << "window: " << why;
        int32_t files = 0, dirs = 0;
        uint64_t bytes = 0;
        for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            if (fileList.marks[e] != SetMarkChar()) continue;
            (IsFile(e) ? files : dirs)++;
            bytes += fileList.sizes[e];
        }
        if (files != fileList.markedFiles || dirs != fileList.markedDirs || bytes != fileList.markedBytes)
            return ::testing::AssertionFailure()
                   << "counters " << fileList.markedFiles << "/" << fileList.markedDirs << "/"
                   << fileList.markedBytes << " but marks say " << files << "/" << dirs << "/" << bytes;
        const int lm = listView.markMode;
        if (lm < 0 || lm > 2) return ::testing::AssertionFailure() << "mark mode " << lm;
        return ::testing::AssertionSuccess();
    }
};

}  // namespace mainloop_test

// The same check for plain function pointers (the main loop's per-key hook).
inline ::testing::AssertionResult MainLoopScreen_StateOk() {
    struct Access : mainloop_test::MainLoopScreen {
        static ::testing::AssertionResult Check() { return StateOk(); }
    };
    return Access::Check();
}
