#pragma once
// Terminal key decoding: the bytes a terminal sends for a key become 16-bit PC key codes (scan code
// high byte, character low byte) plus the modifiers the sequence tells. Pure and table-driven: the
// sequence tables and the PC code tables are data (key_tables.cpp) that tests walk.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host::keys {

// Keys that are not characters. The cursor block of a terminal is the PC's grey block; the Kp*
// keys are the numeric keypad's, reported separately only where the terminal tells them apart.
enum class KeyId : uint8_t {
    None,
    Esc, Enter, Tab, Backspace,
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Insert, Delete, Center,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    KpUp, KpDown, KpLeft, KpRight, KpHome, KpEnd, KpPgUp, KpPgDn, KpInsert, KpDelete, KpCenter,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
    KpDecimal, KpDivide, KpMultiply, KpMinus, KpPlus, KpEnter,
    Count
};

// Modifier bits as sequences carry them (xterm's parameter minus one).
// Bit 8 is xterm's Meta and kitty's Super, bit 16 kitty's Hyper: modifiers with no PC meaning.
enum : uint8_t {
    kModShift = 1, kModAlt = 2, kModCtrl = 4, kModSuper = 8, kModHyper = 16, kModMeta = 32, kModCaps = 64,
    kModNum = 128
};

// ---- tables (key_tables.cpp) ---------------------------------------------------------------------
struct NamedKeyCodes {
    KeyId key;
    const char* name;
    uint16_t plain, shift, ctrl, alt;  // 0: the PC keyboard has no code for that combination
};
struct CharKeyCodes {
    uint8_t scan;
    char base, shifted;
    uint16_t ctrl, alt;
};
// CSI forms: final byte and leading number (0: no number or 1) -> key. '~' finals carry the number.
struct CsiKey {
    char final;
    int number;
    KeyId key;
    uint8_t mods;  // implied by the form itself (rxvt's shifted arrows)
};
struct Ss3Key {
    char final;
    KeyId key;
    uint8_t mods;
};
struct LiteralKey {
    const char* bytes;
    KeyId key;
    uint8_t mods;
};
struct KittyKey {
    uint32_t number;
    KeyId key;
};
// Suffixes some terminals (rxvt) use in place of '~' to carry modifiers.
struct TildeVariant {
    char final;
    uint8_t mods;
};

extern const std::vector<NamedKeyCodes> kNamedKeyCodes;
extern const std::vector<CharKeyCodes> kCharKeyCodes;
extern const std::vector<CsiKey> kCsiKeys;
extern const std::vector<CsiKey> kRxvtShiftedFKeys;  // consulted first when rxvtFunctionKeys is set
extern const std::vector<Ss3Key> kSs3Keys;
extern const std::vector<LiteralKey> kLiteralKeys;
extern const std::vector<KittyKey> kKittyKeys;
extern const std::vector<TildeVariant> kTildeVariants;

// Kitty's numbers for the modifier and lock keys.
enum : uint32_t {
    kKittyCapsLock = 57358, kKittyScrollLock = 57359, kKittyNumLock = 57360,
    kKittyLeftShift = 57441, kKittyLeftCtrl = 57442, kKittyLeftAlt = 57443,
    kKittyLeftMeta = 57446, kKittyRightShift = 57447, kKittyRightCtrl = 57448,
    kKittyRightAlt = 57449, kKittyRightMeta = 57452,
};

// ---- the PC codes --------------------------------------------------------------------------------
// The code of a named key under the modifiers; Alt wins over Ctrl, Ctrl over Shift, as on the PC.
// 0 when the PC keyboard has no code for it.
uint16_t NamedKeyCode(KeyId key, uint8_t mods);
// The code of a character typed with the modifiers: ASCII characters carry the US-layout scan code;
// 0 when the combination has no code (Ctrl-1). Characters past ASCII are not handled here.
uint16_t CharKeyCode(char32_t ch, uint8_t mods);
const CharKeyCodes* FindCharKey(char32_t ch);

// ---- decoding ------------------------------------------------------------------------------------
enum class EventKind : uint8_t {
    Key,              // code holds the PC key code
    Release,          // a key went up (kitty); only its modifiers matter
    Modifier,         // a modifier key went down or up (kitty): modifierBit, pressed
    FocusIn,
    FocusOut,
    KittyFlagsReply,  // answer to CSI ? u: value holds the flags
    DeviceAttributes, // answer to CSI c
    CursorStyleReply, // answer to DECRQSS for the cursor style: value holds the style, -1 unknown
};

struct KeyEvent {
    EventKind kind = EventKind::Key;
    uint16_t code = 0;
    uint8_t mods = 0;           // kMod* bits the bytes told
    bool locksKnown = false;    // mods holds the Caps/Num Lock state too (kitty)
    uint16_t modifierBit = 0;   // Modifier events: the shift-state bit of the key (0 for lock keys)
    bool pressed = false;
    int value = 0;
    bool operator==(const KeyEvent&) const = default;
};

struct DecodeConfig {
    uint8_t eraseChar = 0x7F;  // the terminal's erase character: Backspace
    // rxvt numbers its Shift-F3..F10 as CSI 25~..34~, which the Linux console uses for Shift-F1..F8.
    bool rxvtFunctionKeys = false;
};

// Decodes the unit at the front of bytes (one key, one sequence or one reply) and appends its
// events to out; a sequence that means nothing known is dropped whole with no event. Answers the
// bytes taken; 0 means the bytes may be the start of a longer sequence: call again with more bytes,
// or with timedOut once the terminal has been quiet for the lone-Esc delay, which settles it.
size_t DecodeKeys(std::string_view bytes, bool timedOut, const DecodeConfig& config,
                  std::vector<KeyEvent>& out);

// The bytes at the front of bytes that form whole keys (or replies), decoded into out; what
// follows is a sequence still incomplete. Discarding type-ahead takes exactly these bytes, so the
// tail of a sequence is never left to be read as letters.
size_t DecodeWholeKeys(std::string_view bytes, const DecodeConfig& config, std::vector<KeyEvent>& out);

}  // namespace host::keys
