// The file-system service wrappers over a temporary folder mapped as drives.
#include <functional>
#include <stdexcept>

#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "platform/terminal/exit_actions.h"
#include "tests/program_stop.h"
#include "tests/unit/platform_fixture.h"

namespace fs = std::filesystem;

namespace {

// The tests map temporary folders to drive letters and run the file-system wrappers on them,
// checking return values together with what the calls leave in the shared fsState. SetUp installs
// RecordingHandler as the critical-error handler, so a test sets critAnswer, makes a host service
// fail and then reads from these variables what was asked. Failures come from HostInjectFault or
// from the state of the mapped folders. A program stop arrives as a Stopped exception. Search
// tests choose their level through fsState.searchDepth and count the host's open handles.
int critCalls = 0;
int lastCritRc = 0;
char lastCritDrive = 0;
// What the handler answers next: 1 is Retry, -2 is Continue and -1 is Quit.
int critAnswer = -2;
int RecordingHandler(int rc, char drive) {
    ++critCalls;
    lastCritRc = rc;
    lastCritDrive = drive;
    return critAnswer;
}

class FsServices : public TempDrives {
protected:
    void SetUp() override {
        // The base fixture goes first. The recording variables live as long as the test program,
        // so they are put back here or one test's calls would count in the next.
        TempDrives::SetUp();
        // Turns a fatal stop into an exception; FatalConventionOnUnexpectedCodes relies on this to
        // catch the stop and read its status and text.
        StopsThrow();
        critCalls = 0;
        lastCritRc = 0;
        lastCritDrive = 0;
        critAnswer = -2;
        SetCritErrorHandler(RecordingHandler);
    }
};

}  // namespace

TEST_F(FsServices, LongNamesAreStoredWithoutPrefixAndFilteredOnTheWayBack) {
    Map("C=c");
    Write("c/f", "");
    EXPECT_EQ(SetLongName("C:\\f", ""), 0);
    std::string v = "unchanged";
    // Starts as true so that the check below proves the query itself reported the attribute
    // missing.
    bool found = true;
    host::DosGetEA("C:\\f", ".LONGNAME", v, &found);
    EXPECT_FALSE(found);  // an empty long name writes nothing
    // The colon and the question mark do not come back: "My:File?" is read as "MyFile".
    ASSERT_EQ(SetLongName("C:\\f", "My:File?"), 0);
    std::string text;
    ASSERT_EQ(GetLongName("C:\\f", text), 0);
    EXPECT_EQ(text, "MyFile");
    ASSERT_EQ(SetLongName("C:\\f", "Program Files (x86) {1}~!"), 0);
    ASSERT_EQ(GetLongName("C:\\f", text), 0);
    EXPECT_EQ(text, "Program Files (x86) {1}~!");
    EXPECT_EQ(FilterLongName(std::string("\xFD\xFF\x05\0a<b>c\"d|e\\f/g^h*i", 21)), "\xFD\xFF" "abcdefghi");
    // Reading a cleared long name is a success with empty text, not an error.
    ASSERT_EQ(ClearLongName("C:\\f"), 0);
    ASSERT_EQ(GetLongName("C:\\f", text), 0);
    EXPECT_EQ(text, "");
}

TEST_F(FsServices, LongNameProbeAnswersPerVolumeRemembersAndLeavesNoFile) {
    // One drive for each answer: C takes long names (0), A is short (1), and R is read-only and so
    // gives no answer (5).
    Map("C=c;A=a,short;R=r,ro");
    EXPECT_EQ(LongNameProbe("A:\\X"), 1);
    EXPECT_EQ(LongNameProbe("C:\\X"), 0);
    EXPECT_EQ(LongNameProbe("R:\\X"), 5);
    for (const char* d : {"a", "c", "r"}) EXPECT_TRUE(fs::is_empty(P(d))) << d;
    // Remembered: a file of the probe's name now makes no difference, nothing is created or deleted.
    Write("a/keep", "");
    fs::remove_all(P("c"));
    fs::create_directories(P("c"));
    // The lower-case letter must find the slot that "A:\X" filled.
    EXPECT_EQ(LongNameProbe("a:\\other"), 1);
    EXPECT_EQ(LongNameProbe("C:\\other"), 0);
    // Three volumes were probed but two slots are kept, those of A and C; the 5 from R was not
    // stored.
    EXPECT_EQ(fsState.probeSlots.size(), 2u);  // "no answer" is asked again next time
    // An existing probe file counts as accepted and is left alone.
    ResetFsState();
    // The remembered answers were dropped just before, so the probe has to go to the disk and
    // meets this file. Its text must survive, which shows that it was neither rewritten nor
    // deleted.
    Write("c/Pickle.Zit.Pickle", "mine");
    EXPECT_EQ(LongNameProbe("C:\\"), 0);
    EXPECT_EQ(Read("c/Pickle.Zit.Pickle"), "mine");
}

TEST_F(FsServices, AFolderThatTakesNoFileIsNoEvidenceOfShortNames) {
    Map("C=c;A=a,short");
    fs::create_directories(P("c/sub"));
    // Each row refuses a number of opens in a row and states the answer expected. On C the probe
    // has three places to try: after one refusal the root still answers, after two the folder
    // named in the path does, and after three the result is 5.
    struct Case {
        const char* path;
        int refusals;  // probes refused in a row, as a folder without write permission refuses
        int rc;
        int answer;
    } cases[] = {
        {"C:\\sub\\X", 1, host::ERROR_ACCESS_DENIED, 0},  // the root answers
        {"C:\\sub\\X", 1, host::ERROR_DISK_FULL, 0},       // no free inode where it stands
        {"C:\\sub\\X", 2, host::ERROR_ACCESS_DENIED, 0},  // the folder named answers
        {"C:\\sub\\X", 3, host::ERROR_ACCESS_DENIED, 5},  // nowhere: no answer, not "short"
        {"A:\\X", 1, host::ERROR_ACCESS_DENIED, 1},         // a short volume is still found out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.refusals));
        // A remembered answer would be returned without any open, and the injected refusals would
        // then test nothing.
        ResetFsState();
        // Each pass adds one refused open, so two passes make two refusals in a row.
        for (int i = 0; i < c.refusals; ++i) host::HostInjectFault(host::HostService::Open, 1, c.rc);
        EXPECT_EQ(LongNameProbe(c.path), c.answer);
        // Removes refusals that were not used up, which would otherwise strike the next case.
        host::HostClearFaults();
        EXPECT_TRUE(fs::is_empty(P("c/sub")));
        EXPECT_FALSE(fs::exists(P("c/Pickle.Zit.Pickle")));
    }
}

TEST_F(FsServices, LongNameProbeOnSharesKeysByServerAndShare) {
    // Drives and shares are handed over as two separate tables, each entry pairing a name with the
    // host folder behind it.
    std::string table = "C=" + P("c").string();
    std::string shares = "\\\\SRV\\LONG=" + P("long").string();
    fs::create_directories(P("c"));
    fs::create_directories(P("long"));
    ASSERT_EQ(host::HostDrivesInit(table.c_str(), shares.c_str()), 0);
    EXPECT_EQ(LongNameProbe("\\\\SRV\\LONG\\dir\\file"), 0);
    ASSERT_EQ(fsState.probeSlots.size(), 1u);
    // The key is cut after the share and ends in a backslash, so the folders below it play no
    // part. The second probe differs in case and in the rest of the path and still finds this one
    // slot.
    EXPECT_EQ(fsState.probeSlots[0].share, "\\\\SRV\\LONG\\");
    EXPECT_EQ(LongNameProbe("\\\\srv\\long\\x"), 0);
    EXPECT_EQ(fsState.probeSlots.size(), 1u);
    EXPECT_TRUE(fs::is_empty(P("long")));
}

TEST_F(FsServices, ChangeDirCases) {
    Map("C=c");
    fs::create_directories(P("c/Work"));
    // The last part is no folder, so the result is not 0, yet the folder before it becomes
    // current. A caller must not take the failure to mean that nothing changed.
    std::string p = "C:\\WORK\\*.TXT";
    EXPECT_NE(ChangeDir(p), 0);
    EXPECT_EQ(p, "C:\\WORK\\*.TXT");  // the caller's text is as before
    std::string dir;
    ASSERT_EQ(CurDir(dir, 3), 1);
    EXPECT_EQ(dir, "Work");
    // Here the folder before the last part is missing too: the drive falls back to its root, and
    // the text is cut to that root.
    p = "C:\\NOWHERE\\X";
    EXPECT_NE(ChangeDir(p), 0);
    EXPECT_EQ(p, "C:\\");
    ASSERT_EQ(CurDir(dir, 3), 1);
    EXPECT_EQ(dir, "");
    p = "C:\\work";
    EXPECT_EQ(ChangeDir(p), 0);
    p = "C:\\*.C";  // a pattern in the root: the root becomes current, the text stays
    EXPECT_NE(ChangeDir(p), 0);
    EXPECT_EQ(p, "C:\\*.C");
    ASSERT_EQ(CurDir(dir, 3), 1);
    EXPECT_EQ(dir, "");
    // A network path is refused and its text left as it was.
    p = "\\\\SERVER\\SHARE\\X";
    EXPECT_NE(ChangeDir(p), 0);
    EXPECT_EQ(p, "\\\\SERVER\\SHARE\\X");
}

TEST_F(FsServices, SearchWrappersKeepOneHandlePerLevelAndCloseAtTheEnd) {
    Map("C=c");
    Write("c/a/1", "");
    Write("c/a/2", "");
    Write("c/b/3", "x");
    host::FileFindBuf3 rec;
    // This wrapper answers 1 for found and 0 for not found, unlike FindFirst, which returns an
    // error code. It leaves no search open in either case.
    EXPECT_EQ(FindFirstDirs("C:\\a\\*", rec), 1);
    EXPECT_EQ(FindFirstDirs("C:\\nothing*", rec), 0);
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
    // Two levels open at once, as a subtree walk has them.
    fsState.searchDepth = 0;
    ASSERT_EQ(FindFirst("C:\\a\\*", rec), 0);
    // The depth selects the slot in depthHandles, so the second search does not overwrite the
    // handle of the first. It has to be set back before the outer search goes on.
    fsState.searchDepth = 1;
    ASSERT_EQ(FindFirst("C:\\b\\*", rec), 0);
    // Counting starts at 1 because FindFirst has already delivered the first record.
    int n1 = 1;
    while (FindNext(rec) == 0) ++n1;
    EXPECT_EQ(n1, 3);  // ".", "..", "3"
    // Reaching the end closes the search and sets its slot to 0, so no FindClose is needed after a
    // full walk.
    EXPECT_EQ(fsState.depthHandles[1], 0u);
    fsState.searchDepth = 0;
    int n0 = 1;
    while (FindNext(rec) == 0) ++n0;
    // The entries are ".", "..", "1" and "2".
    EXPECT_EQ(n0, 4);
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
    FindClose();  // already closed: nothing happens
    EXPECT_EQ(FindFirst("C:\\a\\*.zz", rec), host::ERROR_NO_MORE_FILES);
    EXPECT_EQ(FindFirst("Q:\\*", rec), host::ERROR_INVALID_DRIVE);
    EXPECT_EQ(fsState.lastRc, host::ERROR_INVALID_DRIVE);
    // critDrive counts from 0 for A, so Q is stored as 16.
    EXPECT_EQ(fsState.critDrive, 'Q' - 'A');
    EXPECT_EQ(GetFileSize("C:\\b\\3"), 1u);
    // A missing file and an empty one both give 0, so the size alone cannot tell them apart.
    EXPECT_EQ(GetFileSize("C:\\b\\none"), 0u);
    EXPECT_EQ(GetFileSize("C:\\none\\none"), 0u);
}

TEST_F(FsServices, SubtreesDeeperThanFiftyLevelsKeepTheirHandles) {
    Map("C=c");
    std::string rel = "c";
    for (int i = 0; i < 70; ++i) rel += "/d";
    fs::create_directories(P(rel));
    host::FileFindBuf3 rec;
    std::string dos = "C:";
    for (int depth = 0; depth < 70; ++depth) {
        dos += "\\d";
        fsState.searchDepth = depth;
        // No search is finished on the way down, so all 70 handles are open together at the
        // bottom.
        ASSERT_EQ(FindFirst(dos + "\\*", rec), 0) << depth;
    }
    EXPECT_EQ(host::HostOpenSearchCount(), 70);
    // Unwinds from the deepest level, as a recursive walk would; each level runs to its end, which
    // closes its handle.
    for (int depth = 69; depth >= 0; --depth) {
        fsState.searchDepth = depth;
        while (FindNext(rec) == 0) {}
    }
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
}

TEST_F(FsServices, FatalConventionOnUnexpectedCodes) {
    Map("C=c");
    Write("c/f", "");
    host::FileFindBuf3 rec;
    ASSERT_EQ(FindFirst("C:\\*", rec), 0);
    // Not ready is a code FindNext does not expect: the program stops with that code, 21, as its
    // status and in its message.
    host::HostInjectFault(host::HostService::FindNext, 1, host::ERROR_NOT_READY);
    try {
        FindNext(rec);
        // Reached when FindNext returns instead of stopping.
        FAIL() << "FindNext went on";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.status, 21);
        EXPECT_STREQ(s.what(), "FindNext error, rc = 21\n");
    }
    EXPECT_TRUE(exitState.fatalExit);
    // The flag outlives the caught exception, so the test puts it back itself.
    exitState.fatalExit = false;
    EXPECT_EQ(GetAttrib("C:\\nothing"), -1);
    EXPECT_EQ(GetAttrib("Q:\\nothing"), -1);
    // A missing file or drive gives -1, but a refused query on an existing file is fatal.
    host::HostInjectFault(host::HostService::QueryPathInfo, 1, host::ERROR_ACCESS_DENIED);
    EXPECT_THROW(GetAttrib("C:\\f"), Stopped);
    host::HostInjectFault(host::HostService::GetDateTime, 1, host::ERROR_GEN_FAILURE);
    uint32_t t, d;
    EXPECT_THROW(GetSysTD(t, d), Stopped);
    exitState.fatalExit = false;
}

// A write-protected or missing medium in the middle of work is asked about, never the end of the
// program: Retry tries again, Continue goes on without the answer. Names that cannot exist are
// "not there" for GetAttrib and GetFileSize alike.
TEST_F(FsServices, MediaErrorsOfAttributeDateAndSizeGoThroughTheReporter) {
    Map("C=c;R=r,removable");
    Write("c/f", "12345");
    Write("r/g", "");
    // One call, the service that fails under it and the results expected: afterRetry when the
    // second attempt succeeds, afterContinue when the operation is given up. SetTD then returns
    // the error code itself, while GetAttrib gives -1 and GetFileSize 0.
    struct Case {
        const char* what;
        host::HostService service;
        int rc;
        std::function<int()> call;
        int afterRetry, afterContinue;
        char drive;
    };
    // The date 33 is month 1 and day 1 in packed form, (1 << 5) | 1. The 5 in the last row is the
    // length of "12345".
    const Case cases[] = {
        {"GetAttrib, no medium", host::HostService::QueryPathInfo, host::ERROR_NOT_READY,
         [] { return GetAttrib("R:\\g"); }, static_cast<int>(host::FILE_ARCHIVED), -1, 'R'},
        {"GetAttrib, write protected", host::HostService::QueryPathInfo, host::ERROR_WRITE_PROTECT,
         [] { return GetAttrib("C:\\f"); }, static_cast<int>(host::FILE_ARCHIVED), -1, 'C'},
        {"SetTD query, no medium", host::HostService::QueryPathInfo, host::ERROR_NOT_READY,
         [] { return SetTD("R:\\g", 0, 33); }, 0, host::ERROR_NOT_READY, 'R'},
        {"SetTD set, write protected", host::HostService::SetPathInfo, host::ERROR_WRITE_PROTECT,
         [] { return SetTD("R:\\g", 0, 33); }, 0, host::ERROR_WRITE_PROTECT, 'R'},
        {"GetFileSize, no medium", host::HostService::FindFirst, host::ERROR_NOT_READY,
         [] { return static_cast<int>(GetFileSize("C:\\f")); }, 5, 0, 'C'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        critCalls = 0;
        critAnswer = 1;  // Retry: the second call finds the medium back
        // One fault is enough: the first attempt fails and the retry gets through.
        host::HostInjectFault(c.service, 1, c.rc);
        EXPECT_EQ(c.call(), c.afterRetry);
        EXPECT_EQ(critCalls, 1);
        EXPECT_EQ(lastCritRc, c.rc);
        EXPECT_EQ(lastCritDrive, c.drive);
        critAnswer = -2;  // Continue
        host::HostInjectFault(c.service, 1, c.rc);
        EXPECT_EQ(c.call(), c.afterContinue);
        EXPECT_EQ(critCalls, 2);
        critAnswer = -1;  // Quit gives the operation up: the same answer, and the program goes on
        host::HostInjectFault(c.service, 1, c.rc);
        EXPECT_EQ(c.call(), c.afterContinue);
        EXPECT_EQ(critCalls, 3);
        // Quit and Continue return the same value, so a caller that must tell them apart reads the
        // answer here.
        EXPECT_EQ(fsState.critAnswer, -1);
    }
    EXPECT_FALSE(exitState.fatalExit);
    // These codes mean that the name cannot exist. They give the "not there" result without
    // asking, which is why critCalls is still 3, from the last case above, at the end.
    for (int rc : {host::ERROR_INVALID_DRIVE, host::ERROR_FILENAME_EXCED_RANGE, host::ERROR_BAD_NET_NAME}) {
        host::HostInjectFault(host::HostService::FindFirst, 1, rc);
        EXPECT_EQ(GetFileSize("C:\\f"), 0u) << rc;
        host::HostInjectFault(host::HostService::QueryPathInfo, 1, rc);
        EXPECT_EQ(GetAttrib("C:\\f"), -1) << rc;
    }
    EXPECT_EQ(GetFileSize("Q:\\nothing"), 0u);
    EXPECT_EQ(critCalls, 3);
}

TEST_F(FsServices, AttributesDatesAndTheSharingFallback) {
    Map("C=c");
    Write("c/f", "");
    EXPECT_EQ(GetAttrib("C:\\f"), static_cast<int>(host::FILE_ARCHIVED));
    // The new attributes replace the old set: the archive bit is gone afterwards.
    EXPECT_EQ(PutAttrib("C:\\f", host::FILE_READONLY | host::FILE_SYSTEM), 0);
    EXPECT_EQ(GetAttrib("C:\\f"), static_cast<int>(host::FILE_READONLY | host::FILE_SYSTEM));
    host::HostInjectFault(host::HostService::SetPathInfo, 1, host::ERROR_SHARING_VIOLATION);
    EXPECT_EQ(PutAttrib("C:\\f", host::FILE_ARCHIVED), 0);  // DosSetFileMode took over
    EXPECT_EQ(GetAttrib("C:\\f"), static_cast<int>(host::FILE_ARCHIVED));
    // A drive not ready while the attributes are read back fails the change, for the caller to report.
    host::HostInjectFault(host::HostService::QueryPathInfo, 1, host::ERROR_NOT_READY);
    // Cleared first, so that the code found below can only come from this PutAttrib.
    fsState.lastRc = 0;
    EXPECT_EQ(PutAttrib("C:\\f", host::FILE_HIDDEN), host::ERROR_NOT_READY);
    EXPECT_EQ(fsState.lastRc, host::ERROR_NOT_READY);
    fsState.lastRc = 0;
    // The failed change left the file archived, not hidden.
    EXPECT_EQ(GetAttrib("C:\\f"), static_cast<int>(host::FILE_ARCHIVED));
    // Packed as hour, minute and two-second units, then year since 1980, month and day: 9:15:20 on
    // 4 March 2021.
    uint32_t time = (9 << 11) | (15 << 5) | 10, date = (41 << 9) | (3 << 5) | 4;
    EXPECT_EQ(SetTD("C:\\f", time, date), 0);
    host::HostFile file;
    ASSERT_EQ(host::DosOpen("C:\\f", host::OpenMode::Read, file), 0);
    uint32_t t = 0, d = 0;
    GetTD(file, t, d);
    EXPECT_EQ(t, time);
    EXPECT_EQ(d, date);
    GetSysTD(t, d);
    EXPECT_GE(d >> 9, 44u);  // 2024 or later
    EXPECT_LE((d >> 5) & 0xF, 12u);
}

TEST_F(FsServices, DiskFiguresAreSixtyFourBitAndSetTheCriticalDrive) {
    Map("C=c;A=a,size=1457664,removable");
    uint64_t size = 0, freeBytes = 0;
    uint32_t unit = 0;
    // DiskSize, DiskFree and ClusterSize count drives from 1 for A, while critDrive and IsRemove
    // count from 0. Drive A is therefore 1 here and 0 in the checks of critDrive.
    ASSERT_EQ(DiskSize(1, size), 0);
    EXPECT_EQ(size, 1457664u);
    ASSERT_EQ(DiskFree(1, freeBytes), 0);
    EXPECT_EQ(freeBytes, 1457664u);
    EXPECT_EQ(fsState.critDrive, 0);
    ASSERT_EQ(ClusterSize(1, unit), 0);
    EXPECT_EQ(unit, 512u);
    ASSERT_EQ(DiskSize(3, size), 0);
    ASSERT_EQ(DiskFree(3, freeBytes), 0);
    // C was mapped without a size, so the test checks the relation of the two figures and no fixed
    // number.
    EXPECT_LE(freeBytes, size);
    EXPECT_EQ(fsState.critDrive, 2);
    EXPECT_EQ(DiskFree(9, freeBytes), host::ERROR_INVALID_DRIVE);
    EXPECT_EQ(IsRemove(0), 1);
    EXPECT_EQ(IsRemove(2), 0);
    EXPECT_EQ(IsRemove(20), 0);  // no such drive
}

TEST_F(FsServices, CurDirAndSetDriveGoThroughTheReporter) {
    Map("C=c;A=floppy,removable");
    // With its folder gone, the removable drive reports not ready, like a drive without a
    // diskette.
    fs::remove_all(P("floppy"));
    std::string dir = "x";
    critAnswer = -1;
    // Quit makes CurDir return 0, which tells the caller to give up; after Continue it returns 1
    // with an empty directory.
    EXPECT_EQ(CurDir(dir, 1), 0);
    EXPECT_EQ(lastCritRc, host::ERROR_NOT_READY);
    EXPECT_EQ(lastCritDrive, 'A');
    critAnswer = -2;
    EXPECT_EQ(CurDir(dir, 1), 1);  // Continue lets the caller go on
    EXPECT_EQ(dir, "");
    // The failed change is seen in lastRc, and the current drive stays C.
    SetDrive("A:\\");
    EXPECT_EQ(fsState.lastRc, host::ERROR_NOT_READY);
    EXPECT_EQ(CurDrive(), 'C');
    fsState.lastRc = 0;
    // A network path has no drive letter: nothing changes and no error is recorded.
    SetDrive("\\\\SERVER\\SHARE");
    EXPECT_EQ(fsState.lastRc, 0);
    EXPECT_EQ(CurDrive(), 'C');
}

TEST_F(FsServices, IsDeviceLetsThePrinterNamesThroughWithoutAsking) {
    Map("C=c");
    host::HostFile closed;
    host::HostInjectFault(host::HostService::QueryHType, 1, host::ERROR_GEN_FAILURE);
    // The names match in any case, and the handle passed was never opened.
    for (const char* name : {"LPT1", "prn", "Con", "lpt2"}) EXPECT_EQ(IsDevice(closed, name), 0) << name;
    EXPECT_EQ(critCalls, 0);
    // A fault still pending would hit the query on the disk file below.
    host::HostClearFaults();
    Write("c/disk.txt", "x");
    host::HostFile file;
    ASSERT_EQ(host::DosOpen("C:\\disk.txt", host::OpenMode::Read, file), 0);
    EXPECT_EQ(IsDevice(file, "C:\\disk.txt"), 0);
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(FsServices, QueryEASizeReportsTheListSize) {
    Map("C=c");
    Write("c/f", "");
    host::FileFindBuf4 rec;
    // Any value but 0 will do; it shows that a successful call resets lastRc.
    fsState.lastRc = 99;
    EXPECT_EQ(QueryEASize("C:\\f", rec), 0);
    EXPECT_EQ(fsState.lastRc, 0);
    // A file without extended attributes still has a list of 4 bytes, the length field that counts
    // itself.
    EXPECT_EQ(rec.cbList, 4u);
    EXPECT_EQ(QueryEASize("C:\\none", rec), host::ERROR_NO_MORE_FILES);
    EXPECT_EQ(host::HostOpenSearchCount(), 0);
}
