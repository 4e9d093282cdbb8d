// Loading real folders mapped as drives: subtrees, links, depth, patterns, full paths and bad input.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "tests/unit/platform_fixture.h"
#include "view/entry_format.h"

namespace {

// Filled by the hooks that SetUp installs, so a test can check what the loader told the user as
// well as what it loaded.
struct Reports {
    std::vector<std::string> errors, refused, unresolved;
};
// Lives at namespace scope because the hook lambdas capture nothing and still have to reach it.
Reports reports;

class LoadTree : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        // The object outlives the fixture, which is built anew for every test, so old reports are
        // dropped here.
        reports = Reports{};
        loadErrorSink.report = [](int rc, std::string_view path) {
            reports.errors.push_back(std::string(path) + " rc=" + std::to_string(rc));
            return -2;
        };
        loadHooks.pathRefused = [](std::string_view p, std::string_view) { reports.refused.emplace_back(p); };
        loadHooks.pathUnresolved = [](std::string_view p) { reports.unresolved.emplace_back(p); };
        // A list without storage refuses entries, so this has to succeed before a test loads
        // anything.
        ASSERT_EQ(AllocList(), 1);
    }
    // Every entry's full name, in load order.
    static std::vector<std::string> Loaded() {
        std::vector<std::string> out;
        std::string s;
        // Walks the entries by index up to entryCount, not through the order array, so entries
        // that the show switches keep off the screen are included.
        for (int i = 0; i < fileList.entryCount; ++i) {
            EntryFullPath(s, i);
            out.push_back(s);
        }
        return out;
    }
    // A multiset makes the tests independent of the order in which the host returns names, yet
    // still shows an entry that was loaded twice.
    static std::multiset<std::string> LoadedSet() {
        auto v = Loaded();
        return {v.begin(), v.end()};
    }
};

TEST_F(LoadTree, SubtreeSkipsLinksAndGoesDeeperThanFiftyLevels) {
    Map("T=t");
    Write("t/a.txt", "a");
    Write("t/sub/b.c", "bb");
    Write("t/sub/deeper/c.h", "ccc");
    std::filesystem::create_directory_symlink(P("t"), P("t/loop"));        // a cycle
    std::filesystem::create_directory_symlink(P("t/sub"), P("t/sub/back"));  // and one below
    std::string chain = "t";
    // Builds t/l0/l1/ and so on down to l59, which puts the leaf file 60 folders below the root.
    for (int i = 0; i < 60; ++i) chain += "/l" + std::to_string(i);
    Write(chain + "/leaf.txt", "leaf");

    EXPECT_EQ(LoadSpec("/T \"T:\\\" ", kLoadStartUp), 2);
    const auto all = LoadedSet();
    EXPECT_EQ(all.count("T:\\a.txt"), 1u);
    EXPECT_EQ(all.count("T:\\sub\\b.c"), 1u);
    EXPECT_EQ(all.count("T:\\sub\\deeper\\c.h"), 1u);
    EXPECT_EQ(all.count("T:\\loop"), 1u);  // listed as what it points to ...
    EXPECT_EQ(all.count("T:\\sub\\back"), 1u);
    for (const std::string& n : all) {  // ... but never entered
        // The trailing backslash in the searched text matters: the link's own entry T:\loop does
        // not contain it, but anything loaded from beneath the link would.
        EXPECT_EQ(n.find("T:\\loop\\"), std::string::npos) << n;
        EXPECT_EQ(n.find("\\back\\"), std::string::npos) << n;
    }
    std::string deep = "T:";
    for (int i = 0; i < 60; ++i) deep += "\\l" + std::to_string(i);
    EXPECT_EQ(all.count(deep + "\\leaf.txt"), 1u);
    EXPECT_EQ(all.count("T:\\.."), 0u);  // never at a drive root
    EXPECT_EQ(all.count("T:\\sub\\.."), 1u);
    // Depth and open searches are both back at zero after 60 levels, so each descent was paired
    // with a return and a closed search.
    EXPECT_EQ(loadState.searchDepth, 0);
    EXPECT_TRUE(reports.errors.empty());
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
}

TEST_F(LoadTree, AnOptionAppliesOnlyToTheTokensAfterIt) {
    Map("T=t");
    Write("t/with blank/top.txt", "1");
    Write("t/with blank/inner/low.txt", "2");
    // The upper-case path finds the lower-case folder, and the entries carry the spelling found on
    // disk.
    EXPECT_EQ(LoadSpec("/T \"T:\\WITH BLANK\" ", kLoadStartUp), 2);
    EXPECT_EQ(LoadedSet().count("T:\\with blank\\inner\\low.txt"), 1u);

    ResetFileList();
    ASSERT_EQ(AllocList(), 1);
    // The option is kept in global state, so it is switched off by hand; otherwise the /T of the
    // first load could decide the second one.
    loadState.subtreeSearch = 0;
    EXPECT_EQ(LoadSpec("\"T:\\WITH BLANK\" /T ", kLoadStartUp), 2);
    EXPECT_EQ(LoadedSet().count("T:\\with blank\\inner\\low.txt"), 0u);
    // Proves that the path was loaded, so the missing low.txt above comes from the late /T and not
    // from an empty list.
    EXPECT_EQ(LoadedSet().count("T:\\with blank\\top.txt"), 1u);
}

TEST_F(LoadTree, PatternsNamesAndDottedDirectories) {
    Map("T=t");
    Write("t/x/one.c", "");
    Write("t/x/two.h", "");
    Write("t/x/three.txt", "");
    Write("t/x/readme", "");
    Write("t/x/ready.c", "");
    Write("t/x/my.dir.name/inside.txt", "");
    Write("t/x/.hidden", "");
    // A token can stand for several patterns. ONE,TWO.C.H gives ONE.C, ONE.H, TWO.C and TWO.H, of
    // which only one.c and two.h exist. REA has no exact match and finds readme and ready.c by
    // their beginning. MY.DIR.NAME is an existing folder, so its dots do not split it and its
    // contents are loaded.
    struct {
        const char* listSpec;
        std::multiset<std::string> loaded;
    } cases[] = {
        {"\"T:\\X\\*.C.H\" ", {"T:\\x\\one.c", "T:\\x\\ready.c", "T:\\x\\two.h"}},
        {"\"T:\\X\\REA\" ", {"T:\\x\\readme", "T:\\x\\ready.c"}},
        {"\"T:\\X\\MY.DIR.NAME\" ", {"T:\\x\\my.dir.name\\..", "T:\\x\\my.dir.name\\inside.txt"}},
        {"\"T:\\X\\ONE,TWO.C.H\" ", {"T:\\x\\one.c", "T:\\x\\two.h"}},
        {"\"T:\\X\\..\\X\\T*\" ", {"T:\\x\\three.txt", "T:\\x\\two.h"}},
        {"\"T:/X/*.TXT\" ", {"T:\\x\\three.txt"}},
        // The same path twice loads it twice.
        {"\"T:\\X\\ONE.C\" \"T:\\X\\ONE.C\" ", {"T:\\x\\one.c", "T:\\x\\one.c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listSpec);
        // Loads add to the list, so every row needs a fresh one to be compared exactly.
        ResetFileList();
        ASSERT_EQ(AllocList(), 1);
        LoadSpec(c.listSpec, kLoadStartUp);
        EXPECT_EQ(LoadedSet(), c.loaded);
    }
    // A whole directory: ".." is an entry of its own, the hidden file is listed unless hidden.
    ResetFileList();
    ASSERT_EQ(AllocList(), 1);
    showSwitches.showHidden = 0;
    EXPECT_EQ(LoadSpec("\"T:\\X\" ", kLoadStartUp), 2);
    EXPECT_EQ(LoadedSet().count("T:\\x\\.."), 1u);
    EXPECT_EQ(LoadedSet().count("T:\\x\\.hidden"), 1u);
    EXPECT_EQ(fileList.unlistedFiles, 1);
    // T:\x gives 8 entries: five plain files, .hidden, my.dir.name and "..". The hidden one stays
    // stored but is not visible, which leaves 7.
    EXPECT_EQ(fileList.visibleCount(), fileList.entryCount - 1);
}

TEST_F(LoadTree, MakeFullPathTable) {
    Map("C=c;D=d");
    std::filesystem::create_directories(P("c/WORK/SUB"));
    std::filesystem::create_directories(P("d/DD"));
    // Each drive keeps its own current directory. D: gets \DD here, so D:Y becomes D:\DD\Y even
    // though C: is the default drive.
    ASSERT_EQ(host::DosSetCurrentDir("D:\\DD"), 0);
    // Drives are numbered from 1 for A, so 3 is C.
    ASSERT_EQ(host::DosSetDefaultDisk(3), 0);
    ASSERT_EQ(host::DosSetCurrentDir("C:\\WORK"), 0);
    // The folder part must exist and takes its spelling from disk, while the last part may be
    // missing and stays as typed: c:/work/sub/../x becomes C:\WORK\x, but C:\NOPE\X fails. A null
    // out means that the text left after a failure is not checked.
    const struct {
        const char* in;
        int rc;
        const char* out;
    } cases[] = {
        {"X.TXT", 0, "C:\\WORK\\X.TXT"},
        {"   X.TXT", 0, "C:\\WORK\\X.TXT"},
        {"SUB", 0, "C:\\WORK\\SUB"},
        {"WORK", 0, "C:\\WORK"},          // the current folder's own name, with nothing of that name in it
        {"work", 0, "C:\\WORK\\work"},   // the name must match exactly, case included
        {"sub\\..\\sub\\*.c", 0, "C:\\WORK\\SUB\\*.c"},
        {"\\X", 0, "C:\\X"},
        {"\\", 0, "C:\\"},
        {".", 0, "C:\\WORK"},
        {"..", 0, "C:\\"},
        {"..\\X", 0, "C:\\X"},
        {"D:Y", 0, "D:\\DD\\Y"},
        {"d:y", 0, "D:\\DD\\y"},
        {"D:..\\Y", 0, "D:\\Y"},
        {"D:", 0, "D:\\DD"},
        {"c:/work/sub/../x", 0, "C:\\WORK\\x"},
        {"C:\\", 0, "C:\\"},
        {"\\\\SRV\\SHARE\\A", 0, "\\\\SRV\\SHARE\\A"},
        {"C:\\NOPE\\X", 1, nullptr},
        {"Q:\\X", 1, nullptr},
        {"Q:X", 1, nullptr},
        {"1:\\X", 1, nullptr},
        {"::", 1, nullptr},
        {"", 1, nullptr},
    };
    for (const auto& c : cases) {
        // MakeFullPath rewrites its argument in place, so each row works on a copy.
        std::string p = c.in;
        EXPECT_EQ(MakeFullPath(p), c.rc) << c.in;
        if (c.out) { EXPECT_EQ(p, c.out) << c.in; }
    }
    // A subfolder of the current folder's name wins over the folder itself.
    std::filesystem::create_directories(P("c/WORK/WORK"));
    // The subfolder is made only after the table, because the WORK row there needs it to be
    // absent.
    std::string own = "WORK";
    EXPECT_EQ(MakeFullPath(own), 0);
    EXPECT_EQ(own, "C:\\WORK\\WORK");
    std::string tooLong = "C:\\" + std::string(5000, 'A');
    EXPECT_EQ(MakeFullPath(tooLong), 1);
    // The current directories are as before.
    std::string cur;
    ASSERT_TRUE(DriveCurrentDir('C', cur));
    EXPECT_EQ(cur, "C:\\WORK");
    ASSERT_TRUE(DriveCurrentDir('D', cur));
    EXPECT_EQ(cur, "D:\\DD");
}

TEST_F(LoadTree, BadInputGivesAClearResult) {
    Map("T=t");
    Write("t/ok/a.txt", "");
    Write("t/deny/b.txt", "");
    // The bytes FF and FE never occur in UTF-8, so a conversion anywhere on the way would change
    // the name.
    Write(std::string("t/ok/bad\xff\xfe.txt"), "x");
    // Unknown drive and missing directory: told, skipped, nothing loaded.
    EXPECT_EQ(LoadSpec("\"Q:\\X\" \"T:\\NONE\\*\" ", kLoadStartUp), 1);
    // The paths are reported as they were given and in their order, and the first failure does not
    // stop the second from being tried.
    EXPECT_EQ(reports.unresolved, (std::vector<std::string>{"Q:\\X", "T:\\NONE\\*"}));
    // A path too long for the host.
    const std::string longName = "\"T:\\" + std::string(4200, 'N') + "\" ";
    EXPECT_EQ(LoadSpec(longName, kLoadStartUp), 1);
    // Two reports remain from the load above and the long path adds one. Either hook may receive
    // it, hence the sum.
    EXPECT_EQ(reports.refused.size() + reports.unresolved.size(), 3u);
    // A name that is not UTF-8 keeps its bytes.
    EXPECT_EQ(LoadSpec("\"T:\\OK\" ", kLoadStartUp), 2);
    EXPECT_EQ(LoadedSet().count(std::string("T:\\ok\\bad\xff\xfe.txt")), 1u);
    // An unreadable directory in a subtree: reported, skipped, the rest still loads.
    ResetFileList();
    ASSERT_EQ(AllocList(), 1);
    // The folder deny has ordinary permissions; the refusal comes from this injected fault, which
    // also works when the tests run as root.
    host::HostInjectFault(host::HostService::FindFirst, 2, host::ERROR_ACCESS_DENIED);
    EXPECT_EQ(LoadSpec("/T \"T:\\\" ", kLoadStartUp), 2);
    ASSERT_EQ(reports.errors.size(), 1u);
    // ERROR_ACCESS_DENIED is 5, and the sink in SetUp writes it after the path.
    EXPECT_NE(reports.errors[0].find("rc=5"), std::string::npos);
    // A lower bound, because the number of entries depends on which folder the fault strikes: ok
    // holds two files and deny one.
    EXPECT_GE(fileList.entryCount, 3);
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
}

TEST_F(LoadTree, ChangeCurDirFollowsASinglePathOnly) {
    Map("T=t");
    Write("t/one/a.txt", "");
    Write("t/two/b.txt", "");
    Settings().optionFlags[static_cast<int>(Opt::CHANGECURDIR)] = 'Y';
    std::string cur;
    EXPECT_EQ(LoadSpec("\"T:\\ONE\\*.TXT\" ", kLoadStartUp), 2);
    ASSERT_TRUE(DriveCurrentDir('T', cur));
    EXPECT_EQ(cur, "T:\\one");
    EXPECT_EQ(LoadSpec("\"T:\\TWO\" \"T:\\ONE\" ", kLoadStartUp), 2);
    ASSERT_TRUE(DriveCurrentDir('T', cur));
    EXPECT_EQ(cur, "T:\\one");  // two paths: the current directory stays
    EXPECT_EQ(loadState.chdirCount, 2);
    // A single path again, which could have moved the directory to T:\two if it had been the first
    // load.
    EXPECT_EQ(LoadSpec("\"T:\\TWO\" ", kLoadStartUp), 2);
    ASSERT_TRUE(DriveCurrentDir('T', cur));
    EXPECT_EQ(cur, "T:\\one");  // and later loads never change it again
}

TEST_F(LoadTree, StartDirectoryFallbackAndTheNoFilesReport) {
    Map("T=t");
    Write("t/w/a.txt", "");
    std::filesystem::create_directories(P("t/empty"));
    ASSERT_EQ(host::DosSetCurrentDir("T:\\W"), 0);
    // Static, so that the hook can reach it without a capture. It keeps its value between repeated
    // runs and is therefore cleared.
    static std::string noFiles;
    noFiles.clear();
    loadHooks.noFiles = [](std::string_view p, int) { noFiles = p; };
    EXPECT_EQ(LoadStartDirectory("T:\\EMPTY\\*.TXT", 1), 0);
    EXPECT_EQ(noFiles, "T:\\EMPTY\\*.TXT");
    EXPECT_EQ(LoadSpec("/D ", kLoadStartUp), 0);  // nothing named
    EXPECT_EQ(LoadStartDirectory("T:\\W\\*", 1), 1);
    // The set compares case exactly: the folder is w on disk, but here the entry keeps the W of
    // the argument, unlike the paths loaded through LoadSpec.
    EXPECT_EQ(LoadedSet().count("T:\\W\\a.txt"), 1u);  // the directory text as given
}

}  // namespace
