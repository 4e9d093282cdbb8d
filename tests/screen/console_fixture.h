#pragma once
// A headless 80 x 25 console with the built-in settings, and stops turned into exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/history.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "control/program_reset.h"
#include "platform/terminal/console.h"
#include "settings/settings_block.h"
#include "tests/program_stop.h"

namespace console_test {

class ConsoleScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Open(25, 80); }

    // A fresh program on a rows x cols headless screen.
    void Open(int rows, int cols) {
        ResetProgramState();
        host::ConsoleOpen(host::Backend::Headless, rows, cols);
        StopsThrow();
        ScreenInit();
    }

    static void SetOption(Opt o, char c) { Settings().optionFlags[static_cast<int>(o)] = c; }

    // Each byte of text as a typed key.
    static std::vector<uint16_t> Typed(const std::string& text) {
        std::vector<uint16_t> out;
        for (unsigned char c : text) out.push_back(c);
        return out;
    }
    static void Push(const std::vector<uint16_t>& keys) { host::HeadlessPushKeys(keys); }

    // Row text from col on, n cells.
    static std::string Text(int row, int col, int n) {
        std::string out;
        for (int c = col; c < col + n; ++c) {
            char32_t ch = host::HeadlessCell(row, c).ch;
            if (ch < 0x80) out += static_cast<char>(ch);
            else out += '?';
        }
        return out;
    }
    static uint8_t AttrAt(int row, int col) { return host::HeadlessCell(row, col).attr; }
    static char32_t Ch(int row, int col) { return host::HeadlessCell(row, col).ch; }
};

}  // namespace console_test
