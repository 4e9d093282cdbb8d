#pragma once
// Key codes as the keyboard service reports them: scan code in the high byte, character in the low
// byte. Extended keys carry 0x00 as character, keys of the grey cursor block 0xE0.
#include <cstdint>

using KeyCode = uint16_t;

namespace key {
constexpr KeyCode Esc = 0x011B;
constexpr KeyCode Enter = 0x1C0D;
constexpr KeyCode Backspace = 0x0E08;
constexpr KeyCode Tab = 0x0F09;
constexpr KeyCode ShiftTab = 0x0F00;
constexpr KeyCode Up = 0x4800;
constexpr KeyCode Down = 0x5000;
constexpr KeyCode Left = 0x4B00;
constexpr KeyCode Right = 0x4D00;
constexpr KeyCode Home = 0x4700;
constexpr KeyCode End = 0x4F00;
constexpr KeyCode PgUp = 0x4900;
constexpr KeyCode PgDn = 0x5100;
constexpr KeyCode Insert = 0x5200;
constexpr KeyCode Delete = 0x5300;
constexpr KeyCode CtrlLeft = 0x7300;
constexpr KeyCode CtrlRight = 0x7400;
constexpr KeyCode CtrlEnd = 0x7500;
constexpr KeyCode CtrlPgDn = 0x7600;
constexpr KeyCode CtrlPgUp = 0x8400;
constexpr KeyCode CtrlB = 0x3002;
// What the keypad gives with Shift held; the main loop treats them as moves that mark.
constexpr KeyCode PowerUp = 0x4838;
constexpr KeyCode PowerDown = 0x5032;
constexpr KeyCode PowerLeft = 0x4B34;
constexpr KeyCode PowerRight = 0x4D36;
constexpr KeyCode PowerPgUp = 0x4939;
constexpr KeyCode PowerPgDn = 0x5133;
}  // namespace key

constexpr uint8_t KeyChar(KeyCode k) { return static_cast<uint8_t>(k & 0xFF); }
constexpr uint8_t KeyScan(KeyCode k) { return static_cast<uint8_t>(k >> 8); }

// The same key of the keypad and of the grey block (0x4800 and 0x48E0) count as one.
constexpr bool IsKey(KeyCode k, KeyCode plain) {
    return k == plain || k == static_cast<KeyCode>(plain | 0xE0);
}

// Alt-letter keys: the letter 0..25 (A..Z), or -1 when k is not one.
int AltLetter(KeyCode k);
// The KeyCode of Alt with the letter 0..25.
KeyCode AltLetterKey(int letter);
