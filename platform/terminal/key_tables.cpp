// The key tables: PC key codes of every key in its four shift states, and the byte sequences
// terminals send for them.
#include "platform/terminal/key_decode.h"

namespace host::keys {

// Terminal cursor and editing keys are the PC's grey block (character 0xE0); Alt forms carry 0x00.
const std::vector<NamedKeyCodes> kNamedKeyCodes = {
    {KeyId::Esc, "Esc", 0x011B, 0x011B, 0x011B, 0x0100},
    {KeyId::Enter, "Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {KeyId::Tab, "Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {KeyId::Backspace, "Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {KeyId::Up, "Up", 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {KeyId::Down, "Down", 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {KeyId::Left, "Left", 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {KeyId::Right, "Right", 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    {KeyId::Home, "Home", 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {KeyId::End, "End", 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {KeyId::PgUp, "PgUp", 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {KeyId::PgDn, "PgDn", 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {KeyId::Insert, "Insert", 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {KeyId::Delete, "Delete", 0x53E0, 0x53E0, 0x93E0, 0xA300},
    {KeyId::Center, "Center", 0x4C00, 0x4C00, 0x8F00, 0},
    {KeyId::F1, "F1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    {KeyId::F2, "F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {KeyId::F3, "F3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    {KeyId::F4, "F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {KeyId::F5, "F5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    {KeyId::F6, "F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {KeyId::F7, "F7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    {KeyId::F8, "F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {KeyId::F9, "F9", 0x4300, 0x5C00, 0x6600, 0x7000},
    {KeyId::F10, "F10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {KeyId::F11, "F11", 0x8500, 0x8700, 0x8900, 0x8B00},
    {KeyId::F12, "F12", 0x8600, 0x8800, 0x8A00, 0x8C00},
    // Keypad with Num Lock off: character 0x00; Alt on the keypad enters codes on the PC, so none.
    {KeyId::KpUp, "Keypad Up", 0x4800, 0x4800, 0x8D00, 0},
    {KeyId::KpDown, "Keypad Down", 0x5000, 0x5000, 0x9100, 0},
    {KeyId::KpLeft, "Keypad Left", 0x4B00, 0x4B00, 0x7300, 0},
    {KeyId::KpRight, "Keypad Right", 0x4D00, 0x4D00, 0x7400, 0},
    {KeyId::KpHome, "Keypad Home", 0x4700, 0x4700, 0x7700, 0},
    {KeyId::KpEnd, "Keypad End", 0x4F00, 0x4F00, 0x7500, 0},
    {KeyId::KpPgUp, "Keypad PgUp", 0x4900, 0x4900, 0x8400, 0},
    {KeyId::KpPgDn, "Keypad PgDn", 0x5100, 0x5100, 0x7600, 0},
    {KeyId::KpInsert, "Keypad Insert", 0x5200, 0x5200, 0x9200, 0},
    {KeyId::KpDelete, "Keypad Delete", 0x5300, 0x5300, 0x9300, 0},
    {KeyId::KpCenter, "Keypad 5", 0x4C00, 0x4C00, 0x8F00, 0},
    // Keypad with Num Lock on: digits; Shift gives the cursor keys back, as on the PC.
    {KeyId::Kp0, "Keypad 0", 0x5230, 0x5200, 0x9200, 0},
    {KeyId::Kp1, "Keypad 1", 0x4F31, 0x4F00, 0x7500, 0},
    {KeyId::Kp2, "Keypad 2", 0x5032, 0x5000, 0x9100, 0},
    {KeyId::Kp3, "Keypad 3", 0x5133, 0x5100, 0x7600, 0},
    {KeyId::Kp4, "Keypad 4", 0x4B34, 0x4B00, 0x7300, 0},
    {KeyId::Kp5, "Keypad 5", 0x4C35, 0x4C00, 0x8F00, 0},
    {KeyId::Kp6, "Keypad 6", 0x4D36, 0x4D00, 0x7400, 0},
    {KeyId::Kp7, "Keypad 7", 0x4737, 0x4700, 0x7700, 0},
    {KeyId::Kp8, "Keypad 8", 0x4838, 0x4800, 0x8D00, 0},
    {KeyId::Kp9, "Keypad 9", 0x4939, 0x4900, 0x8400, 0},
    {KeyId::KpDecimal, "Keypad .", 0x532E, 0x5300, 0x9300, 0},
    {KeyId::KpDivide, "Keypad /", 0xE02F, 0xE02F, 0x9500, 0xA400},
    {KeyId::KpMultiply, "Keypad *", 0x372A, 0x372A, 0x9600, 0x3700},
    {KeyId::KpMinus, "Keypad -", 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {KeyId::KpPlus, "Keypad +", 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {KeyId::KpEnter, "Keypad Enter", 0xE00D, 0xE00D, 0xE00A, 0xA600},
};

// The US layout: scan code, unshifted and shifted character, Ctrl and Alt codes.
const std::vector<CharKeyCodes> kCharKeyCodes = {
    {0x02, '1', '!', 0, 0x7800},      {0x03, '2', '@', 0x0300, 0x7900}, {0x04, '3', '#', 0, 0x7A00},
    {0x05, '4', '$', 0, 0x7B00},      {0x06, '5', '%', 0, 0x7C00},      {0x07, '6', '^', 0x071E, 0x7D00},
    {0x08, '7', '&', 0, 0x7E00},      {0x09, '8', '*', 0, 0x7F00},      {0x0A, '9', '(', 0, 0x8000},
    {0x0B, '0', ')', 0, 0x8100},      {0x0C, '-', '_', 0x0C1F, 0x8200}, {0x0D, '=', '+', 0, 0x8300},
    {0x10, 'q', 'Q', 0x1011, 0x1000}, {0x11, 'w', 'W', 0x1117, 0x1100}, {0x12, 'e', 'E', 0x1205, 0x1200},
    {0x13, 'r', 'R', 0x1312, 0x1300}, {0x14, 't', 'T', 0x1414, 0x1400}, {0x15, 'y', 'Y', 0x1519, 0x1500},
    {0x16, 'u', 'U', 0x1615, 0x1600}, {0x17, 'i', 'I', 0x1709, 0x1700}, {0x18, 'o', 'O', 0x180F, 0x1800},
    {0x19, 'p', 'P', 0x1910, 0x1900}, {0x1A, '[', '{', 0x1A1B, 0x1A00}, {0x1B, ']', '}', 0x1B1D, 0x1B00},
    {0x1E, 'a', 'A', 0x1E01, 0x1E00}, {0x1F, 's', 'S', 0x1F13, 0x1F00}, {0x20, 'd', 'D', 0x2004, 0x2000},
    {0x21, 'f', 'F', 0x2106, 0x2100}, {0x22, 'g', 'G', 0x2207, 0x2200}, {0x23, 'h', 'H', 0x2308, 0x2300},
    {0x24, 'j', 'J', 0x240A, 0x2400}, {0x25, 'k', 'K', 0x250B, 0x2500}, {0x26, 'l', 'L', 0x260C, 0x2600},
    {0x27, ';', ':', 0, 0x2700},      {0x28, '\'', '"', 0, 0x2800},     {0x29, '`', '~', 0, 0x2900},
    {0x2B, '\\', '|', 0x2B1C, 0x2B00},
    {0x2C, 'z', 'Z', 0x2C1A, 0x2C00}, {0x2D, 'x', 'X', 0x2D18, 0x2D00}, {0x2E, 'c', 'C', 0x2E03, 0x2E00},
    {0x2F, 'v', 'V', 0x2F16, 0x2F00}, {0x30, 'b', 'B', 0x3002, 0x3000}, {0x31, 'n', 'N', 0x310E, 0x3100},
    {0x32, 'm', 'M', 0x320D, 0x3200}, {0x33, ',', '<', 0, 0x3300},      {0x34, '.', '>', 0, 0x3400},
    {0x35, '/', '?', 0, 0x3500},      {0x39, ' ', ' ', 0x3920, 0x3920},
};

// Rows match on the final character and the number together, and no such pair occurs twice, so
// their order does not matter. Letter rows keep 0 as the number; "~" rows are told apart by the
// number alone: ESC [ 5 ~ is PgUp. The last value is a modifier the sequence itself implies: ESC [
// Z is Shift-Tab, whose code in kNamedKeyCodes is 0x0F00. Several sequences may name one key, as
// terminals differ: Home is H, 1 ~ and 7 ~. Case counts, since A is plain Up and a is Shift-Up.
// The numbers 16, 22, 27 and 30 have no row.
const std::vector<CsiKey> kCsiKeys = {
    // ESC [ A, ESC [ 1 ; m A (xterm and most terminals)
    {'A', 0, KeyId::Up, 0},    {'B', 0, KeyId::Down, 0},  {'C', 0, KeyId::Right, 0},
    {'D', 0, KeyId::Left, 0},  {'H', 0, KeyId::Home, 0},  {'F', 0, KeyId::End, 0},
    {'E', 0, KeyId::Center, 0}, {'G', 0, KeyId::Center, 0},
    {'P', 0, KeyId::F1, 0},    {'Q', 0, KeyId::F2, 0},    {'R', 0, KeyId::F3, 0},
    {'S', 0, KeyId::F4, 0},    {'Z', 0, KeyId::Tab, kModShift},
    // rxvt's shifted arrows
    {'a', 0, KeyId::Up, kModShift},   {'b', 0, KeyId::Down, kModShift},
    {'c', 0, KeyId::Right, kModShift}, {'d', 0, KeyId::Left, kModShift},
    // ESC [ n ~ and ESC [ n ; m ~
    {'~', 1, KeyId::Home, 0},   {'~', 2, KeyId::Insert, 0}, {'~', 3, KeyId::Delete, 0},
    {'~', 4, KeyId::End, 0},    {'~', 5, KeyId::PgUp, 0},   {'~', 6, KeyId::PgDn, 0},
    {'~', 7, KeyId::Home, 0},   {'~', 8, KeyId::End, 0},
    {'~', 11, KeyId::F1, 0},    {'~', 12, KeyId::F2, 0},    {'~', 13, KeyId::F3, 0},
    {'~', 14, KeyId::F4, 0},    {'~', 15, KeyId::F5, 0},    {'~', 17, KeyId::F6, 0},
    {'~', 18, KeyId::F7, 0},    {'~', 19, KeyId::F8, 0},    {'~', 20, KeyId::F9, 0},
    {'~', 21, KeyId::F10, 0},   {'~', 23, KeyId::F11, 0},   {'~', 24, KeyId::F12, 0},
    // The Linux console's Shift-F1..F8 (its F13..F20)
    {'~', 25, KeyId::F1, kModShift}, {'~', 26, KeyId::F2, kModShift},
    {'~', 28, KeyId::F3, kModShift}, {'~', 29, KeyId::F4, kModShift},
    {'~', 31, KeyId::F5, kModShift}, {'~', 32, KeyId::F6, kModShift},
    {'~', 33, KeyId::F7, kModShift}, {'~', 34, KeyId::F8, kModShift},
};

// The same eight numbers that end kCsiKeys, each meaning a key two places higher: ESC [ 28 ~ is
// Shift-F5 here (code 0x5800) but Shift-F3 on the Linux console (0x5600). The bytes alone cannot
// settle which is meant, so the two lists must stay apart, and the choice needs knowledge of the
// terminal; the rxvtFunctionKeys setting in DecodeConfig carries it. The list starts at Shift-F3
// because rxvt sends 23 and 24 for Shift-F1 and Shift-F2, the numbers kCsiKeys already gives to
// F11 and F12. A row added here for either would take the plain key away.
const std::vector<CsiKey> kRxvtShiftedFKeys = {
    {'~', 25, KeyId::F3, kModShift}, {'~', 26, KeyId::F4, kModShift},
    {'~', 28, KeyId::F5, kModShift}, {'~', 29, KeyId::F6, kModShift},
    {'~', 31, KeyId::F7, kModShift}, {'~', 32, KeyId::F8, kModShift},
    {'~', 33, KeyId::F9, kModShift}, {'~', 34, KeyId::F10, kModShift},
};

// Sequences of ESC O and one letter, with no number to match. The introducer matters for the
// lower-case arrows: ESC O a is Ctrl-Up (0x8DE0), while ESC [ a in kCsiKeys is Shift-Up (0x48E0).
// The keypad letters are the key's own character plus 0x40: "*" is 0x2A and j is 0x6A, "0" is 0x30
// and p is 0x70, carriage return is 0x0D and M is 0x4D. Digits map to the Num Lock keys Kp0 to
// Kp9, not to KpInsert and its neighbours, so ESC O p yields 0x5230 with its character rather than
// 0x5200 without one.
const std::vector<Ss3Key> kSs3Keys = {
    {'A', KeyId::Up, 0},        {'B', KeyId::Down, 0},      {'C', KeyId::Right, 0},
    {'D', KeyId::Left, 0},      {'H', KeyId::Home, 0},      {'F', KeyId::End, 0},
    {'E', KeyId::Center, 0},    {'P', KeyId::F1, 0},        {'Q', KeyId::F2, 0},
    {'R', KeyId::F3, 0},        {'S', KeyId::F4, 0},
    // rxvt's Ctrl arrows
    {'a', KeyId::Up, kModCtrl}, {'b', KeyId::Down, kModCtrl},
    {'c', KeyId::Right, kModCtrl}, {'d', KeyId::Left, kModCtrl},
    // the keypad in application mode
    {'M', KeyId::KpEnter, 0},   {'j', KeyId::KpMultiply, 0}, {'k', KeyId::KpPlus, 0},
    {'m', KeyId::KpMinus, 0},   {'n', KeyId::KpDecimal, 0},  {'o', KeyId::KpDivide, 0},
    {'p', KeyId::Kp0, 0},       {'q', KeyId::Kp1, 0},        {'r', KeyId::Kp2, 0},
    {'s', KeyId::Kp3, 0},       {'t', KeyId::Kp4, 0},        {'u', KeyId::Kp5, 0},
    {'v', KeyId::Kp6, 0},       {'w', KeyId::Kp7, 0},        {'x', KeyId::Kp8, 0},
    {'y', KeyId::Kp9, 0},
};

// Sequences outside the CSI grammar: the Linux console's F1..F5.
const std::vector<LiteralKey> kLiteralKeys = {
    {"\x1b[[A", KeyId::F1, 0}, {"\x1b[[B", KeyId::F2, 0}, {"\x1b[[C", KeyId::F3, 0},
    {"\x1b[[D", KeyId::F4, 0}, {"\x1b[[E", KeyId::F5, 0},
};

// CSI number u: kitty's (and fixterms') numbers for keys that are not characters.
const std::vector<KittyKey> kKittyKeys = {
    {27, KeyId::Esc},         {13, KeyId::Enter},       {9, KeyId::Tab},
    {127, KeyId::Backspace},  {8, KeyId::Backspace},
    {57399, KeyId::Kp0},      {57400, KeyId::Kp1},      {57401, KeyId::Kp2},
    {57402, KeyId::Kp3},      {57403, KeyId::Kp4},      {57404, KeyId::Kp5},
    {57405, KeyId::Kp6},      {57406, KeyId::Kp7},      {57407, KeyId::Kp8},
    {57408, KeyId::Kp9},      {57409, KeyId::KpDecimal}, {57410, KeyId::KpDivide},
    {57411, KeyId::KpMultiply}, {57412, KeyId::KpMinus}, {57413, KeyId::KpPlus},
    {57414, KeyId::KpEnter},  {57417, KeyId::KpLeft},   {57418, KeyId::KpRight},
    {57419, KeyId::KpUp},     {57420, KeyId::KpDown},   {57421, KeyId::KpPgUp},
    {57422, KeyId::KpPgDn},   {57423, KeyId::KpHome},   {57424, KeyId::KpEnd},
    {57425, KeyId::KpInsert}, {57426, KeyId::KpDelete}, {57427, KeyId::KpCenter},
};

// Endings rxvt sends in place of "~" to show modifiers, so the number still names the key as in
// the "~" rows of kCsiKeys: ESC [ 5 ~ is PgUp and ESC [ 5 ^ is Ctrl-PgUp, code 0x84E0. Keeping
// them here spares three more copies of those rows. Note that "$" (0x24) lies outside the range
// 0x40 to 0x7E in which a CSI sequence normally ends, so a scan for an ordinary final byte would
// run past it into the next key. "@" sets two modifiers at once, though kNamedKeyCodes has no
// column for Ctrl and Shift together.
const std::vector<TildeVariant> kTildeVariants = {
    {'$', kModShift}, {'^', kModCtrl}, {'@', kModCtrl | kModShift},
};

}  // namespace host::keys
