// Inputs that once broke making a typed path full.
#include <string>

#include "filelist/loader.h"
#include "tests/unit/platform_fixture.h"

namespace {

class FullPathRegress : public TempDrives {};

// A text before the colon that is not a letter names no drive; "X:\" of such a text once passed as
// a drive root because roots are left for the search to check.
TEST_F(FullPathRegress, NonLetterBeforeTheColonIsRefused) {
    Map("C=c");
    for (const char* typed : {".:/", ".:\\", "1:\\", ":\\\\", "\\:\\", "*:\\", ".:", "1:X"}) {
        std::string p = typed;
        EXPECT_EQ(MakeFullPath(p), 1) << typed;
    }
    std::string lower = "c:/";
    EXPECT_EQ(MakeFullPath(lower), 0);
    EXPECT_EQ(lower, "C:\\");
}

}  // namespace
