/*
 * Converts between letter numbers and Alt-letter key codes through one scan-code table indexed by
 * letter. These codes have a zero character byte: letter 0 is 0x1E00.
 */
#include "console/keys.h"

namespace {
// Scan codes of the letters A..Z on the keyboard.
constexpr uint8_t kLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
}  // namespace

int AltLetter(KeyCode k) {
    if (KeyChar(k) != 0) return -1;
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == KeyScan(k)) return i;
    return -1;
}

KeyCode AltLetterKey(int letter) {
    if (letter < 0 || letter >= 26) return 0;
    return static_cast<KeyCode>(kLetterScan[letter] << 8);
}
