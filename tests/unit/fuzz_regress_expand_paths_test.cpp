// Inputs that once broke expanding a path token into the paths it stands for.
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "settings/settings_block.h"
#include "tests/unit/platform_fixture.h"

namespace {

// count numbered items joined by sep: "a0,a1,a2"
std::string List(const std::string& item, int count, char sep) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? std::string(1, sep) : std::string()) + item + std::to_string(i);
    return s;
}

// 60 drive letters, 30 directories, 30 names and 30 extensions: 1.6 million paths, which the loader
// once searched one by one for minutes.
const std::string kExplosive = std::string(60, 'C') + ":\\" + List("a", 30, ',') + "\\" + List("n", 30, ',') +
                               "." + List("e", 30, '.');

TEST(ExpandRegress, CombinationsStopPastTheLimit) {
    EXPECT_EQ(ExpandCombinations(kExplosive, nullptr).size(), kExpandedPathsMax + 1);
    // 4 drives x 16 directories x 16 names is exactly the limit and is expanded whole.
    const std::string atLimit = "CDEF:\\" + List("d", 16, ',') + "\\" + List("n", 16, ',');
    const auto paths = ExpandCombinations(atLimit, nullptr);
    ASSERT_EQ(paths.size(), kExpandedPathsMax);
    EXPECT_EQ(paths.front(), "C:\\d0\\n0");
}

class ExpandSpecRegress : public TempDrives {};

TEST_F(ExpandSpecRegress, TooManyCombinationsRefusedAndNothingLoaded) {
    Map("C=c");
    Write("c/a0/n0.e0", "x");
    ASSERT_EQ(AllocList(), 1);
    static std::vector<std::string> refused;
    refused.clear();
    loadHooks.pathRefused = [](std::string_view p, std::string_view reason) {
        refused.push_back(std::string(reason) + ": " + std::string(p));
    };
    loadErrorSink.report = [](int, std::string_view) { return -2; };

    EXPECT_EQ(ExpandSpec(kExplosive, 0), 0);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], "Too many combinations: " + kExplosive);
    EXPECT_EQ(fileList.entryCount, 0);  // C:\a0\n0.e0 is one of the paths, but nothing is loaded
}

}  // namespace
