// ListSpec tokens and the paths a token stands for, with no file system behind them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filelist/loader.h"

namespace {
// Pretends that patterns with an odd length name a directory, so both answers are explored.
bool OddIsDir(std::string_view pattern) { return pattern.size() % 2 == 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (const SpecToken& t : SplitListSpec(text)) {
        if (t.text.empty() || t.text.size() > text.size()) std::abort();
        if (!t.quoted && t.text.find(' ') != std::string::npos) std::abort();
        if (text.find(t.text) == std::string_view::npos) std::abort();
    }

    // The whole text as one path token.
    const auto paths = ExpandCombinations(text, &OddIsDir);
    if (paths.size() > kExpandedPathsMax + 1) std::abort();
    for (const std::string& p : paths) {
        if (p.size() > text.size() * 2 + 8) std::abort();  // a path never grows past its pieces
    }
    return 0;
}
