/*
 * Each test starts from reset program state and a new temporary folder, and works on that folder
 * from two sides. The helpers create and read files by host path, while the code under test
 * reaches them through the drive letters that Map sets up. Map and the key queue therefore have to
 * be filled before the operation runs; afterwards a test checks the files on disk and the text in
 * the screen's cells.
 */
#pragma once
// The operations' pieces on a headless 80 x 25 screen, with a temporary folder mapped as drives and
// keys queued beforehand. A wait on an empty key queue stops the test with an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/history.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "settings/country_values.h"
#include "control/control_state.h"
#include "platform/terminal/exit_actions.h"
#include "control/program_reset.h"
#include "filelist/file_list.h"
#include "fs/crit_error.h"
#include "fs/fs_state.h"
#include "ops/ops_state.h"
#include "platform/terminal/console.h"
#include "platform/files/dos.h"
#include "settings/settings_block.h"
#include "sort/thermometer.h"
#include "../temp_folder.h"

namespace ops_test {

struct Stopped {
    int status;
    std::string text;
};
// The throw unwinds out of the code that asked to stop, so nothing after that request runs; the
// test can catch Stopped and check its status and text.
inline void ThrowOnStop(int status, const std::string& text) { throw Stopped{status, text}; }

class OpsScreen : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::filesystem::path savedCwd;

    void SetUp() override {
        std::error_code ec;
        savedCwd = std::filesystem::current_path(ec);
        // The current folder may no longer exist; the temporary directory then gives TearDown a
        // valid place to return to.
        if (ec) {
            savedCwd = std::filesystem::temp_directory_path();
            std::filesystem::current_path(savedCwd, ec);
        }
        root = MakeTempFolder("velta-ops-");
        ResetAll();
        host::ConsoleOpen(host::Backend::Headless, 25, 80);
        // Set before ScreenInit so that a stop during initialisation throws too.
        SetStopHook(ThrowOnStop);
        ScreenInit();
    }
    void TearDown() override {
        std::error_code ec;
        // Leaves the test's folder before it is deleted.
        std::filesystem::current_path(savedCwd, ec);
        ResetAll();
        host::ConsoleClose();
        // Tests may leave read-only entries behind; owner rights are added back so that remove_all
        // can enter and empty the folders.
        for (auto& e : std::filesystem::recursive_directory_iterator(root, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }
    static void ResetAll() { ResetProgramState(); }

    // Maps drives given as "C=c;D=d,short" with folders relative to the temporary root; the first
    // drive becomes current.
    void Map(const std::string& drives) {
        std::string table;
        size_t start = 0;
        // The last entry sets start to size + 1, which ends the loop; a trailing ';' yields one
        // empty entry, which is skipped.
        while (start <= drives.size()) {
            size_t end = drives.find(';', start);
            if (end == std::string::npos) end = drives.size();
            const std::string entry = drives.substr(start, end - start);
            if (!entry.empty()) {
                // An entry needs its letter and '=', since substr throws on anything shorter than
                // two characters.
                const std::string rest = entry.substr(2);
                const std::string dir = rest.substr(0, rest.find(','));
                const std::string flags = rest.find(',') == std::string::npos ? "" : rest.substr(rest.find(','));
                std::filesystem::create_directories(root / dir);
                // With root /tmp/r, "D=d,short" becomes "D=/tmp/r/d,short;": the flags keep their
                // leading comma.
                table += entry.substr(0, 2) + (root / dir).string() + flags + ";";
            }
            start = end + 1;
        }
        std::string err;
        // A failed ASSERT leaves only Map, not the calling test.
        ASSERT_EQ(host::HostDrivesInit(table.c_str(), nullptr, &err), 0) << err;
        // Drives count from 1, so 'C' gives 3; the string must begin with a capital drive letter.
        ASSERT_EQ(host::DosSetDefaultDisk(drives[0] - 'A' + 1), 0);
    }

    std::filesystem::path P(const std::string& rel) const { return root / rel; }
    void Write(const std::string& rel, const std::string& data) {
        std::filesystem::create_directories(P(rel).parent_path());
        std::ofstream(P(rel), std::ios::binary) << data;
    }
    // A missing file reads as "", just like an empty one; Exists tells them apart.
    std::string Read(const std::string& rel) const {
        std::ifstream in(P(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(P(rel)); }

    static void SetOption(Opt o, char c) { Settings().optionFlags[static_cast<int>(o)] = c; }
    static void Keys(const std::vector<uint16_t>& keys) { host::HeadlessPushKeys(keys); }
    static void Typed(const std::string& text) {
        std::vector<uint16_t> keys;
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE4 is
        // queued as 0x00E4, not 0xFFE4.
        for (unsigned char c : text) keys.push_back(c);
        host::HeadlessPushKeys(keys);
    }
    static std::string Row(int r) { return host::HeadlessRowText(r); }
    // n cells of a row from col on, as UTF-8.
    static std::string Cells(int row, int col, int n) {
        std::string out;
        for (int c = col; c < col + n; ++c) {
            // Anything beyond ASCII becomes '?', so each cell gives one byte and index i is column
            // col + i.
            const char32_t ch = host::HeadlessCell(row, c).ch;
            if (ch < 0x80) out += static_cast<char>(ch);
            else out += '?';
        }
        return out;
    }
    // Searches row by row, so text that wraps onto a second row is not found.
    static bool ScreenHas(const std::string& text) {
        for (int r = 0; r < screenState.screenRows; ++r)
            if (Row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace ops_test
