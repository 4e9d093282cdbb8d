// Force gets past a read-only entry by changing the entry itself: a symbolic link that shows a
// read-only file outside the tree is deleted or replaced, and the file it points to keeps its data
// and its protection.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mainloop_fixture.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

class ForceLinks : public MainLoopScreen {
protected:
    fs::path outside;
    void SetUp() override {
        MainLoopScreen::SetUp();
        outside = root / "outside" / "ro.txt";
        fs::create_directories(outside.parent_path());
    }
    void Fresh() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root / "data")) fs::remove_all(e.path(), ec);
        fs::permissions(outside, fs::perms::owner_write, fs::perm_options::add, ec);
        std::ofstream(outside, std::ios::binary) << "kept";
        fs::permissions(outside, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file outside the tree as it was made.
    ::testing::AssertionResult OutsideUntouched() const {
        struct stat sb;
        if (stat(outside.c_str(), &sb) != 0) return ::testing::AssertionFailure() << "the outside file is gone";
        if ((sb.st_mode & 07777) != 0444) return ::testing::AssertionFailure() << "mode now " << std::oct << (sb.st_mode & 07777);
        if (Read(outside) != "kept") return ::testing::AssertionFailure() << "data now " << Read(outside);
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ForceLinks, EraseForceDeletesTheLinkAndNotTheProtectionOfItsFile) {
    Fresh();
    fs::create_symlink(outside, root / "data" / "link.txt");
    std::vector<Press> keys = MarkFirst(1);
    // Erase Normal, the selection, "Erase the files", Force at the read-only question, the completion.
    Append(keys, {Typed('e'), Typed('n'), kEnter, Typed('e'), Typed('f'), kDown});
    Run(keys, 25, 80, {"/SFA"});
    EXPECT_TRUE(ScreenHas("Erase operation is complete") || !fs::is_symlink(root / "data" / "link.txt"));
    EXPECT_FALSE(fs::is_symlink(root / "data" / "link.txt"));
    EXPECT_TRUE(OutsideUntouched());
}

TEST_F(ForceLinks, ForcedOntoALinkTheFileItShowsKeepsItsProtection) {
    const struct {
        const char* label;
        std::vector<Press> menu;  // the operation's button and option
        bool replacesLink;        // a copy replaces the link; a move does not take a link's place
    } cases[] = {
        {"Copy Normal", {Typed('c'), Typed('n')}, true},
        {"Move Replace", {Typed('m'), Typed('r')}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Fresh();
        std::ofstream(root / "data" / "a.txt", std::ios::binary) << "new data";
        fs::create_directories(root / "data" / "bak");
        fs::create_symlink(outside, root / "data" / "bak" / "a.txt");
        std::vector<Press> keys = MarkFirst(1);  // a.txt, before the folder bak
        Append(keys, c.menu);
        keys.push_back(kEnter);  // the selection
        Append(keys, TypedText("C:\\data\\bak"));
        Append(keys, {kEnter, Typed('f'), kDown});  // Force at the read-only question, the completion
        Run(keys, 25, 80, {"/SFA"});
        EXPECT_TRUE(OutsideUntouched());
        if (c.replacesLink) {
            EXPECT_FALSE(fs::is_symlink(root / "data" / "bak" / "a.txt"));
            EXPECT_EQ(Read(root / "data" / "bak" / "a.txt"), "new data");
            EXPECT_EQ(Read(root / "data" / "a.txt"), "new data");
        } else {
            EXPECT_EQ(Read(root / "data" / "a.txt"), "new data");  // refused: nothing is lost
        }
    }
}

}  // namespace
