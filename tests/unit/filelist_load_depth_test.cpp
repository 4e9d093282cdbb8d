// Deep trees and link cycles: a subtree search walks 200 levels and more, never follows a link into a
// cycle, leaves out only what is too long to name, and stays consistent; vlist does the same.
#include "test_paths.h"
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/list_check.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "fs/crit_error.h"
#include "fs/fs_state.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "sort/sort_state.h"
#include "tests/unit/platform_fixture.h"
#include "view/entry_format.h"

namespace {

struct DepthReports {
    std::vector<std::string> errors, refused;
    int critCalls = 0;
};
DepthReports depthReports;

class LoadDepth : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        depthReports = DepthReports{};
        loadHooks.pathRefused = [](std::string_view p, std::string_view why) {
            depthReports.refused.push_back(std::string(p) + ": " + std::string(why));
        };
        SetCritErrorHandler([](int rc, char) {
            ++depthReports.critCalls;
            depthReports.errors.push_back("rc " + std::to_string(rc));
            return -2;
        });
        ASSERT_EQ(AllocList(), 1);
    }

    // A chain of `levels` directories named `name` below t, each holding one file; built one level
    // at a time relative to the last, so chains longer than the host's path limit can be made.
    void Chain(int levels, const std::string& name) {
        const auto saved = std::filesystem::current_path();
        std::filesystem::create_directories(P("t"));
        std::filesystem::current_path(P("t"));
        for (int i = 0; i < levels; ++i) {
            std::filesystem::create_directory(name);
            std::filesystem::current_path(name);
            std::ofstream("f") << i;
        }
        std::filesystem::current_path(saved);
    }

    static std::set<std::string> LoadedNames() {
        std::set<std::string> out;
        std::string s;
        for (int i = 0; i < fileList.entryCount; ++i) {
            EntryFullPath(s, i);
            out.insert(s);
        }
        return out;
    }
    static ::testing::AssertionResult ListOk() {
        std::string why;
        DefaultSort();
        if (CheckFileList(&why)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }
};

TEST_F(LoadDepth, TwoHundredLevelsWithLinkCyclesAtEveryTwentieth) {
    Map("T=t");
    Chain(200, "level");
    // Links back to the top, to the parent and to themselves, along the chain.
    std::string rel = "t";
    for (int i = 0; i < 200; ++i) {
        rel += "/level";
        if (i % 20 == 0) {
            std::filesystem::create_directory_symlink(P("t"), P(rel + "/top"));
            std::filesystem::create_directory_symlink("..", P(rel + "/up"));
            std::filesystem::create_directory_symlink("self", P(rel + "/self"));  // a link to itself
        }
    }
    EXPECT_EQ(LoadSpec("/T T:\\ ", kLoadStartUp), 2);
    const auto names = LoadedNames();
    std::string deep = "T:";
    for (int i = 0; i < 200; ++i) deep += "\\level";
    EXPECT_EQ(names.count(deep + "\\f"), 1u);
    // 200 directories, 200 files, 200 ".." entries, 3 links on each of 10 levels.
    EXPECT_EQ(fileList.entryCount, 630);
    for (const std::string& n : names) {
        EXPECT_EQ(n.find("\\top\\"), std::string::npos) << n;
        EXPECT_EQ(n.find("\\up\\"), std::string::npos) << n;
    }
    EXPECT_EQ(loadState.searchDepth, 0);
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
    EXPECT_TRUE(depthReports.refused.empty());
    EXPECT_EQ(depthReports.critCalls, 0);
    EXPECT_TRUE(ListOk());
}

TEST_F(LoadDepth, BeyondThePathLimitOnlyTheTooLongBranchIsLeftOut) {
    Map("T=t");
    // About 4,400 characters of path: the levels past the limit cannot be named.
    Chain(400, "abcdefghij");
    Write("t/side/kept.txt", "k");
    EXPECT_EQ(LoadSpec("/T T:\\ ", kLoadStartUp), 2);
    const auto names = LoadedNames();
    EXPECT_EQ(names.count("T:\\side\\kept.txt"), 1u);
    size_t longest = 0;
    for (const std::string& n : names) longest = std::max(longest, n.size());
    EXPECT_LE(longest, kPathMax);
    EXPECT_GT(longest, kPathMax - 300);  // everything that can be named was loaded
    // Told once, as too long, and never as a media error.
    EXPECT_EQ(depthReports.refused.size(), 1u);
    EXPECT_EQ(depthReports.critCalls, 0) << (depthReports.errors.empty() ? "" : depthReports.errors[0]);
    EXPECT_EQ(loadState.searchDepth, 0);
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
    EXPECT_TRUE(ListOk());
}

TEST_F(LoadDepth, VlistWalksTheDeepTreeWithCycles) {
    Chain(200, "d");
    std::filesystem::create_directory_symlink(P("t"), P("t/d/d/loop"));
    const std::string out = P("out.txt").string(), err = P("err.txt").string();
    const std::string cmd = "cd " + P("t").string() + " && VELTA_DRIVES='T=" + P("t").string() + "' timeout 60 " +
                            VELTA_BINARY_DIR "/vlist 'T:\\' /T </dev/null >" + out + " 2>" + err;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    int lines = 0;
    bool deepest = false;
    std::string deep = "T:";
    for (int i = 0; i < 200; ++i) deep += "\\d";
    for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_EQ(line.find("\\loop\\"), std::string::npos) << line;
        deepest = deepest || line.ends_with(deep + "\\f");
    }
    EXPECT_EQ(lines, 601);  // 200 directories, files and ".." entries, and the link
    EXPECT_TRUE(deepest);
}

}  // namespace
