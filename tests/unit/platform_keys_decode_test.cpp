#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decode.h"

using namespace host::keys;

namespace {

// Decodes a whole burst of bytes as the terminal reader would: complete units first, then what is
// left once the lone-Esc delay has passed.
std::vector<KeyEvent> Decode(std::string_view bytes, uint8_t erase = 0x7F) {
    std::vector<KeyEvent> out;
    DecodeConfig config;
    config.eraseChar = erase;
    while (!bytes.empty()) {
        size_t used = DecodeKeys(bytes, false, config, out);
        if (used == 0) used = DecodeKeys(bytes, true, config, out);
        EXPECT_GT(used, 0u);
        if (used == 0) break;
        bytes.remove_prefix(used);
    }
    return out;
}

std::vector<uint16_t> Codes(std::string_view bytes) {
    std::vector<uint16_t> codes;
    for (const KeyEvent& e : Decode(bytes))
        if (e.kind == EventKind::Key) codes.push_back(e.code);
    return codes;
}

uint16_t Code(std::string_view bytes) {
    std::vector<uint16_t> codes = Codes(bytes);
    return codes.size() == 1 ? codes[0] : 0xDEAD;
}

std::string Hex(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        if (b >= 0x20 && b < 0x7F) out += static_cast<char>(b);
        else out += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15];
    }
    return out;
}

const uint8_t kModStates[] = {0, kModShift, kModCtrl, kModAlt};

}  // namespace

// Every CSI form in the table, plain and with xterm's modifier parameter in each shift state.
TEST(KeyDecode, EveryCsiFormInEveryShiftState) {
    for (const CsiKey& k : kCsiKeys) {
        for (uint8_t mod : kModStates) {
            std::string seq = "\x1b[";
            if (k.final == '~') seq += std::to_string(k.number);
            if (mod) seq += (k.final == '~' ? ";" : "1;") + std::to_string(mod + 1);
            seq += k.final;
            const uint16_t expected = NamedKeyCode(k.key, k.mods | mod);
            if (expected == 0) {
                EXPECT_TRUE(Codes(seq).empty()) << Hex(seq);
                continue;
            }
            EXPECT_EQ(Code(seq), expected) << Hex(seq);
            std::vector<KeyEvent> ev = Decode(seq);
            ASSERT_EQ(ev.size(), 1u) << Hex(seq);
            EXPECT_EQ(ev[0].mods, k.mods | mod) << Hex(seq);
        }
    }
}

TEST(KeyDecode, EverySs3FormAndLiteral) {
    for (const Ss3Key& k : kSs3Keys) {
        std::string seq = std::string("\x1bO") + k.final;
        EXPECT_EQ(Code(seq), NamedKeyCode(k.key, k.mods)) << Hex(seq);
    }
    for (const LiteralKey& k : kLiteralKeys) EXPECT_EQ(Code(k.bytes), NamedKeyCode(k.key, k.mods)) << Hex(k.bytes);
    for (const KittyKey& k : kKittyKeys)
        for (uint8_t mod : kModStates) {
            const std::string seq = "\x1b[" + std::to_string(k.number) + ";" + std::to_string(mod + 1) + "u";
            const uint16_t expected = NamedKeyCode(k.key, mod);
            if (expected) EXPECT_EQ(Code(seq), expected) << Hex(seq);
            else EXPECT_TRUE(Codes(seq).empty()) << Hex(seq);
        }
}

// Every character key: typed plain and shifted, with Alt as ESC-prefix, with Ctrl through CSI u.
TEST(KeyDecode, EveryCharacterKey) {
    for (const CharKeyCodes& k : kCharKeyCodes) {
        const std::string base(1, k.base), shifted(1, k.shifted);
        EXPECT_EQ(Code(base), k.scan << 8 | static_cast<unsigned char>(k.base)) << base;
        EXPECT_EQ(Code(shifted), k.scan << 8 | static_cast<unsigned char>(k.shifted)) << shifted;
        EXPECT_EQ(Code("\x1b" + base), k.alt) << "Alt-" << base;
        const std::string ctrl = "\x1b[" + std::to_string(static_cast<int>(k.base)) + ";5u";
        if (k.ctrl) EXPECT_EQ(Code(ctrl), k.ctrl) << Hex(ctrl);
        else EXPECT_TRUE(Codes(ctrl).empty()) << Hex(ctrl);
        const std::string mok = "\x1b[27;3;" + std::to_string(static_cast<int>(k.base)) + "~";
        EXPECT_EQ(Code(mok), k.alt) << Hex(mok);
    }
}

// Sequences real terminals send (xterm, tmux, the Linux console, rxvt, kitty) and their PC codes.
TEST(KeyDecode, SequencesOfRealTerminals) {
    struct Case { const char* bytes; uint16_t code; };
    const Case cases[] = {
        {"\r", 0x1C0D}, {"\t", 0x0F09}, {"\x7f", 0x0E08}, {" ", 0x3920}, {"q", 0x1071}, {"Q", 0x1051},
        {"/", 0x352F}, {"\x01", 0x1E01}, {"\x02", 0x3002}, {"\x04", 0x2004}, {"\x10", 0x1910},
        {"\x12", 0x1312}, {"\x13", 0x1F13}, {"\n", 0x1C0A}, {"\x1b[Z", 0x0F00},
        {"\x1b[A", 0x48E0}, {"\x1bOA", 0x48E0}, {"\x1b[B", 0x50E0}, {"\x1b[D", 0x4BE0}, {"\x1b[C", 0x4DE0},
        {"\x1b[1;2A", 0x48E0}, {"\x1b[1;5D", 0x73E0}, {"\x1b[1;5C", 0x74E0}, {"\x1b[1;5A", 0x8DE0},
        {"\x1b[1;5B", 0x91E0}, {"\x1b[1;5H", 0x77E0}, {"\x1b[1;5F", 0x75E0}, {"\x1b[5;5~", 0x84E0},
        {"\x1b[6;5~", 0x76E0}, {"\x1b[1;3A", 0x9800},
        // every Home/End variant
        {"\x1b[H", 0x47E0}, {"\x1bOH", 0x47E0}, {"\x1b[1~", 0x47E0}, {"\x1b[7~", 0x47E0},
        {"\x1b[F", 0x4FE0}, {"\x1bOF", 0x4FE0}, {"\x1b[4~", 0x4FE0}, {"\x1b[8~", 0x4FE0},
        {"\x1b[7^", 0x77E0}, {"\x1b[8^", 0x75E0}, {"\x1b[7$", 0x47E0},
        {"\x1b[2~", 0x52E0}, {"\x1b[3~", 0x53E0}, {"\x1b[5~", 0x49E0}, {"\x1b[6~", 0x51E0},
        // function keys
        {"\x1bOP", 0x3B00}, {"\x1bOQ", 0x3C00}, {"\x1bOR", 0x3D00}, {"\x1bOS", 0x3E00},
        {"\x1b[15~", 0x3F00}, {"\x1b[21~", 0x4400}, {"\x1b[23~", 0x8500}, {"\x1b[24~", 0x8600},
        {"\x1b[1;2P", 0x5400}, {"\x1b[1;5P", 0x5E00}, {"\x1b[1;3P", 0x6800}, {"\x1b[15;2~", 0x5800},
        {"\x1b[21;5~", 0x6700}, {"\x1b[21;3~", 0x7100}, {"\x1b[23;2~", 0x8700}, {"\x1b[24;2~", 0x8800},
        {"\x1b[23;5~", 0x8900}, {"\x1b[24;5~", 0x8A00}, {"\x1b[23;3~", 0x8B00}, {"\x1b[24;3~", 0x8C00},
        {"\x1bO2P", 0x5400}, {"\x1bO5R", 0x6000},
        {"\x1b[13~", 0x3D00}, {"\x1b[13;2~", 0x5600}, {"\x1b[1;2R", 0x5600},
        // Linux console
        {"\x1b[[A", 0x3B00}, {"\x1b[[E", 0x3F00}, {"\x1b[25~", 0x5400}, {"\x1b[34~", 0x5B00}, {"\x1b[G", 0x4C00},
        // rxvt
        {"\x1b[a", 0x48E0}, {"\x1bOd", 0x73E0}, {"\x1b[2$", 0x52E0}, {"\x1b[11^", 0x5E00},
        // Alt with an escape sequence behind ESC
        {"\x1b\x1b[A", 0x9800}, {"\x1b\x1bOP", 0x6800},
        // Alt-letters and friends
        {"\x1b" "a", 0x1E00}, {"\x1b" "A", 0x1E00}, {"\x1bz", 0x2C00}, {"\x1b\r", 0x1C00},
        {"\x1b\x7f", 0x0E00}, {"\x1b" "1", 0x7800}, {"\x1b\x01", 0x1E00},
        // the keypad in application mode
        {"\x1bOM", 0xE00D}, {"\x1bOo", 0xE02F}, {"\x1bOn", 0x532E}, {"\x1bOx", 0x4838},
        // kitty
        {"\x1b[27u", 0x011B}, {"\x1b[13u", 0x1C0D}, {"\x1b[13;5u", 0x1C0A}, {"\x1b[9;2u", 0x0F00},
        {"\x1b[127u", 0x0E08}, {"\x1b[109;5u", 0x320D}, {"\x1b[97;5u", 0x1E01}, {"\x1b[97;3u", 0x1E00},
        {"\x1b[97u", 0x1E61}, {"\x1b[97;2u", 0x1E41}, {"\x1b[97:65;2u", 0x1E41}, {"\x1b[97;65u", 0x1E41},
        {"\x1b[97;66u", 0x1E61}, {"\x1b[49:33;2u", 0x0221}, {"\x1b[97;;65u", 0x1E41},
        {"\x1b[57414u", 0xE00D}, {"\x1b[57414;5u", 0xE00A}, {"\x1b[57410u", 0xE02F}, {"\x1b[57419u", 0x4800},
        {"\x1b[57409u", 0x532E}, {"\x1b[1;1:2A", 0x48E0}, {"\x1b[1;3:1P", 0x6800},
        // a Meta key acts as Alt
        {"\x1b[97;33u", 0x1E00}, {"\x1b[1;33A", 0x9800}, {"\x1b[1;33P", 0x6800},
        // xterm modifyOtherKeys
        {"\x1b[27;5;13~", 0x1C0A}, {"\x1b[27;5;109~", 0x320D}, {"\x1b[27;2;9~", 0x0F00},
    };
    for (const Case& c : cases) EXPECT_EQ(Code(c.bytes), c.code) << Hex(c.bytes);
}

// Modifiers the PC keyboard does not have make a key without a binding, never the plain key:
// Super-F3 must not quit. Kitty's Meta still acts as Alt.
TEST(KeyDecode, ModifiersWithoutAMeaningGiveNoKey) {
    const char* none[] = {
        "\x1b[1;9R",      // xterm: Meta-F3
        "\x1b[13;9~",     // Meta/Super-F3 in the tilde form
        "\x1b[1;9A",      // Super-Up
        "\x1b[97;9u",     // kitty: Super-a
        "\x1b[97;17u",    // kitty: Hyper-a
        "\x1b[1;17P",     // Hyper-F1
        "\x1b[27;9;13~",  // modifyOtherKeys: Super-Enter
        "\x1b[233;9u",    // kitty: Super and a letter past ASCII
    };
    for (const char* bytes : none) EXPECT_EQ(Codes(bytes), std::vector<uint16_t>{}) << Hex(bytes);
    EXPECT_EQ(Code("\x1b[97;33u"), 0x1E00);  // kitty Meta-a acts as Alt-a
    EXPECT_EQ(Code("\x1b[1;3R"), 0x6A00);    // Alt-F3 as before
}

// The same CSI numbers mean different keys on rxvt and on the Linux console.
TEST(KeyDecode, ShiftedFunctionKeysFollowTheTerminalType) {
    struct Case { const char* bytes; uint16_t linuxConsole, rxvt; };
    const Case cases[] = {
        {"\x1b[25~", 0x5400, 0x5600}, {"\x1b[26~", 0x5500, 0x5700}, {"\x1b[28~", 0x5600, 0x5800},
        {"\x1b[29~", 0x5700, 0x5900}, {"\x1b[31~", 0x5800, 0x5A00}, {"\x1b[32~", 0x5900, 0x5B00},
        {"\x1b[33~", 0x5A00, 0x5C00}, {"\x1b[34~", 0x5B00, 0x5D00},
        {"\x1b[23$", 0x8700, 0x8700}, {"\x1b[11~", 0x3B00, 0x3B00},
    };
    for (const Case& c : cases) {
        for (bool rxvt : {false, true}) {
            DecodeConfig config;
            config.rxvtFunctionKeys = rxvt;
            std::vector<KeyEvent> out;
            const std::string_view bytes = c.bytes;
            EXPECT_EQ(DecodeKeys(bytes, false, config, out), bytes.size());
            ASSERT_EQ(out.size(), 1u) << Hex(c.bytes);
            EXPECT_EQ(out[0].code, rxvt ? c.rxvt : c.linuxConsole) << Hex(c.bytes) << (rxvt ? " rxvt" : " linux");
        }
    }
}

// Throwing type-ahead away takes whole keys: a sequence whose tail has not arrived stays, so that
// the tail is never read as letters.
TEST(KeyDecode, WholeKeysLeaveACutSequence) {
    struct Case { const char* bytes; size_t taken; size_t keys; };
    const Case cases[] = {
        {"\x1b[B\x1b[", 3, 1}, {"\x1b[B\x1b[1;5", 3, 1}, {"\x1b[Bq", 4, 2}, {"\x1b", 0, 0},
        {"ab\x1bO", 2, 2}, {"\x1b[A\x1b[B", 6, 2}, {"\xc3", 0, 0}, {"x\x1b\x1b", 1, 1},
    };
    const DecodeConfig config;
    for (const Case& c : cases) {
        std::vector<KeyEvent> out;
        EXPECT_EQ(DecodeWholeKeys(c.bytes, config, out), c.taken) << Hex(c.bytes);
        EXPECT_EQ(out.size(), c.keys) << Hex(c.bytes);
    }
    // The tail then completes the cut key: Up, not an Attribute letter.
    std::string rest = std::string("\x1b[B\x1b[").substr(3) + "A";
    std::vector<KeyEvent> out;
    EXPECT_EQ(DecodeWholeKeys(rest, config, out), 3u);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, 0x48E0);
}

TEST(KeyDecode, ShiftedArrowsCarryShiftInTheirModifiers) {
    std::vector<KeyEvent> ev = Decode("\x1b[1;2B");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].code, 0x50E0);
    EXPECT_EQ(ev[0].mods, kModShift);
    ev = Decode("\x1b[1;6D");  // Ctrl and Shift: Ctrl's code, both held
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].code, 0x73E0);
    EXPECT_EQ(ev[0].mods, kModShift | kModCtrl);
}

TEST(KeyDecode, NeedsMoreBytesUntilASequenceEnds) {
    DecodeConfig config;
    std::vector<KeyEvent> out;
    for (const char* partial : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1b[1;5", "\x1bO", "\x1b[[", "\x1b\x1b",
                                "\x1b\x1b[", "\xc3", "\xe6\x97"}) {
        EXPECT_EQ(DecodeKeys(partial, false, config, out), 0u) << Hex(partial);
    }
    EXPECT_TRUE(out.empty());
}

TEST(KeyDecode, LoneEscAndCutSequencesSettleByTimer) {
    struct Case { const char* bytes; std::vector<uint16_t> codes; };
    const Case cases[] = {
        {"\x1b", {0x011B}},
        {"\x1b\x1b", {0x011B, 0x011B}},
        {"\x1b[", {0x1A00}},       // Alt-[
        {"\x1bO", {0x1800}},       // Alt-O
        {"\x1b[1;5", {}},          // cut off: dropped, never typed
        {"\xc3", {}},
    };
    DecodeConfig config;
    for (const Case& c : cases) {
        std::vector<KeyEvent> out;
        std::string_view rest = c.bytes;
        while (!rest.empty()) {
            size_t used = DecodeKeys(rest, true, config, out);
            ASSERT_GT(used, 0u);
            rest.remove_prefix(used);
        }
        std::vector<uint16_t> codes;
        for (const KeyEvent& e : out) codes.push_back(e.code);
        EXPECT_EQ(codes, c.codes) << Hex(c.bytes);
    }
}

TEST(KeyDecode, UnknownSequencesAreDroppedWhole) {
    for (const char* seq : {"\x1b[99~", "\x1b[200~", "\x1b[<0;3;4M", "\x1b[>1;2c", "\x1b[1;2$y", "\x1b[9Q",
                            "\x1b[57376u", "\x1b[[Z", "\x1bOz", "\x1b[3;1:3~"}) {
        std::vector<KeyEvent> ev = Decode(seq);
        for (const KeyEvent& e : ev) EXPECT_NE(e.kind, EventKind::Key) << Hex(seq);
    }
    // A broken sequence ends at the next ESC, which starts a key of its own.
    EXPECT_EQ(Codes("\x1b[12\x1b[A"), (std::vector<uint16_t>{0x48E0}));
    // A run of keys in one read.
    EXPECT_EQ(Codes("a\x1b[Ab\x1bOP\r"), (std::vector<uint16_t>{0x1E61, 0x48E0, 0x3062, 0x3B00, 0x1C0D}));
}

TEST(KeyDecode, BackspaceFollowsTheEraseCharacter) {
    std::vector<KeyEvent> ev = Decode("\x08", 0x08);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].code, 0x0E08);
    EXPECT_EQ(Decode("\x7f", 0x08)[0].code, 0x0E08);
    EXPECT_EQ(Decode("\x08", 0x7F)[0].code, 0x2308);  // Ctrl-H where DEL is the erase character
}

TEST(KeyDecode, TextBeyondAsciiArrivesAsUtf8Bytes) {
    EXPECT_EQ(Codes("\xc3\xa9"), (std::vector<uint16_t>{0x00C3, 0x00A9}));
    EXPECT_EQ(Codes("\x1b[233u"), (std::vector<uint16_t>{0x00C3, 0x00A9}));
    EXPECT_EQ(Codes("\x1b[101;;233u"), (std::vector<uint16_t>{0x00C3, 0x00A9}));
    EXPECT_TRUE(Codes("\xff").empty());
    EXPECT_TRUE(Codes("\xc2\x85").empty());  // a C1 control is never typed
}

TEST(KeyDecode, KittyEventsRepliesAndFocus) {
    struct Case { const char* bytes; KeyEvent expected; };
    auto Mod = [](uint16_t bit, bool pressed, uint8_t mods) {
        KeyEvent e;
        e.kind = EventKind::Modifier;
        e.modifierBit = bit;
        e.pressed = pressed;
        e.mods = mods;
        e.locksKnown = true;
        return e;
    };
    auto Kind = [](EventKind kind, int value = 0, uint8_t mods = 0, bool locks = false) {
        KeyEvent e;
        e.kind = kind;
        e.value = value;
        e.mods = mods;
        e.locksKnown = locks;
        return e;
    };
    const Case cases[] = {
        {"\x1b[57441;2u", Mod(0x02, true, kModShift)},
        {"\x1b[57441;1:3u", Mod(0x02, false, 0)},
        {"\x1b[57447;2u", Mod(0x01, true, kModShift)},
        {"\x1b[57442;5u", Mod(0x04, true, kModCtrl)},
        {"\x1b[57443;3:2u", Mod(0x08, true, kModAlt)},
        {"\x1b[57358;65u", Mod(0, true, kModCaps)},
        {"\x1b[97;1:3u", Kind(EventKind::Release, 0, 0, true)},
        {"\x1b[1;2:3B", Kind(EventKind::Release, 0, kModShift, true)},
        {"\x1b[?15u", Kind(EventKind::KittyFlagsReply, 15)},
        {"\x1b[?62;22c", Kind(EventKind::DeviceAttributes)},
        {"\x1b[I", Kind(EventKind::FocusIn)},
        {"\x1b[O", Kind(EventKind::FocusOut)},
    };
    for (const Case& c : cases) {
        std::vector<KeyEvent> ev = Decode(c.bytes);
        ASSERT_EQ(ev.size(), 1u) << Hex(c.bytes);
        EXPECT_EQ(ev[0], c.expected) << Hex(c.bytes);
    }
}

TEST(KeyDecode, CursorStyleRepliesAndAltShiftP) {
    const auto style = [](int value) {
        KeyEvent e;
        e.kind = EventKind::CursorStyleReply;
        e.value = value;
        return e;
    };
    const std::pair<std::string_view, std::vector<KeyEvent>> cases[] = {
        {"\x1bP1$r4 q\x1b\\", {style(4)}},
        {"\x1bP1$r0 q\x1b\\", {style(0)}},
        {"\x1bP0$r\x1b\\", {style(-1)}},                   // the terminal does not know
        {"\x1bP1$r2 q\x1b\\\x1b[?62;22c", {style(2), Decode("\x1b[?62;22c")[0]}},
        {"\x1bP1$rx q\x1b\\", {style(-1)}},
        {"\x1bP", Decode("\x1bP")},                         // Alt-Shift-P typed
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(Decode(bytes), expected) << Hex(bytes);
    ASSERT_EQ(Decode("\x1bP").size(), 1u);
    EXPECT_EQ(Decode("\x1bP")[0].kind, EventKind::Key);
    EXPECT_EQ(Decode("\x1bPa").size(), 2u) << "Alt-Shift-P, then a";

    // A reply split across reads waits for its end.
    std::vector<KeyEvent> out;
    EXPECT_EQ(DecodeKeys("\x1bP1$r4", false, DecodeConfig{}, out), 0u);
    EXPECT_EQ(DecodeKeys("\x1bP1$r4 q\x1b", false, DecodeConfig{}, out), 0u);
    EXPECT_TRUE(out.empty());
}

TEST(KeyDecode, PcCodeTablesFollowTheKeyboardRules) {
    // F1..F10: Shift +0x19, Ctrl +0x23, Alt +0x2D on the scan code.
    for (int i = 0; i < 10; ++i) {
        const KeyId key = static_cast<KeyId>(static_cast<int>(KeyId::F1) + i);
        const uint16_t plain = NamedKeyCode(key, 0);
        EXPECT_EQ(plain, (0x3B + i) << 8);
        EXPECT_EQ(NamedKeyCode(key, kModShift), plain + 0x1900);
        EXPECT_EQ(NamedKeyCode(key, kModCtrl), plain + 0x2300);
        EXPECT_EQ(NamedKeyCode(key, kModAlt), plain + 0x2D00);
    }
    // Ctrl-letter carries the letter's number, Alt-letter character 0, both with the letter's scan.
    for (char c = 'a'; c <= 'z'; ++c) {
        const CharKeyCodes* k = FindCharKey(c);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->ctrl, k->scan << 8 | (c - 'a' + 1)) << c;
        EXPECT_EQ(k->alt, k->scan << 8) << c;
        EXPECT_EQ(k->shifted, c - 32);
    }
    // Every named key has a name and a plain code.
    for (const NamedKeyCodes& k : kNamedKeyCodes) {
        EXPECT_NE(k.plain, 0) << k.name;
        EXPECT_NE(std::string(k.name), "");
    }
    EXPECT_EQ(kNamedKeyCodes.size(), static_cast<size_t>(KeyId::Count) - 1);
}

// Any bytes at all: every call makes progress once the delay has passed, no key has code 0, and an
// escape sequence never leaks its tail as typed text.
TEST(KeyDecode, ArbitraryBytesAreAlwaysConsumed) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    const std::string alphabet = "\x1b[O;:0123456789~uABCDHFPQRSZ?<>$^@\x7f\x08\r\x01\xc3\xa9\xe6";
    DecodeConfig config;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = 1 + next() % 24;
        for (int i = 0; i < length; ++i)
            bytes += (next() & 1) ? alphabet[next() % alphabet.size()] : static_cast<char>(next());
        std::string_view rest = bytes;
        while (!rest.empty()) {
            std::vector<KeyEvent> out;
            size_t used = DecodeKeys(rest, false, config, out);
            if (used == 0) used = DecodeKeys(rest, true, config, out);
            ASSERT_GT(used, 0u) << Hex(bytes);
            ASSERT_LE(used, rest.size());
            for (const KeyEvent& e : out)
                if (e.kind == EventKind::Key) { EXPECT_NE(e.code, 0) << Hex(bytes); }
            rest.remove_prefix(used);
        }
    }
    // A complete sequence is taken whole, whatever its parameters; unknown ones give no key.
    for (const char* seq : {"\x1b[1;2;3;4;5;6;7;8;9;10X", "\x1b[99999999999999~", "\x1b[::::u"}) {
        std::vector<KeyEvent> out;
        EXPECT_EQ(DecodeKeys(seq, false, config, out), std::string_view(seq).size()) << Hex(seq);
        EXPECT_TRUE(out.empty()) << Hex(seq);
    }
}
