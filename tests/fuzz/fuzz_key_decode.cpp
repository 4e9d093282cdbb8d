// Terminal bytes decoded into key events. The decoder must always make progress once the terminal
// has gone quiet, and the events must not depend on how the bytes were split into reads.
// The first byte picks the erase character and the read size; the rest is what the terminal sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decode.h"

using namespace host::keys;

namespace {
std::vector<KeyEvent> Decode(std::string_view bytes, size_t readSize, const DecodeConfig& config) {
    std::vector<KeyEvent> out;
    std::string pending;
    for (size_t at = 0; at < bytes.size(); at += readSize) {
        pending.append(bytes.substr(at, readSize));
        for (;;) {
            const size_t used = DecodeKeys(pending, false, config, out);
            if (used == 0) break;
            if (used > pending.size()) std::abort();
            pending.erase(0, used);
        }
    }
    // The terminal is quiet now: whatever is left must be settled.
    while (!pending.empty()) {
        const size_t used = DecodeKeys(pending, true, config, out);
        if (used == 0 || used > pending.size()) std::abort();
        pending.erase(0, used);
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    DecodeConfig config;
    config.eraseChar = (data[0] & 1) ? 0x08 : 0x7F;
    const size_t readSize = 1 + (data[0] >> 1) % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<KeyEvent> whole = Decode(bytes, bytes.size() + 1, config);
    const std::vector<KeyEvent> pieces = Decode(bytes, readSize, config);
    if (whole != pieces) std::abort();
    for (const KeyEvent& e : whole)
        if (e.kind == EventKind::Key && e.code == 0) std::abort();
    return 0;
}
