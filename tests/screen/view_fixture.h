#pragma once
// A headless screen with a hand-made FileList and a temporary folder mapped as drive D, for the list
// view tests. Each colour role gets its own attribute so that a row's colours read back as letters.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "control/control_state.h"
#include "control/program_reset.h"
#include "filelist/file_list.h"
#include "filelist/show_switches.h"
#include "platform/terminal/console.h"
#include "platform/files/dos.h"
#include "settings/country_values.h"
#include "settings/settings_block.h"
#include "sort/thermometer.h"
#include "tests/program_stop.h"
#include "tests/temp_folder.h"
#include "view/list_view.h"
#include "view/window.h"

// Role letters by role index: d DEFAULT, h HEADER, f FOOTING, k MARKFILES, p PFKEYS, B BANNER,
// P POWER; the others never appear on the list view.
constexpr char kViewRoleLetters[] = "MACdhfkpFIWBbHtmTPi";

inline uint16_t PackDate(int y, int m, int d) { return static_cast<uint16_t>(((y - 1980) << 9) | (m << 5) | d); }
inline uint16_t PackTime(int h, int m, int s = 0) { return static_cast<uint16_t>((h << 11) | (m << 5) | (s / 2)); }

class ViewScreen : public ::testing::Test {
protected:
    std::filesystem::path root;
    TextRef sharedPath = 0;
    std::string sharedDir;

    std::vector<std::pair<Opt, char>> options;

    // Sets an option now and again after every Open (which starts from the built-in settings).
    void SetOption(Opt o, char c) {
        Settings().optionFlags[static_cast<int>(o)] = c;
        options.emplace_back(o, c);
    }

    // A fresh program on a rows x cols headless screen with an empty list; drive D (1 MiB, empty)
    // is current.
    void Open(int rows = 25, int cols = 80) {
        ResetProgramState();
        for (int i = 0; i < kRoleCount; ++i) Settings().colourColours[i] = static_cast<uint8_t>(0x20 + i);
        for (const auto& [o, c] : options) Settings().optionFlags[static_cast<int>(o)] = c;
        countryValues.dateSeparator = '-';
        std::strcpy(countryValues.timeFormatCode, "1");
        sharedPath = 0;  // its block went with the list
        sharedDir.clear();

        if (!root.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        }
        root = MakeTempFolder("velta-view-");
        std::string err;
        const std::string drives = "D=" + root.string() + ",size=1048576";
        ASSERT_EQ(host::HostDrivesInit(drives.c_str(), nullptr, &err), 0) << err;
        ASSERT_EQ(host::DosSetDefaultDisk(4), 0);

        ASSERT_EQ(host::ConsoleOpen(host::Backend::Headless, rows, cols), 0);
        ScreenInit();
        ClearScreen();
        InstallViewHooks();
        ResizeTailCache(rows);
        ASSERT_EQ(AllocList(), 1);
    }

    // Open, then what the command tests add: the sort's progress on the screen and stops that throw.
    void OpenForCommands() {
        Open();
        InstallSortDisplay();
        StopsThrow();
    }

    void TearDown() override {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }

    // Adds one entry found in dir; entries of one directory in a row share their path block.
    int Add(const std::string& dir, const std::string& name, uint64_t size = 100, uint32_t attr = kAttrArchive,
            uint16_t date = PackDate(1997, 3, 5), uint16_t time = PackTime(14, 7)) {
        if (dir != sharedDir) {
            sharedPath = 0;
            sharedDir = dir;
        }
        EntryData e;
        e.name = name;
        e.size = size;
        e.allocSize = (size + 511) / 512 * 512;
        e.attributes = attr;
        e.writeDate = date;
        e.writeTime = time;
        e.createDate = PackDate(2001, 2, 3);
        e.createTime = PackTime(4, 5);
        e.accessDate = PackDate(2024, 12, 31);
        e.accessTime = PackTime(23, 59);
        EXPECT_EQ(AddEntry(dir, e, sharedPath), 1);
        return fileList.entryCount - 1;
    }

    // n files "F000000.DAT"... in D:\DATA.
    void AddMany(int n) {
        char name[16];
        for (int i = 0; i < n; ++i) {
            std::snprintf(name, sizeof name, "F%06d.DAT", i);
            Add("D:\\DATA", name, static_cast<uint64_t>(i));
        }
    }

    // What loaders do once entries are in: fit the window and go to the top.
    void Loaded() {
        FitUsedLast();
        GoTop();
    }

    static std::string Text(int row) { return host::HeadlessRowText(row); }
    static std::string Text(int row, int from, int n) {
        std::string out;
        for (int c = from; c < from + n; ++c) {
            const char32_t ch = host::HeadlessCell(row, c).ch;
            out += ch < 0x80 ? static_cast<char>(ch) : '?';
        }
        return out;
    }
    static std::string Roles(int row, int from, int n) {
        std::string out;
        for (int c = from; c < from + n; ++c) {
            const int role = host::HeadlessCell(row, c).attr - 0x20;
            out += role >= 0 && role < kRoleCount ? kViewRoleLetters[role] : '?';
        }
        return out;
    }
    // The whole screen as text and attributes, to compare two drawings cell by cell.
    static std::vector<host::Cell> Grid() {
        std::vector<host::Cell> cells;
        for (int r = 0; r < screenState.screenRows; ++r)
            for (int c = 0; c < screenState.screenCols; ++c) cells.push_back(host::HeadlessCell(r, c));
        return cells;
    }
    // Row of the list window line w.
    static int Row(int w) { return 5 + w; }
    static int FooterRowNow() { return screenState.listLast + 6; }

    // The invariants, as a gtest assertion with the reason.
    static ::testing::AssertionResult WindowOk() {
        std::string why;
        if (CheckWindowInvariants(&why)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }
};
