// ResolvePath: canonical paths without changing any current directory.
#include "fs/fs_services.h"
#include "fs/resolve_path.h"
#include "tests/unit/platform_fixture.h"

namespace fs = std::filesystem;

TEST_F(TempDrives, ResolvePathCases) {
    Map("C=c");
    fs::create_directories(P("c/A"));
    fs::create_directories(P("c/B"));
    fs::create_directories(P("c/Work"));
    fs::create_directories(P("c/Cur"));
    std::ofstream(P("c/hello.txt")) << "hi";
    ResetFsState();
    ASSERT_EQ(host::DosSetCurrentDir("C:\\Cur"), 0);
    struct Case { const char* in; int rc; const char* out; } cases[] = {
        {"C:\\A\\..\\B\\X.TXT", 0, "C:\\B\\X.TXT"},
        {"C:\\A\\..", 0, "C:\\"},
        {"C:\\..\\..\\A", 0, "C:\\A"},        // ".." above the root is the root
        {"C:\\", 0, "C:\\"},                    // untouched
        {"C:\\work\\*.TXT", 0, "C:\\Work\\*.TXT"},
        {"C:\\WORK", 0, "C:\\Work"},
        {"C:\\b\\.", 0, "C:\\B"},
        {"C:\\Missing\\X.TXT", 1, nullptr},
        {"C:\\A\\Missing\\..\\x", 1, nullptr},  // the change into Missing fails first
        {"C:\\A\\Missing\\..", 1, nullptr},
        {"C:\\hello.txt\\..", 1, nullptr},     // a file is no folder to leave
        {"C:\\hello.txt\\..\\A", 1, nullptr},
        {"C:\\a\\..\\b\\..\\work", 0, "C:\\Work"},  // existing folders, any case
    };
    for (const auto& c : cases) {
        std::string p = c.in;
        EXPECT_EQ(ResolvePath(p, false), c.rc) << c.in;
        if (c.out) { EXPECT_EQ(p, c.out) << c.in; }
        std::string dir;
        ASSERT_EQ(CurDir(dir, 3), 1);
        EXPECT_EQ(dir, "Cur") << c.in;  // the drive's current directory is as before
    }
    std::string net = "\\\\SERVER\\SHARE\\..\\X";
    EXPECT_EQ(ResolvePath(net, true), 0);
    EXPECT_EQ(net, "\\\\SERVER\\SHARE\\..\\X");
    std::string dot = ".";
    EXPECT_EQ(ResolvePath(dot, false), 0);
    EXPECT_EQ(dot, "C:\\Cur");
}
