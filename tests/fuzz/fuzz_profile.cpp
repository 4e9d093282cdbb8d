// Profile text read into the settings block. Whatever the text, every value stays inside its slot:
// commands, macros and string options end within their slots, the key names of the label lines and
// the bytes no keyword addresses never change, and reading the same text twice gives the same block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "settings/profile_reader.h"
#include "settings/settings_block.h"

namespace {

bool HasZero(const char* slot, size_t size) { return std::memchr(slot, 0, size) != nullptr; }

// Every byte outside the 8-character label fields of a label line.
bool SameKeyNames(const SettingsBlock& a, const SettingsBlock& b) {
    for (int line = 0; line < 8; ++line)
        for (int c = 0; c < 81; ++c) {
            const bool inLabel = c >= 4 && (c - 4) % 13 < 8 && (c - 4) / 13 < 6;
            if (!inLabel && a.labelLines[line][c] != b.labelLines[line][c]) return false;
        }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ResetSettingsToDefaults();
    SettingsBlock before;
    std::memcpy(&before, &Settings(), sizeof before);

    ApplyProfileText(text);
    SettingsBlock once;
    std::memcpy(&once, &Settings(), sizeof once);
    const SettingsBlock& b = once;

    if (std::memcmp(b.reserved1, before.reserved1, sizeof b.reserved1) != 0) std::abort();
    if (std::memcmp(&b.monoCursor, &before.monoCursor, 2 * sizeof(CursorRecord)) != 0) std::abort();
    if (std::memcmp(b.reserved2, before.reserved2, sizeof b.reserved2) != 0) std::abort();
    if (std::memcmp(b.reserved3, before.reserved3, sizeof b.reserved3) != 0) std::abort();
    if (!SameKeyNames(b, before)) std::abort();
    for (const auto& slot : b.keyCommands)
        if (!HasZero(slot, sizeof slot)) std::abort();
    for (const auto& slot : b.stringOptions)
        if (!HasZero(slot, sizeof slot)) std::abort();
    for (int m = 0; m < 26; ++m) {
        // A macro is either untouched (64 blanks) or a text that ends in its slot.
        if (std::memcmp(b.macros[m], before.macros[m], 64) != 0 && !HasZero(b.macros[m], 64)) std::abort();
        if (Macro(m).size() > kSlotTextMax && std::memcmp(b.macros[m], before.macros[m], 64) != 0) std::abort();
    }
    for (int slot = 0; slot < 48; ++slot)
        if (KeyCommand(slot).size() > kSlotTextMax) std::abort();

    // The reader keeps no state of its own: the same text gives the same block.
    ResetSettingsToDefaults();
    ApplyProfileText(text);
    if (std::memcmp(&once, &Settings(), sizeof once) != 0) std::abort();
    return 0;
}
