// Reading statuses ahead on a second thread changes when the file system is asked, never what the
// list holds: the same trees loaded both ways give the same entries in the same order with the same
// fields and counters, also through media errors and with files vanishing between the directory
// read and the status read.
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "fs/crit_error.h"
#include "fs/fs_state.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "tests/program_stop.h"
#include "tests/unit/platform_fixture.h"

namespace {

namespace fs = std::filesystem;

// Everything a load leaves in the list and the loader.
struct Snapshot {
    struct Entry {
        std::string name, path;
        int sharesPathWith;  // the first entry holding the same path block
        uint8_t mark, listed;
        uint32_t attributes, writeDate, writeTime, createDate, createTime, accessDate, accessTime;
        uint64_t size, allocSize;
        uint32_t order;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    std::vector<int64_t> counters;
    int result = 0;
    std::vector<int> critCodes;
    bool operator==(const Snapshot&) const = default;
};

std::vector<int> critCodes;
enum class Answer { Continue, RetryOnce, Quit } critAnswer = Answer::Continue;

int CritHandler(int rc, char) {
    critCodes.push_back(rc);
    if (critCodes.size() > 200) return -1;
    switch (critAnswer) {
        case Answer::Continue: return -2;
        case Answer::RetryOnce: return critCodes.size() == 1 ? 1 : -2;
        case Answer::Quit: return -1;
    }
    return -1;
}

Snapshot Take(int result) {
    Snapshot s;
    const FileList& l = fileList;
    for (int i = 0; i < l.entryCount; ++i) {
        int shares = i;
        while (shares > 0 && l.paths[shares - 1] == l.paths[i]) --shares;
        s.entries.push_back({Name(i), Path(i), shares, l.marks[i], l.listed[i], l.attributes[i],
                             l.writeDates[i], l.writeTimes[i], l.createDates[i], l.createTimes[i],
                             l.accessDates[i], l.accessTimes[i], l.sizes[i], l.allocSizes[i], l.order[i]});
    }
    s.counters = {l.capacity,       l.entryCount,         l.orderCount,  l.fileCount,
                  l.unlistedDirs,   l.unlistedFiles,      l.unlistedCount,
                  static_cast<int64_t>(l.unlistedBytes),  static_cast<int64_t>(l.unlistedAllocBytes),
                  static_cast<int64_t>(l.totalBytes),     static_cast<int64_t>(l.totalAllocBytes),
                  static_cast<int64_t>(loadState.skippedDirs), fsState.lastRc};
    s.result = result;
    s.critCodes = critCodes;
    return s;
}

// Names a vanishing test takes away after their directory was read: moved out of the tree, so that
// they can be put back for the other run.
struct Vanish {
    fs::path stash;
    std::vector<std::pair<fs::path, fs::path>> moved;  // where from, where to
};
Vanish* vanish = nullptr;

bool VanishingName(const std::string& n) { return n.ends_with("7.dat") || n == "gone" || n == "flink"; }

// Moves a name keeping the write times of both directories: the entries of the directories report them.
void MoveKeepingTimes(const fs::path& from, const fs::path& to) {
    const auto a = fs::last_write_time(from.parent_path());
    const auto b = fs::last_write_time(to.parent_path());
    fs::rename(from, to);
    fs::last_write_time(from.parent_path(), a);
    fs::last_write_time(to.parent_path(), b);
}

void TakeAway(std::string_view hostDir) {
    fs::path dir(hostDir);
    if (dir.filename().empty()) dir = dir.parent_path();
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (VanishingName(e.path().filename().string())) names.push_back(e.path());
    for (const fs::path& p : names) {
        const fs::path to = vanish->stash / std::to_string(vanish->moved.size());
        MoveKeepingTimes(p, to);
        vanish->moved.emplace_back(p, to);
    }
}

class LoadAhead : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        Map("T=t");
        StopsThrow();
        SetCritErrorHandler(CritHandler);
        critAnswer = Answer::Continue;
        vanish = nullptr;
        BuildTree();
    }

    // Directories big enough to be read ahead, with every kind of entry the loader meets.
    void BuildTree() {
        for (int i = 0; i < 300; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "t/big/f%03d.dat", i);
            Write(name, std::string(static_cast<size_t>(i % 7) * 100, 'x'));
        }
        for (int i = 0; i < 40; ++i) Write("t/big/sub1/s" + std::to_string(i) + ".dat", "s");
        for (int i = 0; i < 5; ++i) Write("t/big/sub1/deep/d" + std::to_string(i) + ".txt", "dd");
        Write("t/big/.hidden", "h");
        Write("t/big/gone/inside.dat", "i");
        Write("t/small/a.txt", "a");
        Write("t/small/b.dat", "bb");
        Write("t/top.txt", "t");
        fs::create_symlink("sub1", P("t/big/dirlink"));
        fs::create_symlink("f001.dat", P("t/big/flink"));
        fs::create_symlink("nowhere", P("t/big/broken"));
        Write("t/big/back\\slash", "never listed");
        fs::permissions(P("t/big/f010.dat"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        ASSERT_EQ(host::DosSetFileMode("T:\\big\\f020.dat", host::FILE_SYSTEM | host::FILE_HIDDEN), 0);
        ASSERT_EQ(host::DosSetFileMode("T:\\big\\sub1", host::FILE_DIRECTORY | host::FILE_SYSTEM), 0);
        ASSERT_EQ(host::DosSetFileMode("T:\\big\\f030.dat", 0), 0);  // archive cleared
        // Fixed times: a write time in the past for every entry, and for directories an access time
        // in the future, which reading them never moves.
        const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
        std::vector<fs::path> all;
        for (const auto& e : fs::recursive_directory_iterator(P("t")))
            if (!e.is_symlink()) all.push_back(e.path());
        int k = 0;
        for (const fs::path& p : all) {
            fs::last_write_time(p, past + std::chrono::minutes(7 * k++));
            if (fs::is_directory(p)) FutureAccess(p);
        }
        FutureAccess(P("t"));
    }

    void FutureAccess(const fs::path& hostDir) {
        std::string dos;
        ASSERT_TRUE(host::HostPathToDos(hostDir.string(), dos));
        host::FileStatus3 st;
        ASSERT_EQ(host::DosQueryPathInfo(dos, st), 0);
        st.fdateLastAccess = static_cast<uint16_t>(2 | 3 << 5 | (2090 - 1980) << 9);
        st.ftimeLastAccess = static_cast<uint16_t>(4 | 5 << 5 | 6 << 11);
        ASSERT_EQ(host::DosSetPathInfo(dos, st), 0) << dos;
    }

    // One load during which names vanish after the directory read (v records them); they are put
    // back afterwards.
    Snapshot LoadWhileNamesVanish(const std::string& listText, bool ahead, Vanish& v) {
        host::HostSetDirectoryReadHook(TakeAway);
        Snapshot s = Load(listText, ahead);
        host::HostSetDirectoryReadHook(nullptr);
        for (auto it = v.moved.rbegin(); it != v.moved.rend(); ++it) MoveKeepingTimes(it->second, it->first);
        EXPECT_FALSE(v.moved.empty());
        v.moved.clear();
        return s;
    }

    // One load from a fresh list, with the statuses read ahead or not.
    Snapshot Load(const std::string& listText, bool ahead) {
        host::HostSetStatusAhead(ahead);
        ResetFileList();
        ResetLoadState();
        fsState.lastRc = 0;
        critCodes.clear();
        EXPECT_EQ(AllocList(), 1);
        const uint64_t before = host::HostStatusReadsAhead();
        int result = -99;
        try {
            result = LoadSpec(listText, kLoadAdd);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << "stopped: " << e.what();
        }
        if (!ahead) {
            EXPECT_EQ(host::HostStatusReadsAhead(), before) << "read ahead while switched off";
        }
        readAhead = host::HostStatusReadsAhead() - before;
        EXPECT_EQ(host::HostOpenSearchCount(), 0);
        return Take(result);
    }

    uint64_t readAhead = 0;
};

const char* const kListTexts[] = {
    "/T T:\\ ",
    "/T T:\\big\\*.dat T:\\small\\ ",
    "/D T:\\big\\f1* T:\\big\\ ",
    "/T T:\\big\\*.txt ",
};

TEST_F(LoadAhead, SameListBothWays) {
    Load(kListTexts[0], false);  // the first read of each directory may still move its access time
    uint64_t aheadTotal = 0;
    for (const char* listText : kListTexts)
        for (ShowSwitches sw : {ShowSwitches{}, ShowSwitches{0, 0, 0, 1}, ShowSwitches{1, 1, 1, 0}}) {
            SCOPED_TRACE(listText);
            showSwitches = sw;
            const Snapshot serial = Load(listText, false);
            const Snapshot ahead = Load(listText, true);
            aheadTotal += readAhead;
            EXPECT_GT(serial.entries.size(), 0u);
            EXPECT_TRUE(serial == ahead);
            for (size_t i = 0; i < std::min(serial.entries.size(), ahead.entries.size()); ++i)
                if (!(serial.entries[i] == ahead.entries[i])) {
                    ADD_FAILURE() << "entry " << i << ": " << serial.entries[i].name << " / " << ahead.entries[i].name;
                    break;
                }
        }
    EXPECT_GT(aheadTotal, 0u) << "the second thread never read a status";
}

// What a tree load asks for ahead and where it searches, in order.
struct AheadEvent {
    bool ask;
    std::string hostDir;  // empty: an ask for none
};
std::vector<AheadEvent> aheadEvents;
void NoteAhead(bool ask, std::string_view hostDir) { aheadEvents.push_back({ask, std::string(hostDir)}); }

// Whatever the order the folders come in, the folder asked for last before each search is the one
// searched, so that the second thread reads the right folder; nothing is asked for at the end.
TEST_F(LoadAhead, ATreeLoadAsksAheadForTheFolderItSearchesNext) {
    for (int i = 0; i < 3; ++i) Write("t/small/in" + std::to_string(i) + "/x.txt", "x");
    host::HostSetSearchAheadHook(NoteAhead);
    aheadEvents.clear();
    const Snapshot ahead = Load(kListTexts[0], true);
    host::HostSetSearchAheadHook(nullptr);
    EXPECT_TRUE(ahead == Load(kListTexts[0], false));

    std::string lastAsk;
    int searches = 0;
    for (const AheadEvent& e : aheadEvents) {
        if (e.ask) {
            lastAsk = e.hostDir;
            continue;
        }
        if (searches++ > 0) {
            EXPECT_EQ(lastAsk, e.hostDir) << "searched without being asked for last";
        }
        lastAsk.clear();
    }
    EXPECT_EQ(searches, 9);  // the root, big, sub1, deep, gone, small and its three folders
    ASSERT_FALSE(aheadEvents.empty());
    EXPECT_TRUE(aheadEvents.back().ask && aheadEvents.back().hostDir.empty());
}

TEST_F(LoadAhead, SameListThroughMediaErrors) {
    const std::string listText = kListTexts[0];
    Load(listText, false);
    int fired = 0;
    for (host::HostService service : {host::HostService::FindFirst, host::HostService::FindNext})
        for (int rc : {host::ERROR_NOT_READY, host::ERROR_SHARING_VIOLATION, host::ERROR_FILE_NOT_FOUND})
            for (int nth : {1, 2, 3, 6, 40, 301, 330})
                for (Answer answer : {Answer::Continue, Answer::RetryOnce, Answer::Quit}) {
                    SCOPED_TRACE("service " + std::to_string(static_cast<int>(service)) + " rc " +
                                 std::to_string(rc) + " call " + std::to_string(nth) + " answer " +
                                 std::to_string(static_cast<int>(answer)));
                    critAnswer = answer;
                    Snapshot both[2];
                    for (bool ahead : {false, true}) {
                        host::HostClearFaults();
                        host::HostInjectFault(service, nth, rc);
                        both[ahead] = Load(listText, ahead);
                        fired += host::HostPendingFaults() == 0;
                    }
                    EXPECT_TRUE(both[0] == both[1]) << both[0].entries.size() << " / " << both[1].entries.size();
                }
    host::HostClearFaults();
    EXPECT_GT(fired, 0);
}

TEST_F(LoadAhead, SameListWhenFilesVanishAfterTheDirectoryRead) {
    Vanish v;
    v.stash = P("stash");
    fs::create_directories(v.stash);
    vanish = &v;
    for (const char* listText : kListTexts) {
        SCOPED_TRACE(listText);
        Load(listText, false);
        Snapshot both[2];
        for (bool ahead : {false, true}) both[ahead] = LoadWhileNamesVanish(listText, ahead, v);
        EXPECT_TRUE(both[0] == both[1]) << both[0].entries.size() << " / " << both[1].entries.size();
        for (const auto& e : both[1].entries) EXPECT_FALSE(VanishingName(e.name)) << e.path << e.name;
    }
}

// A second thread slow with a name (it lost its core, say): the search reads that name again itself,
// with the same answer. The thread is held on a name of every block here, so that this happens on
// every load and not only when the scheduling makes it so.
TEST_F(LoadAhead, SameListWhenTheSecondThreadIsSlow) {
    Vanish v;
    v.stash = P("stash");
    fs::create_directories(v.stash);
    vanish = &v;
    // Each of these lists a folder big enough to be read ahead.
    for (const char* listText : {kListTexts[0], kListTexts[1], kListTexts[2]}) {
        SCOPED_TRACE(listText);
        Load(listText, false);
        const Snapshot serial = Load(listText, false);
        const Snapshot vanishedSerial = LoadWhileNamesVanish(listText, false, v);
        host::HostHoldStatusWorker(true);
        const uint64_t before = host::HostStatusReadsAgain();
        const Snapshot ahead = Load(listText, true);
        const uint64_t again = host::HostStatusReadsAgain() - before;
        const Snapshot vanishedAhead = LoadWhileNamesVanish(listText, true, v);
        host::HostHoldStatusWorker(false);
        EXPECT_GT(again, 0u) << "no name was read again";
        EXPECT_TRUE(serial == ahead) << serial.entries.size() << " / " << ahead.entries.size();
        EXPECT_TRUE(vanishedSerial == vanishedAhead) << vanishedSerial.entries.size() << " / "
                                                     << vanishedAhead.entries.size();
    }
}

// A directory too big for one directory read: its later blocks are read while the statuses of the
// earlier ones are, through media errors and with names vanishing after the first read.
TEST_F(LoadAhead, SameListAcrossDirectoryBlocks) {
    Map("T=t;M=m");
    const std::string padding(60, 'n');
    for (int i = 0; i < 2400; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d", i);
        Write("m/many/" + padding + name + ".dat", std::string(static_cast<size_t>(i % 5), 'x'));
    }
    ASSERT_EQ(host::DosSetFileMode(("M:\\many\\" + padding + "0100.dat").c_str(), host::FILE_HIDDEN), 0);
    const char* const texts[] = {"/D M:\\many\\ ", "/D M:\\many\\*3.dat "};
    Vanish v;
    v.stash = P("stash");
    fs::create_directories(v.stash);
    vanish = &v;
    for (const char* listText : texts) {
        SCOPED_TRACE(listText);
        Load(listText, false);
        Snapshot both[2];
        for (bool ahead : {false, true}) both[ahead] = Load(listText, ahead);
        EXPECT_GT(both[0].entries.size(), 200u);
        EXPECT_TRUE(both[0] == both[1]) << both[0].entries.size() << " / " << both[1].entries.size();

        for (bool ahead : {false, true}) both[ahead] = LoadWhileNamesVanish(listText, ahead, v);
        EXPECT_TRUE(both[0] == both[1]) << both[0].entries.size() << " / " << both[1].entries.size();

        for (int nth : {2, 300, 1500, 2350})
            for (Answer answer : {Answer::Continue, Answer::RetryOnce, Answer::Quit}) {
                SCOPED_TRACE("call " + std::to_string(nth) + " answer " + std::to_string(static_cast<int>(answer)));
                critAnswer = answer;
                for (bool ahead : {false, true}) {
                    host::HostClearFaults();
                    host::HostInjectFault(host::HostService::FindNext, nth, host::ERROR_NOT_READY);
                    both[ahead] = Load(listText, ahead);
                }
                EXPECT_TRUE(both[0] == both[1]) << both[0].entries.size() << " / " << both[1].entries.size();
            }
        host::HostClearFaults();
        critAnswer = Answer::Continue;
    }
}

}  // namespace
