// The executable carries the marker once, followed by the built-in block: hard profiling relies on a
// byte search of the file finding exactly that place.
#include "test_paths.h"
#include "settings/settings_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SettingsImage, MarkerOccursOnceInTheProgramAndPrecedesTheDefaultBlock) {
    ResetSettingsToDefaults();
    const std::vector<char> exe = ReadFile(VELTA_BINARY_DIR "/velta");
    ASSERT_FALSE(exe.empty()) << "velta not built";

    // The key comes from the object itself, never from a second literal.
    const char* marker = reinterpret_cast<const char*>(SettingsImage());
    const size_t markerLen = std::strlen(marker);
    ASSERT_EQ(markerLen, static_cast<size_t>(kMarkerSize - 1));

    std::vector<size_t> hits;
    auto it = exe.begin();
    while ((it = std::search(it, exe.end(), marker, marker + markerLen)) != exe.end()) {
        hits.push_back(static_cast<size_t>(it - exe.begin()));
        ++it;
    }
    ASSERT_EQ(hits.size(), 1u);

    const size_t at = hits[0] + markerLen;
    ASSERT_LE(at + 1 + sizeof(SettingsBlock), exe.size());
    EXPECT_EQ(exe[at], '\0');
    EXPECT_EQ(std::memcmp(exe.data() + at + 1, &Settings(), sizeof(SettingsBlock)), 0);
}

}  // namespace
