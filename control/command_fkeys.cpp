#include <string>

#include "control/command_table.h"
#include "settings/settings_block.h"

// Scan codes of the function keys in slot order: F1..F10 (0x3B..0x44) are slots 0..9, Shift-, Ctrl-
// and Alt-F1..F10 (0x54..0x71) slots 10..39, F11, F12 and their shifted forms (0x85..0x8C) 40..47.
int FunctionKeySlot(KeyCode key) {
    if (KeyChar(key) != 0) return -1;
    const int scan = KeyScan(key);
    if (scan >= 0x3B && scan <= 0x44) return scan - 0x3B;
    if (scan >= 0x54 && scan <= 0x71) return scan - 0x4A;
    if (scan >= 0x85 && scan <= 0x8C) return scan - 0x5D;
    return -1;
}

int RunFunctionKey(KeyCode key) {
    const int slot = FunctionKeySlot(key);
    if (slot < 0) return 0;
    // A copy: a handler may read a profile that rewrites this very slot while the line runs.
    const std::string line(KeyCommand(slot));
    return RunCommandLine(line) ? -1 : 1;
}
