// vlist through media errors, run in the process: each error is one line on the error stream, the
// directory or entry concerned is left out, the rest is listed, and nothing is ever asked. One run
// of the real program on a drive whose medium is missing, with no input at all, checks the same.
#include "test_paths.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/control_state.h"
#include "control/program_reset.h"
#include "control/vlist_run.h"
#include "filelist/file_list.h"
#include "filelist/list_check.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "fs/crit_error.h"
#include "fs/fs_state.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "tests/unit/platform_fixture.h"
#include "view/list_view.h"

namespace {

using host::HostService;

std::string ReadAll(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct VlistResult {
    int status = 0;
    std::string out, err;
};

class VlistFaults : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        std::filesystem::create_directories(P("t"));
        Write("t/a.txt", "a");
        Write("t/b.txt", "bb");
        Write("t/sub/c.txt", "ccc");
        Write("t/sub/d.txt", "dddd");
        Write("t/sub/deep/e.txt", "eeeee");
        Write("t/z/f.txt", "f");
        setenv("VELTA_DRIVES", ("T=" + P("t").string()).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VELTA_DRIVES");
        TempDrives::TearDown();
    }

    // Everything back to a fresh process, the faults armed, then one run of vlist /T T:\.
    static VlistResult Run(HostService service = HostService::Count, int nth = 0, int rc = 0) {
        ResetProgramState();
        if (service != HostService::Count) host::HostInjectFault(service, nth, rc);
        std::string a0 = "vlist", a1 = "T:\\", a2 = "/T";
        char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        VlistResult r;
        r.status = VlistRun(3, argv, out, err);
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        std::fclose(out);
        std::fclose(err);
        return r;
    }
};

TEST_F(VlistFaults, EachErrorIsOneLineAndTheRestIsListed) {
    const VlistResult clean = Run();
    ASSERT_EQ(clean.status, 0) << clean.err;
    ASSERT_EQ(clean.err, "");
    const std::vector<std::string> cleanLines = Lines(clean.out);
    ASSERT_EQ(cleanLines.size(), 12u);  // 6 files, 3 directories and their ".." entries
    const std::multiset<std::string> cleanSet(cleanLines.begin(), cleanLines.end());

    int reported = 0;
    for (HostService service : {HostService::FindFirst, HostService::FindNext, HostService::QueryCurrentDir})
        for (int rc : {2, 3, 5, 19, 21, 32, 112})
            for (int nth : {1, 2, 3, 5, 9}) {
                SCOPED_TRACE("service " + std::to_string(static_cast<int>(service)) + " rc " + std::to_string(rc) +
                             " call " + std::to_string(nth));
                const VlistResult r = Run(service, nth, rc);
                const bool fired = host::HostPendingFaults() == 0;
                std::string why;
                EXPECT_TRUE(CheckFileList(&why)) << why;
                EXPECT_EQ(host::HostOpenSearchCount(), 0);
                const auto lines = Lines(r.out);
                const std::multiset<std::string> got(lines.begin(), lines.end());
                EXPECT_TRUE(std::includes(cleanSet.begin(), cleanSet.end(), got.begin(), got.end())) << r.out;
                // A search that finds no directory to open means nothing is there; when that
                // leaves the list empty, the run says so.
                if (fired && service == HostService::FindFirst && (rc == 2 || rc == 3)) {
                    if (r.out.empty()) {
                        EXPECT_TRUE(r.err.starts_with("vlist: ") && r.err.ends_with(": No files!!\n")) << r.err;
                    } else {
                        EXPECT_EQ(r.err, "");
                    }
                    continue;
                }
                // Code 2 anywhere else is retried silently and the list comes out whole.
                if (!fired || rc == 2) {
                    EXPECT_EQ(r.out, clean.out);
                    EXPECT_EQ(r.err, "");
                    EXPECT_EQ(r.status, 0);
                    continue;
                }
                ++reported;
                EXPECT_EQ(r.status, 1);
                const auto errLines = Lines(r.err);
                ASSERT_EQ(errLines.size(), 1u) << r.err;
                const std::string tail = ": " + CritErrorMessage(rc, 'T') + " (rc = " + std::to_string(rc) + ")";
                EXPECT_EQ(errLines[0].rfind("vlist: T:", 0), 0u) << errLines[0];
                EXPECT_TRUE(errLines[0].ends_with(tail)) << errLines[0];
            }
    EXPECT_GT(reported, 0);
}

TEST_F(VlistFaults, ProgramWithoutInputTellsAndGoesOn) {
    // Drive R is removable and its medium is missing: every service on it answers 21.
    const std::string cmd = "cd " + P("t").string() + " && VELTA_DRIVES='T=" + P("t").string() + ";R=" +
                            P("gone").string() + ",removable' timeout 20 " VELTA_BINARY_DIR "/vlist 'R:\\' 'T:\\' /T" +
                            " </dev/null >" + P("out.txt").string() + " 2>" + P("err.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);  // not 124: it did not wait for anything
    std::ifstream errIn(P("err.txt")), outIn(P("out.txt"));
    const std::string err((std::istreambuf_iterator<char>(errIn)), {});
    const std::string out((std::istreambuf_iterator<char>(outIn)), {});
    EXPECT_EQ(err, "vlist: R:\\*: No diskette in drive, please insert a diskette (rc = 21)\n");
    EXPECT_NE(out.find("T:\\sub\\deep\\e.txt"), std::string::npos);
    EXPECT_EQ(out.find("R:"), std::string::npos);
}

// Only a drive without its medium named: the error, and no listing of a folder nobody asked for.
TEST_F(VlistFaults, MissingMediumAloneListsNothing) {
    const std::string cmd = "cd " + P("t").string() + " && VELTA_DRIVES='T=" + P("t").string() + ";R=" +
                            P("gone").string() + ",removable' timeout 20 " VELTA_BINARY_DIR "/vlist 'R:\\'" +
                            " </dev/null >" + P("out.txt").string() + " 2>" + P("err.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream errIn(P("err.txt")), outIn(P("out.txt"));
    const std::string err((std::istreambuf_iterator<char>(errIn)), {});
    const std::string out((std::istreambuf_iterator<char>(outIn)), {});
    EXPECT_EQ(err, "vlist: R:\\*: No diskette in drive, please insert a diskette (rc = 21)\n");
    EXPECT_EQ(out, "");
}

// The test switch works on the batch front end as on the full-screen program.
TEST_F(VlistFaults, FaultSwitchIsReadByTheProgram) {
    const std::string cmd = "cd " + P("t").string() + " && VELTA_DRIVES='T=" + P("t").string() +
                            "' VELTA_FAULT=DosFindFirst:1:21 timeout 20 " VELTA_BINARY_DIR "/vlist 'T:\\'" +
                            " </dev/null >" + P("out.txt").string() + " 2>" + P("err.txt").string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream errIn(P("err.txt"));
    const std::string err((std::istreambuf_iterator<char>(errIn)), {});
    EXPECT_NE(err.find("(rc = 21)"), std::string::npos) << err;
}

}  // namespace
