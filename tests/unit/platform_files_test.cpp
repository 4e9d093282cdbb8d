// Host file services against a temporary folder mapped as drives.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/files/dos_internal.h"
#include "tests/unit/platform_fixture.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
// Every name a search reports, with its attribute word.
std::vector<std::pair<std::string, uint32_t>> Search(const std::string& pattern, uint32_t mask, int* rcOut = nullptr) {
    std::vector<std::pair<std::string, uint32_t>> out;
    HDIR h = HDIR_CREATE;
    FileFindBuf3 b;
    int rc = DosFindFirst(pattern, h, mask, b);
    if (rcOut) *rcOut = rc;
    if (rc != 0) return out;
    do out.emplace_back(b.achName, b.attrFile);
    while (DosFindNext(h, b) == 0);
    EXPECT_EQ(DosFindClose(h), 0);
    return out;
}
std::set<std::string> Names(const std::vector<std::pair<std::string, uint32_t>>& v) {
    std::set<std::string> s;
    for (auto& [n, a] : v) s.insert(n);
    return s;
}
}  // namespace

TEST_F(TempDrives, LookupIgnoresCaseExactWinsElseFirstInByteOrder) {
    Map("C=c");
    Write("c/Dir/abc.txt", "lower");
    Write("c/Dir/ABC.TXT", "upper");
    Write("c/Dir/Abc.Txt", "mixed");
    Write("c/Dir/only.DAT", "only");
    std::string host;
    ASSERT_EQ(DosPathToHost("C:\\DIR\\abc.txt", host), 0);
    EXPECT_EQ(host, P("c/Dir/abc.txt").string());
    ASSERT_EQ(DosPathToHost("C:\\dir\\aBC.txt", host), 0);  // no exact match: "ABC.TXT" sorts first
    EXPECT_EQ(host, P("c/Dir/ABC.TXT").string());
    std::string canon;
    ASSERT_EQ(DosPathToHostEx("c:/dir/ONLY.dat", host, canon), 0);  // '/' is taken as '\'
    EXPECT_EQ(canon, "C:\\Dir\\only.DAT");
    ASSERT_EQ(DosPathToHostEx("C:\\Dir\\..\\..\\..\\Dir\\.\\new.txt", host, canon), 0);  // ".." stops at the root
    EXPECT_EQ(canon, "C:\\Dir\\new.txt");
    EXPECT_EQ(DosPathToHost("C:\\Nope\\x", host), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosPathToHost("C:\\Dir\\only.DAT\\x", host), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosPathToHost("Q:\\x", host), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosPathToHost("\\\\srv\\none\\x", host), ERROR_BAD_NET_NAME);
    EXPECT_EQ(DosPathToHost("C:\\" + std::string(300, 'a'), host), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosPathToHost(std::string("C:\\Dir\\abc.txt\0x", 17), host), ERROR_INVALID_NAME);
    std::string longPath = "C:";
    for (int i = 0; i < 30; ++i) longPath += "\\" + std::string(200, 'b');
    EXPECT_EQ(DosPathToHost(longPath, host), ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(TempDrives, SharesMapAndUnmappedSharesAnswer67) {
    Map("C=c", "");
    std::string table = "C=" + P("c").string();
    std::string shares = "\\\\Server\\Share=" + P("share").string();
    Write("share/doc/a.txt", "x");
    ASSERT_EQ(HostDrivesInit(table.c_str(), shares.c_str()), 0);
    std::string host, canon;
    ASSERT_EQ(DosPathToHostEx("\\\\SERVER\\share\\DOC\\A.TXT", host, canon), 0);
    EXPECT_EQ(host, P("share/doc/a.txt").string());
    EXPECT_EQ(canon, "\\\\Server\\Share\\doc\\a.txt");
    EXPECT_EQ(DosPathToHost("\\\\SERVER\\other\\x", host), ERROR_BAD_NET_NAME);
    EXPECT_EQ(DosPathDrive("\\\\SERVER\\share\\x"), 0);
    EXPECT_EQ(DosPathDrive("c:\\x"), 'C');
}

TEST_F(TempDrives, SearchMasksDotsAndAttributes) {
    Map("C=c");
    Write("c/d/plain.txt", "12345");
    Write("c/d/.hidden", "");
    Write("c/d/sys.bin", "");
    fs::create_directories(P("c/d/sub"));
    ASSERT_EQ(DosSetFileMode("C:\\d\\sys.bin", FILE_SYSTEM), 0);
    // 0x00: normal files only; hidden, system and directories stay out.
    EXPECT_EQ(Names(Search("C:\\d\\*", 0)), (std::set<std::string>{"plain.txt"}));
    EXPECT_EQ(Names(Search("C:\\d\\*", FILE_DIRECTORY)), (std::set<std::string>{".", "..", "plain.txt", "sub"}));
    auto all = Search("C:\\d\\*.*", 0x37);
    EXPECT_EQ(Names(all), (std::set<std::string>{".", "..", "plain.txt", ".hidden", "sys.bin", "sub"}));
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].first, ".");  // the dots come first
    EXPECT_EQ(all[1].first, "..");
    for (auto& [name, attr] : all) {
        if (name == "plain.txt") { EXPECT_EQ(attr, FILE_ARCHIVED); }
        if (name == ".hidden") { EXPECT_EQ(attr, FILE_HIDDEN | FILE_ARCHIVED); }
        if (name == "sys.bin") { EXPECT_EQ(attr, FILE_SYSTEM); }
        if (name == "sub") { EXPECT_EQ(attr, FILE_DIRECTORY); }
    }
    EXPECT_EQ(Names(Search("C:\\d\\*", 0x37 | MUST_HAVE_DIRECTORY)), (std::set<std::string>{".", "..", "sub"}));
    // The root has no dots.
    EXPECT_EQ(Names(Search("C:\\*", 0x37)), (std::set<std::string>{"d"}));
    int rc = 0;
    Search("C:\\d\\*.zzz", 0x37, &rc);
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    Search("C:\\nodir\\*", 0x37, &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(HostOpenSearchCount(), 0);
}

TEST_F(TempDrives, SearchRecordCarriesSizeDatesAndPlainNames) {
    Map("C=c");
    Write("c/Big.Dat", std::string(70000, 'x'));
    FileFindBuf4 b;
    HDIR h = HDIR_CREATE;
    ASSERT_EQ(DosFindFirst("C:\\big.dat", h, 0x37, b), 0);  // no wildcard: one lookup, stored name back
    EXPECT_EQ(b.achName, "Big.Dat");
    EXPECT_EQ(b.cbFile, 70000u);
    EXPECT_GE(b.cbFileAlloc, 70000u);
    EXPECT_EQ(b.cbFileAlloc % 512, 0u);
    EXPECT_EQ(b.cbList, 4u);
    EXPECT_NE(b.fdateLastWrite, 0);
    FileFindBuf4 next;
    EXPECT_EQ(DosFindNext(h, next), ERROR_NO_MORE_FILES);
    DosFindClose(h);
    ASSERT_EQ(DosSetEA("C:\\Big.Dat", ".LONGNAME", "A long name"), 0);
    h = HDIR_CREATE;
    ASSERT_EQ(DosFindFirst("C:\\Big.*", h, 0x37, b), 0);
    EXPECT_EQ(b.cbList, 4u + 8 + 9 + 1 + 11);
    DosFindClose(h);
    EXPECT_EQ(DosFindClose(h), ERROR_INVALID_HANDLE);
}

// A file with more attribute names than the first read of the list holds still counts every EA.
TEST_F(TempDrives, EaSizeCountsEveryNameOfALongList) {
    // ext4 keeps all of a file's attributes in one block, too small for this list; a tmpfs holds it.
    const std::string dir = P("c").string();
    std::filesystem::create_directories(dir);
    if (std::system(("mount -t tmpfs -o size=1m tmpfs '" + dir + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // The host layer's current directories and open handles let go of the mount before it goes.
    struct Unmount {
        std::string dir;
        ~Unmount() {
            HostResetForTests();
            std::error_code ec;
            fs::current_path(fs::temp_directory_path(), ec);
            [[maybe_unused]] int rc = std::system(("umount '" + dir + "'").c_str());
        }
    } unmount{dir};
    Map("C=c");
    Write("c/f", "");
    constexpr int kCount = 40;  // 40 names of 120 characters: over 5000 bytes with their prefixes
    for (int i = 0; i < kCount; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "N%03d%0116d", i, 0);
        const int rc = DosSetEA("C:\\f", name, "v");
        if (rc == ERROR_EAS_NOT_SUPPORTED) GTEST_SKIP() << "this tmpfs keeps no user attributes";
        ASSERT_EQ(rc, 0) << i;
    }
    // Each EA: 8 bytes, the name and its terminator, the value, padded to 4 bytes but the last.
    const uint32_t expected = 4 + kCount * 132 - 2;
    FileFindBuf4 b;
    HDIR h = HDIR_CREATE;
    ASSERT_EQ(DosFindFirst("C:\\f", h, 0x37, b), 0);
    DosFindClose(h);
    EXPECT_EQ(b.cbList, expected);
}

TEST_F(TempDrives, OddHostNamesLinksAndSpecialFilesDoNotBreakSearches) {
    Map("C=c");
    Write("c/odd/back\\slash", "");
    Write("c/odd/bad\xff\xfe", "x");
    Write("c/odd/real.txt", "abc");
    fs::create_symlink(P("c/odd/real.txt"), P("c/odd/link.txt"));
    fs::create_symlink(P("c/odd/missing"), P("c/odd/broken"));
    fs::create_directory_symlink(P("c"), P("c/odd/loop"));
    ASSERT_EQ(std::system(("mkfifo '" + P("c/odd/fifo").string() + "'").c_str()), 0);
    auto all = Search("C:\\odd\\*", 0x37);
    std::set<std::string> names = Names(all);
    EXPECT_EQ(names.count("back\\slash"), 0u);  // cannot be addressed by a DOS path
    EXPECT_EQ(names.count("bad\xff\xfe"), 1u);
    EXPECT_EQ(names.count("broken"), 1u);
    EXPECT_EQ(names.count("fifo"), 1u);
    for (auto& [n, a] : all) {
        if (n == "loop") { EXPECT_TRUE(a & FILE_DIRECTORY); }
    }
    FileStatus3 st;
    ASSERT_EQ(DosQueryPathInfo("C:\\odd\\link.txt", st), 0);
    EXPECT_EQ(st.cbFile, 3u);  // what the link points to
    EXPECT_TRUE(st.symlink);
    ASSERT_EQ(DosQueryPathInfo("C:\\odd\\loop", st), 0);
    EXPECT_TRUE(st.symlink);
    // Opening a FIFO never blocks, and it is not a disk file.
    HostFile f;
    ASSERT_EQ(DosOpen("C:\\odd\\fifo", OpenMode::Read, f), 0);
    uint32_t type = 0, attr = 0;
    ASSERT_EQ(DosQueryHType(f, type, attr), 0);
    EXPECT_NE(type, 0u);
    char buf[8];
    size_t got = 1;
    EXPECT_EQ(f.Read(buf, sizeof buf, got), 0);
    EXPECT_EQ(got, 0u);
    // The non-UTF-8 name can be opened by the name the search gave.
    std::string data;
    EXPECT_EQ(HostReadFile("C:\\odd\\bad\xff\xfe", data), 0);
    EXPECT_EQ(data, "x");
}

TEST_F(TempDrives, AttributesMapToModeAndStoredRecord) {
    Map("C=c");
    Write("c/f.txt", "x");
    FileStatus3 st;
    ASSERT_EQ(DosQueryPathInfo("C:\\F.TXT", st), 0);
    EXPECT_EQ(st.attrFile, FILE_ARCHIVED);  // no stored record
    ASSERT_EQ(DosSetFileMode("C:\\f.txt", FILE_READONLY | FILE_HIDDEN), 0);
    ASSERT_EQ(DosQueryPathInfo("C:\\f.txt", st), 0);
    EXPECT_EQ(st.attrFile, FILE_READONLY | FILE_HIDDEN);
    EXPECT_EQ(fs::status(P("c/f.txt")).permissions() &
                  (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    EXPECT_EQ(DosDelete("C:\\f.txt"), ERROR_ACCESS_DENIED);  // read-only refuses, even to root
    HostFile f;
    EXPECT_EQ(DosOpen("C:\\f.txt", OpenMode::ReadWrite, f), ERROR_ACCESS_DENIED);
    ASSERT_EQ(DosSetFileMode("C:\\f.txt", FILE_ARCHIVED), 0);
    ASSERT_EQ(DosQueryPathInfo("C:\\f.txt", st), 0);
    EXPECT_EQ(st.attrFile, FILE_ARCHIVED);
    EXPECT_TRUE((fs::status(P("c/f.txt")).permissions() & fs::perms::owner_write) != fs::perms::none);
    // Dates: last write set through the record, other fields as read.
    st.fdateLastWrite = (40 << 9) | (6 << 5) | 15;
    st.ftimeLastWrite = (10 << 11) | (30 << 5);
    ASSERT_EQ(DosSetPathInfo("C:\\f.txt", st), 0);
    FileStatus3 back;
    ASSERT_EQ(DosQueryPathInfo("C:\\f.txt", back), 0);
    EXPECT_EQ(back.fdateLastWrite, st.fdateLastWrite);
    EXPECT_EQ(back.ftimeLastWrite, st.ftimeLastWrite);
    EXPECT_EQ(DosQueryPathInfo("C:\\none.txt", st), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosQueryPathInfo("C:\\nodir\\none.txt", st), ERROR_PATH_NOT_FOUND);
}

TEST_F(TempDrives, ExtendedAttributesByName) {
    Map("C=c");
    Write("c/f", "");
    std::string v;
    bool found = true;
    ASSERT_EQ(DosGetEA("C:\\f", ".LONGNAME", v, &found), 0);
    EXPECT_FALSE(found);
    ASSERT_EQ(DosSetEA("C:\\f", ".LONGNAME", "My:File?"), 0);
    ASSERT_EQ(DosGetEA("C:\\f", ".LONGNAME", v, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(v, "My:File?");
    std::vector<EaEntry> eas;
    ASSERT_EQ(DosListEAs("C:\\f", eas), 0);
    ASSERT_EQ(eas.size(), 1u);
    EXPECT_EQ(eas[0].name, ".LONGNAME");
    ASSERT_EQ(DosDeleteEA("C:\\f", ".LONGNAME"), 0);
    ASSERT_EQ(DosDeleteEA("C:\\f", ".LONGNAME"), 0);  // already gone
    ASSERT_EQ(DosGetEA("C:\\f", ".LONGNAME", v, &found), 0);
    EXPECT_FALSE(found);
}

TEST_F(TempDrives, MoveNeverReplacesButChangesCase) {
    Map("C=c;D=d");
    Write("c/a.txt", "A");
    Write("c/b.txt", "B");
    EXPECT_EQ(DosMove("C:\\a.txt", "C:\\B.TXT"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("c/b.txt"), "B");
    EXPECT_EQ(DosMove("C:\\a.txt", "C:\\A.Txt"), 0);  // case change of the same file
    EXPECT_TRUE(fs::exists(P("c/A.Txt")));
    EXPECT_FALSE(fs::exists(P("c/a.txt")));
    EXPECT_EQ(DosMove("C:\\A.Txt", "D:\\a.txt"), ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(DosMove("C:\\none", "C:\\x"), ERROR_FILE_NOT_FOUND);
    fs::create_directories(P("c/sub"));
    EXPECT_EQ(DosMove("C:\\A.Txt", "C:\\SUB\\moved.txt"), 0);
    EXPECT_EQ(Read("c/sub/moved.txt"), "A");
    EXPECT_EQ(DosMove("C:\\sub", "C:\\sub\\inner"), ERROR_ACCESS_DENIED);  // into itself
}

// The replacing move puts the new file under the name in one step and refuses what a move must not
// replace: a read-only file, a directory, another drive.
TEST_F(TempDrives, MoveReplacingSwapsAPlainFileInOneStep) {
    Map("C=c;D=d");
    Write("c/new.txt", "new");
    Write("c/old.txt", "old");
    Write("c/fresh.txt", "fresh");
    EXPECT_EQ(DosMoveReplacing("C:\\new.txt", "C:\\OLD.TXT"), 0);
    EXPECT_EQ(Read("c/old.txt"), "new");
    EXPECT_FALSE(fs::exists(P("c/new.txt")));
    EXPECT_EQ(DosMoveReplacing("C:\\fresh.txt", "C:\\later.txt"), 0);  // no target: a plain move
    EXPECT_EQ(Read("c/later.txt"), "fresh");
    EXPECT_EQ(DosMoveReplacing("C:\\later.txt", "C:\\LATER.TXT"), 0);  // a case change of itself
    EXPECT_TRUE(fs::exists(P("c/LATER.TXT")));

    Write("c/ro.txt", "kept");
    fs::permissions(P("c/ro.txt"), fs::perms::owner_read);
    fs::create_directories(P("c/dir"));
    for (const char* target : {"C:\\ro.txt", "C:\\dir"})
        EXPECT_EQ(DosMoveReplacing("C:\\old.txt", target), ERROR_ACCESS_DENIED) << target;
    EXPECT_EQ(Read("c/ro.txt"), "kept");
    Write("d/x.txt", "x");
    EXPECT_EQ(DosMoveReplacing("C:\\old.txt", "D:\\x.txt"), ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(Read("c/old.txt"), "new");
    HostInjectFault(HostService::Move, 1, ERROR_NOT_READY);
    EXPECT_EQ(DosMoveReplacing("C:\\old.txt", "C:\\LATER.TXT"), ERROR_NOT_READY);
    EXPECT_EQ(Read("c/LATER.TXT"), "fresh");
}

TEST_F(TempDrives, CopyCarriesDataEasTimeAndReplacesOnlyWhenAsked) {
    Map("C=c;D=d");
    Write("c/src.bin", std::string(100000, 's'));
    ASSERT_EQ(DosSetEA("C:\\src.bin", "TAG", "value"), 0);
    FileStatus3 st;
    ASSERT_EQ(DosQueryPathInfo("C:\\src.bin", st), 0);
    st.fdateLastWrite = (30 << 9) | (1 << 5) | 2;
    ASSERT_EQ(DosSetPathInfo("C:\\src.bin", st), 0);
    ASSERT_EQ(DosCopy("C:\\src.bin", "D:\\dst.bin", 0), 0);
    EXPECT_EQ(Read("d/dst.bin"), std::string(100000, 's'));
    std::string v;
    ASSERT_EQ(DosGetEA("D:\\dst.bin", "TAG", v), 0);
    EXPECT_EQ(v, "value");
    FileStatus3 dt;
    ASSERT_EQ(DosQueryPathInfo("D:\\dst.bin", dt), 0);
    EXPECT_EQ(dt.fdateLastWrite, st.fdateLastWrite);
    Write("d/old.bin", "old contents");
    EXPECT_EQ(DosCopy("C:\\src.bin", "D:\\OLD.BIN", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("d/old.bin"), "old contents");
    ASSERT_EQ(DosCopy("C:\\src.bin", "D:\\OLD.BIN", DCPY_EXISTING), 0);
    EXPECT_EQ(Read("d/old.bin"), std::string(100000, 's'));  // replaced under its stored name
    EXPECT_FALSE(fs::exists(P("d/OLD.BIN")));
    for (auto& e : fs::directory_iterator(P("d")))  // no temporary left behind
        EXPECT_EQ(e.path().filename().string().find(".velta-copy"), std::string::npos);
    Write("d/app.txt", "head-");
    Write("c/tail.txt", "tail");
    ASSERT_EQ(DosCopy("C:\\tail.txt", "D:\\app.txt", DCPY_EXISTING | DCPY_APPEND), 0);
    EXPECT_EQ(Read("d/app.txt"), "head-tail");
    EXPECT_EQ(DosCopy("C:\\src.bin", "C:\\src.bin", DCPY_EXISTING), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCopy("C:\\nothing", "D:\\x", 0), ERROR_FILE_NOT_FOUND);
}

// What a caller of many copies hands over: the open source is read whole from its start whatever
// its position; the attributes the copy reports are the ones the target has; a target found missing
// a moment ago and made by someone else meanwhile is still never overwritten.
namespace {
// The clock the host's short-lived memos are aged by, moved only by the test.
int64_t testNowMs = 1000000;
int64_t TestClock() { return testNowMs; }
}  // namespace

TEST_F(TempDrives, CopyDetailsServeAndNeverCostAFile) {
    Map("C=c;D=d");
    // Stopped, so that every look below is still fresh when its copy follows, however slow the run.
    detail::State().clockMs = TestClock;
    Write("c/plain.txt", "plain data");
    Write("c/.dotted", "hidden by its name");
    Write("c/ro.txt", "read only");
    fs::permissions(P("c/ro.txt"), fs::perms::owner_read | fs::perms::group_read);
    Write("c/tagged.txt", "with an attribute record");
    FileStatus3 tagged;
    ASSERT_EQ(DosQueryPathInfo("C:\\tagged.txt", tagged), 0);
    tagged.attrFile = FILE_SYSTEM | FILE_ARCHIVED;
    ASSERT_EQ(DosSetPathInfo("C:\\tagged.txt", tagged), 0);
    for (const char* name : {"plain.txt", ".dotted", "ro.txt", "tagged.txt"}) {
        SCOPED_TRACE(name);
        const std::string from = std::string("C:\\") + name, to = std::string("D:\\") + name;
        HostFile in;
        ASSERT_EQ(DosOpen(from, OpenMode::Read, in), 0);
        char skip[4];
        size_t got = 0;
        ASSERT_EQ(in.Read(skip, sizeof skip, got), 0);  // the handle's position does not matter
        bool same = true, missing = false;
        ASSERT_EQ(DosSameFile(from, to, same, &missing), 0);
        ASSERT_TRUE(missing);
        CopyDetails details;
        details.source = &in;
        details.targetJustLookedUp = true;
        ASSERT_EQ(DosCopy(from, to, 0, &details), 0);
        EXPECT_EQ(Read(std::string("d/") + name), Read(std::string("c/") + name));
        FileStatus3 info;
        ASSERT_EQ(DosQueryPathInfo(to, info), 0);
        if (details.attributesKnown) { EXPECT_EQ(details.attributes, info.attrFile); }
        // Without a record the copy knows the attributes; with one it leaves the asking to the caller.
        EXPECT_EQ(details.attributesKnown, std::string(name) != "tagged.txt");
    }
    // Another program makes the target between the look and the copy: its file stays as it was.
    HostFile in;
    ASSERT_EQ(DosOpen("C:\\plain.txt", OpenMode::Read, in), 0);
    bool same = true, missing = false;
    ASSERT_EQ(DosSameFile("C:\\plain.txt", "D:\\late.txt", same, &missing), 0);
    ASSERT_TRUE(missing);
    Write("d/late.txt", "theirs");
    CopyDetails details;
    details.source = &in;
    details.targetJustLookedUp = true;
    EXPECT_EQ(DosCopy("C:\\plain.txt", "D:\\late.txt", 0, &details), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("d/late.txt"), "theirs");
    // A look at another name is no look at this one.
    ASSERT_EQ(DosSameFile("C:\\plain.txt", "D:\\one.txt", same, &missing), 0);
    Write("d/two.txt", "theirs too");
    EXPECT_EQ(DosCopy("C:\\plain.txt", "D:\\two.txt", 0, &details), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("d/two.txt"), "theirs too");
}

// A target found missing serves the copy that follows only for a moment (250 ms): within it the
// copy trusts the look, and a file made there meanwhile is refused by the step that puts the copy
// in place even where replacing was allowed; after it the target is looked up again and replaced.
TEST_F(TempDrives, AMissingTargetServesTheCopyOnlyForAMoment) {
    Map("C=c;D=d");
    detail::State().clockMs = TestClock;
    Write("c/plain.txt", "plain data");
    struct Case {
        int64_t ageMs;
        bool trusted;
    };
    for (const Case& c : {Case{0, true}, Case{250, true}, Case{251, false}, Case{5000, false}}) {
        SCOPED_TRACE(c.ageMs);
        fs::remove(P("d/late.txt"));
        bool same = true, missing = false;
        ASSERT_EQ(DosSameFile("C:\\plain.txt", "D:\\late.txt", same, &missing), 0);
        ASSERT_TRUE(missing);
        Write("d/late.txt", "theirs");
        testNowMs += c.ageMs;
        CopyDetails details;
        details.targetJustLookedUp = true;
        const int rc = DosCopy("C:\\plain.txt", "D:\\late.txt", DCPY_EXISTING, &details);
        EXPECT_EQ(rc, c.trusted ? ERROR_ACCESS_DENIED : NO_ERROR);
        EXPECT_EQ(Read("d/late.txt"), c.trusted ? "theirs" : "plain data");
    }
    // The reset for tests gives the system's clock back.
    HostResetForTests();
    EXPECT_EQ(detail::State().clockMs, nullptr);
}

namespace {
std::vector<std::pair<uint64_t, uint64_t>> progressHeard;
bool HearProgress(uint64_t copied, uint64_t total) {
    progressHeard.emplace_back(copied, total);
    return true;
}
// Stops the copy at its second step.
bool StopAtSecondStep(uint64_t copied, uint64_t total) {
    progressHeard.emplace_back(copied, total);
    return progressHeard.size() < 2;
}
}  // namespace

// A copy its progress stops leaves no target, and an old target as it was.
TEST_F(TempDrives, CopyStoppedByItsProgressLeavesNothing) {
    Map("C=c;D=d");
    const std::string data(40u << 20, 's');
    Write("c/big.bin", data);
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "over an old target" : "new target");
        if (old) Write("d/big.bin", "old");
        progressHeard.clear();
        CopyDetails details;
        details.progress = StopAtSecondStep;
        EXPECT_EQ(DosCopy("C:\\big.bin", "D:\\big.bin", old ? DCPY_EXISTING : 0, &details), ERROR_OPERATION_ABORTED);
        EXPECT_EQ(progressHeard.size(), 2u);
        if (old) EXPECT_EQ(Read("d/big.bin"), "old");
        else EXPECT_FALSE(std::filesystem::exists(P("d/big.bin")));
        size_t entries = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(P("d"))) ++entries;
        EXPECT_EQ(entries, old ? 1u : 0u);
    }
}

// A large file tells how far its copy has come, step by step up to the whole of it.
TEST_F(TempDrives, CopyTellsItsProgressUpToTheWholeFile) {
    Map("C=c;D=d");
    const std::string data(40u << 20, 'p');
    Write("c/big.bin", data);
    progressHeard.clear();
    CopyDetails details;
    details.progress = HearProgress;
    ASSERT_EQ(DosCopy("C:\\big.bin", "D:\\big.bin", 0, &details), 0);
    EXPECT_EQ(Read("d/big.bin"), data);
    ASSERT_GE(progressHeard.size(), 3u);  // moved in steps, not in one jump
    for (size_t i = 0; i < progressHeard.size(); ++i) {
        EXPECT_EQ(progressHeard[i].second, data.size());
        if (i > 0) { EXPECT_GT(progressHeard[i].first, progressHeard[i - 1].first); }
    }
    EXPECT_EQ(progressHeard.back().first, data.size());
}

// Reading opens a file under its stored name straight away; everything else still goes through the
// full lookup, with the answers it always gave.
TEST_F(TempDrives, OpenForReadingTakesTheShortWayOnlyForPlainFiles) {
    Map("C=c");
    Write("c/Dir/Upper.TXT", "upper");
    fs::create_symlink("Upper.TXT", P("c/Dir/link.txt"));
    ASSERT_EQ(mkfifo(P("c/Dir/pipe").c_str(), 0644), 0);
    struct Case {
        const char* path;
        int rc;
        uint32_t type;  // DosQueryHType's answer where the open succeeds
    } cases[] = {
        {"C:\\Dir\\Upper.TXT", 0, 0},
        {"C:\\dir\\upper.txt", 0, 0},  // another case: looked up
        {"C:\\Dir\\.\\Upper.TXT", 0, 0},
        {"C:\\Dir\\link.txt", 0, 0},
        {"C:\\Dir\\pipe", 0, 2},  // opens without waiting for a writer
        {"C:\\Dir", ERROR_ACCESS_DENIED, 0},
        {"C:\\Dir\\none.txt", ERROR_FILE_NOT_FOUND, 0},
        {"C:\\Nowhere\\x.txt", ERROR_PATH_NOT_FOUND, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HostFile f;
        ASSERT_EQ(DosOpen(c.path, OpenMode::Read, f), c.rc);
        if (c.rc != 0) continue;
        uint32_t type = 9, devAttr = 9;
        ASSERT_EQ(DosQueryHType(f, type, devAttr), 0);
        EXPECT_EQ(type, c.type);
        if (c.type == 0) {
            char buf[16];
            size_t got = 0;
            ASSERT_EQ(f.Read(buf, sizeof buf, got), 0);
            EXPECT_EQ(std::string(buf, got), "upper");
        }
    }
}

TEST_F(TempDrives, SizeEmulationFillsUpWith112AndKeepsTheOldTarget) {
    Map("C=c;A=a,size=10240");
    FsAllocate fa;
    ASSERT_EQ(DosQueryFSInfo(1, fa), 0);
    EXPECT_EQ(fa.TotalBytes(), 10240u);
    EXPECT_EQ(fa.FreeBytes(), 10240u);
    Write("a/used.bin", std::string(4000, 'u'));  // 8 sectors
    ASSERT_EQ(DosQueryFSInfo(1, fa), 0);
    EXPECT_EQ(fa.FreeBytes(), 10240u - 4096u);
    Write("c/big.bin", std::string(8000, 'b'));
    EXPECT_EQ(DosCopy("C:\\big.bin", "A:\\big.bin", 0), ERROR_DISK_FULL);
    EXPECT_FALSE(fs::exists(P("a/big.bin")));
    // The old file's room counts, but only for a rewrite in place, which the caller must allow.
    CopyDetails details;
    EXPECT_EQ(DosCopy("C:\\big.bin", "A:\\used.bin", DCPY_EXISTING, &details), ERROR_DISK_FULL);
    EXPECT_TRUE(details.onlyInPlace);
    EXPECT_EQ(Read("a/used.bin"), std::string(4000, 'u'));
    details.inPlace = true;
    EXPECT_EQ(DosCopy("C:\\big.bin", "A:\\used.bin", DCPY_EXISTING, &details), 0);
    EXPECT_EQ(Read("a/used.bin"), std::string(8000, 'b'));
    Write("c/huge.bin", std::string(20000, 'h'));
    EXPECT_EQ(DosCopy("C:\\huge.bin", "A:\\used.bin", DCPY_EXISTING), ERROR_DISK_FULL);
    EXPECT_EQ(Read("a/used.bin"), std::string(8000, 'b'));  // the good target stays
    HostFile f;
    ASSERT_EQ(DosOpen("A:\\new.bin", OpenMode::CreateTruncate, f), 0);
    std::string block(1024, 'n');
    size_t written = 0;
    int rc = 0;
    size_t total = 0;
    while ((rc = f.Write(block.data(), block.size(), written)) == 0) total += written;
    total += written;
    EXPECT_EQ(rc, ERROR_DISK_FULL);
    EXPECT_EQ(total, 10240u - 8192u);
}

TEST_F(TempDrives, ShortAndReadOnlyVolumes) {
    Map("C=c;A=a,short;R=r,ro");
    Write("c/Long File Name.text", "x");
    Write("r/keep.txt", "k");
    EXPECT_EQ(DosCopy("C:\\Long File Name.text", "A:\\Long File Name.text", 0), ERROR_INVALID_NAME);
    EXPECT_EQ(DosCopy("C:\\Long File Name.text", "A:\\LONGFILENAME.TXT", 0), ERROR_FILENAME_EXCED_RANGE);
    ASSERT_EQ(DosCopy("C:\\Long File Name.text", "A:\\short.txt", 0), 0);
    EXPECT_TRUE(fs::exists(P("a/SHORT.TXT")));  // new names are stored in upper case
    HostFile f;
    EXPECT_EQ(DosOpen("A:\\Pickle.Zit.Pickle", OpenMode::CreateNew, f), ERROR_INVALID_NAME);
    ASSERT_EQ(DosCreateDir("A:\\newdir"), 0);
    EXPECT_TRUE(fs::is_directory(P("a/NEWDIR")));
    EXPECT_EQ(DosMove("A:\\short.txt", "A:\\too.long.name"), ERROR_INVALID_NAME);
    EXPECT_EQ(DosCopy("C:\\Long File Name.text", "R:\\x.txt", 0), ERROR_WRITE_PROTECT);
    EXPECT_EQ(DosDelete("R:\\keep.txt"), ERROR_WRITE_PROTECT);
    EXPECT_EQ(DosOpen("R:\\keep.txt", OpenMode::ReadWrite, f), ERROR_WRITE_PROTECT);
    EXPECT_EQ(DosCreateDir("R:\\d"), ERROR_WRITE_PROTECT);
    EXPECT_EQ(DosSetFileMode("R:\\keep.txt", FILE_READONLY), ERROR_WRITE_PROTECT);
    EXPECT_EQ(DosOpen("R:\\keep.txt", OpenMode::Read, f), 0);
    // Lengths are characters, and the capitals are those name lookup folds.
    ASSERT_EQ(DosCreateDir("A:\\\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"), 0);  // five letters a-umlaut
    EXPECT_TRUE(fs::is_directory(P("a/\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84")));
    ASSERT_EQ(DosCreateDir("A:\\\xD0\xB6\xCF\x89.\xC3\xA9"), 0);  // small zhe, omega, e-acute
    EXPECT_TRUE(fs::is_directory(P("a/\xD0\x96\xCE\xA9.\xC3\x89")));
    EXPECT_EQ(DosCreateDir("A:\\\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"),
              ERROR_FILENAME_EXCED_RANGE);  // nine letters
}

TEST_F(TempDrives, DirectoriesCreateAndDelete) {
    Map("C=c");
    EXPECT_EQ(DosCreateDir("C:\\new"), 0);
    EXPECT_EQ(DosCreateDir("C:\\NEW"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCreateDir("C:\\missing\\new"), ERROR_PATH_NOT_FOUND);
    Write("c/new/f", "");
    EXPECT_EQ(DosDeleteDir("C:\\new"), ERROR_ACCESS_DENIED);  // not empty
    ASSERT_EQ(DosDelete("C:\\new\\f"), 0);
    ASSERT_EQ(DosSetCurrentDir("C:\\new"), 0);
    EXPECT_EQ(DosDeleteDir("C:\\new"), ERROR_CURRENT_DIRECTORY);
    ASSERT_EQ(DosSetCurrentDir("C:\\"), 0);
    EXPECT_EQ(DosDeleteDir("C:\\new"), 0);
    fs::create_directories(P("target/keep"));
    fs::create_directory_symlink(P("target"), P("c/link"));
    EXPECT_EQ(DosDeleteDir("C:\\link"), 0);  // the link goes, not what it points to
    EXPECT_TRUE(fs::exists(P("target/keep")));
}

TEST_F(TempDrives, FaultInjectionFailsTheNthCallOnly) {
    Map("C=c");
    Write("c/f", "");
    FileStatus3 st;
    HostInjectFault(HostService::QueryPathInfo, 2, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(DosQueryPathInfo("C:\\f", st), 0);
    EXPECT_EQ(DosQueryPathInfo("C:\\f", st), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(DosQueryPathInfo("C:\\f", st), 0);
    EXPECT_TRUE(HostInjectFault("DosFindNext", 1, ERROR_NOT_READY));
    EXPECT_FALSE(HostInjectFault("DosNoSuchThing", 1, 5));
    HDIR h = HDIR_CREATE;
    FileFindBuf3 b;
    ASSERT_EQ(DosFindFirst("C:\\*", h, 0x37, b), 0);
    EXPECT_EQ(DosFindNext(h, b), ERROR_NOT_READY);
    DosFindClose(h);
    HostInjectFault("Copy", 1, ERROR_DISK_FULL);
    HostClearFaults();
    EXPECT_EQ(DosCopy("C:\\f", "C:\\g", 0), 0);
}

// Counted calls are the points a fault can be put at: the nth counted call is the one that fails.
TEST_F(TempDrives, CallCountsNameTheCallsAFaultCanHit) {
    Map("C=c");
    Write("c/f", "data");
    FileStatus3 st;
    HostCountCalls(true);
    EXPECT_EQ(DosQueryPathInfo("C:\\f", st), 0);
    EXPECT_EQ(DosCopy("C:\\f", "C:\\g", 0), 0);
    EXPECT_EQ(DosQueryPathInfo("C:\\g", st), 0);
    EXPECT_EQ(HostCallCount(HostService::QueryPathInfo), 2u);
    EXPECT_EQ(HostCallCount(HostService::Copy), 1u);
    EXPECT_GE(HostCallCount(HostService::Write), 1u);
    EXPECT_EQ(HostCallCount(HostService::Delete), 0u);
    // A fault armed while counting still fires, and clearing the faults keeps the count going.
    HostInjectFault(HostService::QueryPathInfo, 1, ERROR_NOT_READY);
    EXPECT_EQ(DosQueryPathInfo("C:\\g", st), ERROR_NOT_READY);
    HostClearFaults();
    EXPECT_EQ(DosQueryPathInfo("C:\\g", st), 0);
    EXPECT_EQ(HostCallCount(HostService::QueryPathInfo), 4u);
    HostCountCalls(true);
    EXPECT_EQ(HostCallCount(HostService::QueryPathInfo), 0u);
    HostCountCalls(false);
    EXPECT_EQ(DosQueryPathInfo("C:\\g", st), 0);
    EXPECT_EQ(HostCallCount(HostService::QueryPathInfo), 0u);
    EXPECT_STREQ(HostServiceName(HostService::FindNext), "FindNext");
}

TEST_F(TempDrives, PrinterNamesWriteToThePrinterCommand) {
    Map("C=c");
    Write("c/doc.txt", "page one\n");
    std::string out = P("printed").string();
    setenv("VELTA_PRINTER", ("cat > '" + out + "'").c_str(), 1);
    EXPECT_EQ(DosCopy("C:\\doc.txt", "C:\\prn", DCPY_EXISTING), 0);
    EXPECT_EQ(Read("printed"), "page one\n");
    HostFile f;
    ASSERT_EQ(DosOpen("C:\\.\\LPT1", OpenMode::CreateTruncate, f), 0);
    size_t written = 0;
    ASSERT_EQ(f.Write("abc", 3, written), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(Read("printed"), "abc");
    EXPECT_EQ(DosOpen("C:\\PRN", OpenMode::Read, f), ERROR_ACCESS_DENIED);
    // A printer command that fails is an error, not a crash of the program.
    setenv("VELTA_PRINTER", "exit 3", 1);
    ASSERT_EQ(DosOpen("C:\\lpt2", OpenMode::CreateTruncate, f), 0);
    std::string lots(1 << 20, 'x');
    f.Write(lots.data(), lots.size(), written);
    EXPECT_NE(f.Close(), 0);
    unsetenv("VELTA_PRINTER");
    // A real file of a device's name is still the file.
    Write("c/con", "file");
    std::string data;
    EXPECT_EQ(HostReadFile("C:\\CON", data), 0);
    EXPECT_EQ(data, "file");
}

TEST_F(TempDrives, ACopyThatFailsHalfWayLeavesTheOldTargetWhole) {
    Map("C=c");
    Write("c/good.txt", "the good old contents");
    // Reading a process's memory file from offset 0 fails: the copy breaks off after opening.
    std::string table = "C=" + P("c").string() + ";P=/proc/self";
    ASSERT_EQ(HostDrivesInit(table.c_str(), nullptr), 0);
    EXPECT_NE(DosCopy("P:\\mem", "C:\\good.txt", DCPY_EXISTING), 0);
    EXPECT_EQ(Read("c/good.txt"), "the good old contents");
    EXPECT_NE(DosCopy("P:\\mem", "C:\\new.txt", 0), 0);
    EXPECT_FALSE(fs::exists(P("c/new.txt")));  // no half file under the new name
    for (auto& e : fs::directory_iterator(P("c")))
        EXPECT_EQ(e.path().filename().string().find(".velta-copy"), std::string::npos);
}
