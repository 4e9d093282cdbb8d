// vlist end to end: a small tree mapped as a drive, loaded, sorted and printed as ExList lines.
#include "test_paths.h"
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/unit/platform_fixture.h"

namespace {

class VlistRun : public TempDrives {
protected:
    void Stamp(const std::string& rel, int y, unsigned m, unsigned d, int h, int min) {
        using namespace std::chrono;
        const sys_seconds t = sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
        std::filesystem::last_write_time(P(rel), file_clock::from_sys(t));
    }
    // Runs vlist with the drives given; answers the exit status, fills out and err.
    int Run(const std::string& drives, const std::string& args, std::string& out, std::string& err) {
        const std::string o = P("out.txt").string(), e = P("err.txt").string();
        const std::string cmd = "cd " + P("t").string() + " && TZ=UTC LC_ALL=C VELTA_DRIVES='" + drives +
                                "' " + VELTA_BINARY_DIR "/vlist " + args + " >" + o + " 2>" + e;
        const int status = std::system(cmd.c_str());
        out = Slurp(o);
        err = Slurp(e);
        return status;
    }
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void MakeTree() {
        Write("t/a.txt", std::string(1234, 'a'));
        Write("t/sub/b.c", "bbbbb");
        Stamp("t/a.txt", 1997, 3, 5, 14, 7);
        Stamp("t/sub/b.c", 2010, 6, 7, 8, 9);
        Stamp("t/sub", 2001, 2, 3, 4, 5);
        Stamp("t", 2000, 1, 1, 0, 0);
    }
};

TEST_F(VlistRun, PrintsOneExListLinePerEntryInTheDefaultSortOrder) {
    MakeTree();
    std::string out, err;
    const std::string drives = "T=" + P("t").string();
    EXPECT_EQ(Run(drives, "'T:\\' /T", out, err), 0) << err;
    EXPECT_EQ(out,
              "        5  6/07/10  8:09   A--- T:\\sub\\b.c\n"
              "  <-DIR->  2/03/01  4:05   ---- T:\\sub\n"
              " <PARENT>  1/01/00  0:00   ---- T:\\sub\\..\n"
              "     1234  3/05/97 14:07   A--- T:\\a.txt\n");
    EXPECT_EQ(err, "");

    // /D: only the directory itself; /SFA: by name.
    EXPECT_EQ(Run(drives, "/SFA 'T:\\' /D", out, err), 0) << err;
    EXPECT_EQ(out,
              "     1234  3/05/97 14:07   A--- T:\\a.txt\n"
              "  <-DIR->  2/03/01  4:05   ---- T:\\sub\n");

    // No path: the current directory (the tree's root, as the drive's current directory).
    EXPECT_EQ(Run(drives, "/SFA", out, err), 0) << err;
    EXPECT_EQ(out,
              "     1234  3/05/97 14:07   A--- T:\\a.txt\n"
              "  <-DIR->  2/03/01  4:05   ---- T:\\sub\n");
}

TEST_F(VlistRun, BadPathsAreToldOnStandardError) {
    MakeTree();
    std::string out, err;
    const std::string drives = "T=" + P("t").string();
    EXPECT_NE(Run(drives, "'Q:\\X' 'T:\\NOPE\\*'", out, err), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "vlist: Q:\\X: Invalid Drive\nvlist: T:\\NOPE\\*: Path not Found\n");
    // A pattern that matches nothing in an existing folder is no error of the path, but no files.
    EXPECT_NE(Run(drives, "'T:\\*.NONE'", out, err), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "vlist: T:\\*.NONE: No files!!\n");
    EXPECT_NE(Run("T=relative", "'T:\\'", out, err), 0);
    EXPECT_NE(err.find("VELTA_DRIVES"), std::string::npos);
    EXPECT_EQ(Run(drives, "/X", out, err) >> 8, 1);  // usage after an invalid option
    EXPECT_NE(out.find("Invalid option /X"), std::string::npos);
}

TEST_F(VlistRun, ReadsListFilesLikeTheProgram) {
    MakeTree();
    Write("t/l.lst", "t:\\a.txt a note\r\n\r\nT:\\sub\\b.c");
    std::string out, err;
    const std::string drives = "T=" + P("t").string();
    EXPECT_EQ(Run(drives, "/SFA '@T:\\l.lst'", out, err), 0) << err;
    EXPECT_EQ(out,
              "     1234  3/05/97 14:07   A--- T:\\a.txt\n"
              "        5  6/07/10  8:09   A--- T:\\sub\\b.c\n");
    EXPECT_NE(Run(drives, "'@T:\\none.lst'", out, err), 0);
    EXPECT_EQ(err, "vlist: T:\\none.lst: Cannot open list to read\n");
}

}  // namespace
