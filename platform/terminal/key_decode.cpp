// Decoding terminal bytes into key events with the key tables.
#include "platform/terminal/key_decode.h"

#include <algorithm>
#include <array>

#include "platform/terminal/console_text.h"

namespace host::keys {

namespace {

constexpr char kEsc = 0x1B;

const NamedKeyCodes* FindNamed(KeyId key) {
    for (const NamedKeyCodes& k : kNamedKeyCodes)
        if (k.key == key) return &k;
    return nullptr;
}

// ---- building events ----------------------------------------------------------------------------

uint8_t HeldMods(uint8_t mods) {
    uint8_t held = mods & (kModShift | kModAlt | kModCtrl);
    if (mods & kModMeta) held |= kModAlt;  // a Meta key acts as Alt, as xterm's metaSendsEscape does
    return held;
}

void AddKey(std::vector<KeyEvent>& out, uint16_t code, uint8_t mods, bool locksKnown = false) {
    if (code == 0) return;  // no PC code for this combination: the key is dropped
    KeyEvent e;
    e.kind = EventKind::Key;
    e.code = code;
    e.mods = mods;
    e.locksKnown = locksKnown;
    out.push_back(e);
}

void AddNamed(std::vector<KeyEvent>& out, KeyId key, uint8_t mods, bool locksKnown = false) {
    AddKey(out, NamedKeyCode(key, mods), mods, locksKnown);
}

// A typed character: ASCII with its scan code; anything else as its UTF-8 bytes, one key each with
// scan code 0, so that text typed into a field stays UTF-8.
void AddChar(std::vector<KeyEvent>& out, char32_t ch, uint8_t mods, bool locksKnown = false) {
    if (ch < 0x80) {
        AddKey(out, CharKeyCode(ch, mods), mods, locksKnown);
        return;
    }
    if ((HeldMods(mods) & (kModCtrl | kModAlt)) || (mods & (kModSuper | kModHyper))) return;
    if ((ch >= 0x80 && ch < 0xA0) || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return;
    std::string bytes;
    AppendUtf8(bytes, ch);
    for (unsigned char b : bytes) AddKey(out, b, mods, locksKnown);
}

// A legacy single byte (no ESC in front).
void AddByte(std::vector<KeyEvent>& out, uint8_t b, uint8_t mods, const DecodeConfig& config) {
    if (b == config.eraseChar || b == 0x7F) return AddNamed(out, KeyId::Backspace, mods);
    switch (b) {
        case 0x09: return AddNamed(out, KeyId::Tab, mods);
        case 0x0D: return AddNamed(out, KeyId::Enter, mods);
        case 0x0A: return AddNamed(out, KeyId::Enter, mods | kModCtrl);  // Ctrl-Enter where it differs
        case 0x1B: return AddNamed(out, KeyId::Esc, mods);
        case 0x00: return AddChar(out, U'2', mods | kModCtrl);
        case 0x1C: return AddChar(out, U'\\', mods | kModCtrl);
        case 0x1D: return AddChar(out, U']', mods | kModCtrl);
        case 0x1E: return AddChar(out, U'6', mods | kModCtrl);
        case 0x1F: return AddChar(out, U'-', mods | kModCtrl);
        default: break;
    }
    if (b < 0x20) return AddChar(out, U'a' + (b - 1), mods | kModCtrl);
    AddChar(out, b, mods);
}

// ---- CSI parsing --------------------------------------------------------------------------------

constexpr int kMaxParams = 8;
constexpr int kMaxSub = 4;
constexpr size_t kMaxSequence = 64;

struct Csi {
    char prefix = 0;  // '<', '=', '>' or '?'
    int count = 0;    // parameters seen
    std::array<std::array<int, kMaxSub>, kMaxParams> p{};  // -1: absent
    std::array<int, kMaxParams> subCount{};
    bool intermediates = false;
    char final = 0;
    size_t length = 0;  // bytes from ESC through the final
};

enum class Parse { Complete, Incomplete, Malformed };

int Param(const Csi& c, int i, int sub = 0, int absent = -1) {
    if (i >= c.count || sub >= c.subCount[i]) return absent;
    return c.p[i][sub] < 0 ? absent : c.p[i][sub];
}

// Parses ESC [ ... final starting at bytes[0] == ESC. Malformed sets length to the bytes to drop.
Parse ParseCsi(std::string_view bytes, Csi& c) {
    size_t i = 2;
    for (auto& row : c.p) row.fill(-1);
    if (i < bytes.size() && std::string_view("<=>?").find(bytes[i]) != std::string_view::npos) c.prefix = bytes[i++];
    c.count = 0;
    bool anyParam = false;
    for (; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i >= kMaxSequence) {
            c.length = i;
            return Parse::Malformed;
        }
        if (b >= '0' && b <= '9') {
            if (!anyParam) c.count = 1, c.subCount[0] = 1, anyParam = true;
            int& v = c.p[c.count - 1][c.subCount[c.count - 1] - 1];
            if (v < 0) v = 0;
            if (v < 1000000) v = v * 10 + (b - '0');
        } else if (b == ';') {
            if (!anyParam) c.count = 1, c.subCount[0] = 1, anyParam = true;
            if (c.count < kMaxParams) ++c.count, c.subCount[c.count - 1] = 1;
        } else if (b == ':') {
            if (!anyParam) c.count = 1, c.subCount[0] = 1, anyParam = true;
            int& n = c.subCount[c.count - 1];
            if (n < kMaxSub) ++n;
        } else if (b == '$' && !c.prefix && !c.intermediates && c.count <= 1) {
            c.final = '$';  // rxvt ends shifted keys with '$'
            c.length = i + 1;
            return Parse::Complete;
        } else if (b >= 0x20 && b <= 0x2F) {
            c.intermediates = true;
        } else if (b >= 0x40 && b <= 0x7E) {
            c.final = static_cast<char>(b);
            c.length = i + 1;
            return Parse::Complete;
        } else {
            c.length = i;  // a control byte or ESC ends a broken sequence; it starts the next unit
            return Parse::Malformed;
        }
    }
    return Parse::Incomplete;
}

// CSI key ; mods[:event] ; text u (kitty), and CSI 27 ; mods ; key ~ (xterm's modifyOtherKeys).
void DecodeCsiU(uint32_t number, int modParam, int event, const Csi* c, int shiftedAlt, uint8_t extra,
                std::vector<KeyEvent>& out) {
    const uint8_t mods = static_cast<uint8_t>((modParam > 0 ? modParam - 1 : 0) | extra);
    const bool locksKnown = c != nullptr;  // kitty reports lock bits with every key
    const bool release = event == 3;
    struct ModifierKey {
        uint32_t number;
        uint16_t bit;
    };
    static constexpr ModifierKey kModifierKeys[] = {
        {kKittyLeftShift, 0x02}, {kKittyRightShift, 0x01}, {kKittyLeftCtrl, 0x04}, {kKittyRightCtrl, 0x04},
        {kKittyLeftAlt, 0x08},   {kKittyRightAlt, 0x08},   {kKittyLeftMeta, 0x08}, {kKittyRightMeta, 0x08},
        {kKittyCapsLock, 0},     {kKittyNumLock, 0},       {kKittyScrollLock, 0},
    };
    for (const ModifierKey& m : kModifierKeys) {
        if (m.number != number) continue;
        KeyEvent e;
        e.kind = EventKind::Modifier;
        e.mods = mods;
        e.locksKnown = locksKnown;
        e.modifierBit = m.bit;
        e.pressed = !release;
        out.push_back(e);
        return;
    }
    if (release) {
        KeyEvent e;
        e.kind = EventKind::Release;
        e.mods = mods;
        e.locksKnown = locksKnown;
        out.push_back(e);
        return;
    }
    for (const KittyKey& k : kKittyKeys) {
        if (k.number == number) return AddNamed(out, k.key, mods, locksKnown);
    }
    if (number >= 57344 && number <= 63743) return;  // other functional keys (media, F13...): none on a PC
    const uint8_t held = HeldMods(mods);
    if (held & (kModCtrl | kModAlt)) return AddChar(out, number, mods, locksKnown);
    // The text the key produces, when the terminal tells it, already follows layout and locks.
    if (c && c->count >= 3 && Param(*c, 2) > 0) {
        for (int s = 0; s < c->subCount[2]; ++s)
            if (Param(*c, 2, s) > 0) AddChar(out, static_cast<char32_t>(Param(*c, 2, s)), mods, locksKnown);
        return;
    }
    char32_t ch = number;
    if (held & kModShift) {
        if (shiftedAlt > 0) {
            ch = static_cast<char32_t>(shiftedAlt);
        } else if (const CharKeyCodes* row = FindCharKey(ch); row && row->base == static_cast<char>(ch)) {
            ch = static_cast<unsigned char>(row->shifted);
        }
    }
    if ((mods & kModCaps) && ch < 0x80) {
        if (ch >= 'a' && ch <= 'z') ch -= 32;
        else if (ch >= 'A' && ch <= 'Z') ch += 32;
    }
    AddChar(out, ch, mods, locksKnown);
}

void AddWithEvent(std::vector<KeyEvent>& out, KeyId key, uint8_t mods, int event, bool locksKnown) {
    if (event == 3) {
        KeyEvent e;
        e.kind = EventKind::Release;
        e.mods = mods;
        e.locksKnown = locksKnown;
        out.push_back(e);
        return;
    }
    AddNamed(out, key, mods, locksKnown);
}

void DecodeCsi(const Csi& c, uint8_t extra, const DecodeConfig& config, std::vector<KeyEvent>& out) {
    if (c.prefix == '?') {
        KeyEvent e;
        if (c.final == 'u') {
            e.kind = EventKind::KittyFlagsReply;
            e.value = std::max(Param(c, 0), 0);
            out.push_back(e);
        } else if (c.final == 'c') {
            e.kind = EventKind::DeviceAttributes;
            out.push_back(e);
        }
        return;
    }
    if (c.prefix || c.intermediates) return;  // mouse reports, secondary attributes: not keys
    const int number = Param(c, 0, 0, 0);
    const int modParam = Param(c, 1, 0, 0);
    const int event = Param(c, 1, 1, 1);
    // The modifier parameter of these forms carries the lock bits too where the terminal reports them.
    const bool locksKnown = true;
    if (c.final == 'u')
        return DecodeCsiU(static_cast<uint32_t>(number), modParam, event, &c, Param(c, 0, 1), extra, out);
    if (c.final == '~' && number == 27 && c.count >= 3)
        return DecodeCsiU(static_cast<uint32_t>(Param(c, 2, 0, 0)), modParam, 1, nullptr, -1, extra, out);
    if ((c.final == 'I' || c.final == 'O') && c.count == 0) {
        KeyEvent e;
        e.kind = c.final == 'I' ? EventKind::FocusIn : EventKind::FocusOut;
        out.push_back(e);
        return;
    }
    char final = c.final;
    uint8_t implied = extra;
    for (const TildeVariant& v : kTildeVariants) {
        if (v.final == final) final = '~', implied |= v.mods;
    }
    const uint8_t mods = static_cast<uint8_t>((modParam > 0 ? modParam - 1 : 0) | implied);
    const int lookup = final == '~' ? number : (number == 1 ? 0 : number);
    if (config.rxvtFunctionKeys) {
        for (const CsiKey& k : kRxvtShiftedFKeys) {
            if (k.final == final && k.number == lookup)
                return AddWithEvent(out, k.key, static_cast<uint8_t>(mods | k.mods), event, locksKnown);
        }
    }
    for (const CsiKey& k : kCsiKeys) {
        if (k.final == final && k.number == lookup)
            return AddWithEvent(out, k.key, static_cast<uint8_t>(mods | k.mods), event, locksKnown);
    }
}

// ---- SS3 ----------------------------------------------------------------------------------------

// ESC O [digits[;digits]] final. Answers the bytes taken, 0 when incomplete; sets dropped for a
// form that is not a key.
size_t DecodeSs3(std::string_view bytes, uint8_t extra, bool& incomplete, std::vector<KeyEvent>& out) {
    size_t i = 2;
    int mod = 0;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
        if (bytes[i] == ';') mod = 0;
        else mod = std::min(mod * 10 + (bytes[i] - '0'), 1000);
        ++i;
        if (i > 12) return i;  // nonsense: drop it
    }
    if (i >= bytes.size()) {
        incomplete = true;
        return 0;
    }
    const char final = bytes[i];
    if (static_cast<unsigned char>(final) < 0x40 || static_cast<unsigned char>(final) > 0x7E) return i;
    const uint8_t mods = static_cast<uint8_t>((mod > 1 ? mod - 1 : 0) | extra);
    for (const Ss3Key& k : kSs3Keys) {
        if (k.final == final) {
            AddNamed(out, k.key, static_cast<uint8_t>(mods | k.mods));
            break;
        }
    }
    return i + 1;
}

// One escape sequence at bytes[0] == ESC, bytes.size() >= 2. 0: need more bytes.
size_t DecodeSequence(std::string_view bytes, bool timedOut, uint8_t extra, const DecodeConfig& config,
                      std::vector<KeyEvent>& out) {
    for (const LiteralKey& k : kLiteralKeys) {
        std::string_view lit(k.bytes);
        if (bytes.substr(0, lit.size()) == lit) {
            AddNamed(out, k.key, static_cast<uint8_t>(k.mods | extra));
            return lit.size();
        }
        if (!timedOut && bytes.size() < lit.size() && lit.substr(0, bytes.size()) == bytes) return 0;
    }
    if (bytes[1] == '[') {
        if (bytes.size() >= 3 && bytes[2] == '[') {
            // ESC [ [ x outside the console's F1..F5: drop the three bytes.
            return bytes.size() >= 4 ? 4 : (timedOut ? bytes.size() : 0);
        }
        Csi c;
        switch (ParseCsi(bytes, c)) {
            case Parse::Complete:
                DecodeCsi(c, extra, config, out);
                return c.length;
            case Parse::Malformed:
                return c.length;
            case Parse::Incomplete:
                if (!timedOut) return 0;
                if (bytes.size() == 2) {  // Alt-[ typed alone
                    AddChar(out, U'[', static_cast<uint8_t>(kModAlt | extra));
                    return 2;
                }
                return bytes.size();  // a cut-off sequence is dropped whole
        }
    }
    // bytes[1] == 'O'
    bool incomplete = false;
    size_t used = DecodeSs3(bytes, extra, incomplete, out);
    if (!incomplete) return used;
    if (!timedOut) return 0;
    if (bytes.size() == 2) {  // Alt-Shift-O typed alone
        AddChar(out, U'O', static_cast<uint8_t>(kModAlt | kModShift | extra));
        return 2;
    }
    return bytes.size();
}

// Bytes of a UTF-8 character starting with lead, 1 for a byte that cannot start one.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// A character (or legacy byte) at bytes[at] with mods; 0: need more bytes.
size_t DecodeCharAt(std::string_view bytes, size_t at, bool timedOut, uint8_t mods, const DecodeConfig& config,
                    std::vector<KeyEvent>& out) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    if (b < 0x80) {
        AddByte(out, b, mods, config);
        return at + 1;
    }
    const size_t need = Utf8Length(b);
    if (bytes.size() - at < need) {
        if (!timedOut) return 0;
        return bytes.size();  // a cut-off character is dropped
    }
    Utf8Char c = DecodeUtf8(bytes, at);
    if (c.valid) AddChar(out, c.cp, mods);
    return at + c.length;
}

// A device control string the terminal sends: "ESC P 1 $ r 4 SP q ESC \" answers the cursor style
// query (0 instead of 1: not known). Answers the bytes taken, 0 when more are needed, npos when
// the bytes are no such reply (ESC P is then Alt-Shift-P typed).
size_t DecodeDcs(std::string_view bytes, bool timedOut, std::vector<KeyEvent>& out) {
    constexpr std::string_view kValid = "\x1bP1$r", kInvalid = "\x1bP0$r";
    const std::string_view head = bytes.substr(0, kValid.size());
    if (!kValid.starts_with(head) && !kInvalid.starts_with(head)) return std::string_view::npos;
    if (head.size() < kValid.size()) return timedOut ? std::string_view::npos : 0;
    const size_t end = bytes.find("\x1b\\", kValid.size());
    if (end == std::string_view::npos) return timedOut ? bytes.size() : 0;  // cut off: dropped whole
    KeyEvent e;
    e.kind = EventKind::CursorStyleReply;
    e.value = -1;
    const std::string_view body = bytes.substr(kValid.size(), end - kValid.size());
    if (head == kValid && body.size() >= 3 && body.size() <= 5 && body.ends_with(" q")) {
        int style = 0;
        bool digits = true;
        for (char c : body.substr(0, body.size() - 2)) {
            if (c < '0' || c > '9') digits = false;
            else style = style * 10 + (c - '0');
        }
        if (digits) e.value = style;
    }
    out.push_back(e);
    return end + 2;
}

}  // namespace

// ---- the PC codes -------------------------------------------------------------------------------

uint16_t NamedKeyCode(KeyId key, uint8_t mods) {
    const NamedKeyCodes* k = FindNamed(key);
    if (!k || (mods & (kModSuper | kModHyper))) return 0;  // no PC key, so no binding: not the plain key
    const uint8_t held = HeldMods(mods);
    if (held & kModAlt) return k->alt;
    if (held & kModCtrl) return k->ctrl;
    if (held & kModShift) return k->shift;
    return k->plain;
}

const CharKeyCodes* FindCharKey(char32_t ch) {
    if (ch >= 0x80) return nullptr;
    for (const CharKeyCodes& k : kCharKeyCodes)
        if (static_cast<char32_t>(k.base) == ch || static_cast<char32_t>(k.shifted) == ch) return &k;
    return nullptr;
}

uint16_t CharKeyCode(char32_t ch, uint8_t mods) {
    if (mods & (kModSuper | kModHyper)) return 0;
    const CharKeyCodes* k = FindCharKey(ch);
    const uint8_t held = HeldMods(mods);
    if (held & kModAlt) return k ? k->alt : 0;
    if (held & kModCtrl) return k ? k->ctrl : 0;
    if (ch < 0x20 || ch >= 0x80) return 0;
    return static_cast<uint16_t>((k ? k->scan : 0) << 8 | ch);
}

// ---- the decoder --------------------------------------------------------------------------------

size_t DecodeKeys(std::string_view bytes, bool timedOut, const DecodeConfig& config, std::vector<KeyEvent>& out) {
    if (bytes.empty()) return 0;
    if (bytes[0] != kEsc) return DecodeCharAt(bytes, 0, timedOut, 0, config, out);
    if (bytes.size() == 1) {
        if (!timedOut) return 0;
        AddNamed(out, KeyId::Esc, 0);
        return 1;
    }
    if (bytes[1] == '[' || bytes[1] == 'O') return DecodeSequence(bytes, timedOut, 0, config, out);
    if (bytes[1] == kEsc) {
        // ESC ESC [ ... is Alt with a sequence; ESC ESC otherwise is two Esc presses.
        if (bytes.size() == 2 && !timedOut) return 0;
        if (bytes.size() >= 3 && (bytes[2] == '[' || bytes[2] == 'O')) {
            size_t used = DecodeSequence(bytes.substr(1), timedOut, kModAlt, config, out);
            return used == 0 ? 0 : used + 1;
        }
        AddNamed(out, KeyId::Esc, 0);
        return 1;
    }
    if (bytes[1] == 'P') {
        const size_t used = DecodeDcs(bytes, timedOut, out);
        if (used != std::string_view::npos) return used;
    }
    // ESC followed by a character: that character with Alt.
    const auto next = static_cast<unsigned char>(bytes[1]);
    uint8_t mods = kModAlt;
    if (next < 0x80 && next >= 'A' && next <= 'Z') mods |= kModShift;
    return DecodeCharAt(bytes, 1, timedOut, mods, config, out);
}

size_t DecodeWholeKeys(std::string_view bytes, const DecodeConfig& config, std::vector<KeyEvent>& out) {
    size_t taken = 0;
    while (taken < bytes.size()) {
        const size_t used = DecodeKeys(bytes.substr(taken), false, config, out);
        if (used == 0) break;
        taken += used;
    }
    return taken;
}

}  // namespace host::keys
