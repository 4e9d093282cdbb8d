// Where children's helper programs are looked for: beside the program, then where it is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exec/child_environment.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

TEST(HelperFolder, BesideTheProgramFirstThenTheInstalledOne) {
    const fs::path root = MakeTempFolder("velta-helpers-");
    const std::string programDir = (root / "bin").string() + "/";
    const std::string beside = programDir + kHelperFolderName;
    const std::string installed = (root / "installed" / kHelperFolderName).string();
    fs::create_directories(root / "bin");
    struct Case {
        bool haveBeside, haveInstalled;
        std::string expected;
    };
    for (const Case& c : {Case{true, true, beside}, Case{false, true, installed}, Case{true, false, beside},
                          Case{false, false, ""}}) {
        SCOPED_TRACE(std::to_string(c.haveBeside) + std::to_string(c.haveInstalled));
        fs::remove_all(beside);
        fs::remove_all(installed);
        if (c.haveBeside) fs::create_directories(beside);
        if (c.haveInstalled) fs::create_directories(installed);
        EXPECT_EQ(HelperFolderOf(programDir, installed), c.expected);
    }
    // A program whose place cannot be told still finds the installed helpers.
    EXPECT_EQ(HelperFolderOf("", installed), "");
    fs::create_directories(installed);
    EXPECT_EQ(HelperFolderOf("", installed), installed);
    fs::remove_all(root);
}
