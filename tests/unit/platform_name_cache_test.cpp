// Name lookup without regard to case stays right while folders change: the remembered listings of
// folders must follow every name made, renamed or removed, by this program or behind its back.
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/files/dos_internal.h"
#include "tests/unit/platform_fixture.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

// The stored name a DOS path finds (its last component), or "-" when it names nothing.
std::string Found(const std::string& dosPath) {
    FileStatus3 info;
    if (DosQueryPathInfo(dosPath, info) != 0) return "-";
    std::string host, canon;
    if (DosPathToHostEx(dosPath, host, canon) != 0) return "?";
    return canon.substr(canon.rfind('\\') + 1);
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

class NameCache : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        Map("C=c");
        Write("c/d/keep.txt", "k");
        // The folder is read once here; everything after checks that the listing follows changes.
        EXPECT_EQ(Found("C:\\D\\KEEP.TXT"), "keep.txt");
        EXPECT_EQ(Found("C:\\D\\NEW.TXT"), "-");
    }
};

TEST_F(NameCache, NamesChangedBehindItsBackAreSeen) {
    // Another program makes, renames and removes names in a folder already looked up.
    Write("c/d/new.txt", "n");
    EXPECT_EQ(Found("C:\\D\\NEW.TXT"), "new.txt");
    fs::rename(P("c/d/new.txt"), P("c/d/Moved.txt"));
    EXPECT_EQ(Found("C:\\D\\NEW.TXT"), "-");
    EXPECT_EQ(Found("C:\\D\\moved.TXT"), "Moved.txt");
    fs::remove(P("c/d/keep.txt"));
    EXPECT_EQ(Found("C:\\D\\KEEP.TXT"), "-");
    // Through a child process, and as a folder.
    ASSERT_EQ(std::system(("mkdir '" + P("c/d/Sub").string() + "' && touch '" + P("c/d/Sub/x.y").string() + "'").c_str()), 0);
    EXPECT_EQ(Found("C:\\D\\SUB"), "Sub");
    EXPECT_EQ(Found("C:\\d\\sub\\X.Y"), "x.y");
    // Moved in from another folder and out to one.
    Write("c/elsewhere/In.dat", "i");
    EXPECT_EQ(Found("C:\\D\\IN.DAT"), "-");
    fs::rename(P("c/elsewhere/In.dat"), P("c/d/In.dat"));
    EXPECT_EQ(Found("C:\\D\\IN.DAT"), "In.dat");
    fs::rename(P("c/d/Moved.txt"), P("c/elsewhere/Moved.txt"));
    EXPECT_EQ(Found("C:\\D\\MOVED.TXT"), "-");
    EXPECT_EQ(Found("C:\\ELSEWHERE\\MOVED.TXT"), "Moved.txt");
}

TEST_F(NameCache, OwnCreationsRenamesAndDeletesAreSeen) {
    ASSERT_EQ(DosCopy("C:\\D\\KEEP.TXT", "C:\\D\\Copy.txt", DCPY_EXISTING), 0);
    EXPECT_EQ(Found("C:\\D\\COPY.TXT"), "Copy.txt");
    ASSERT_EQ(DosMove("C:\\D\\copy.txt", "C:\\D\\COPY.TXT"), 0);  // a change of case only
    EXPECT_EQ(Found("C:\\D\\copy.txt"), "COPY.TXT");
    EXPECT_EQ(Listing(P("c/d")), (std::set<std::string>{"COPY.TXT", "keep.txt"}));
    ASSERT_EQ(DosMove("C:\\D\\COPY.TXT", "C:\\D\\Other.txt"), 0);
    EXPECT_EQ(Found("C:\\D\\COPY.TXT"), "-");
    EXPECT_EQ(Found("C:\\D\\OTHER.TXT"), "Other.txt");
    ASSERT_EQ(DosDelete("C:\\D\\other.TXT"), 0);
    EXPECT_EQ(Found("C:\\D\\OTHER.TXT"), "-");
    ASSERT_EQ(DosCreateDir("C:\\D\\NewDir"), 0);
    EXPECT_EQ(Found("C:\\D\\NEWDIR"), "NewDir");
    ASSERT_EQ(DosDeleteDir("C:\\D\\newdir"), 0);
    EXPECT_EQ(Found("C:\\D\\NEWDIR"), "-");
}

TEST_F(NameCache, NamesDifferingOnlyInCaseKeepTheLookupOrder) {
    // An exact spelling wins; otherwise the first spelling in byte order ("ABC" < "Abc" < "abc").
    Write("c/d/abc", "lower");
    EXPECT_EQ(Found("C:\\D\\ABC"), "abc");
    Write("c/d/Abc", "mixed");
    EXPECT_EQ(Found("C:\\D\\ABC"), "Abc");
    Write("c/d/ABC", "upper");
    struct Case {
        const char* typed;
        const char* found;
    };
    for (const Case& c : {Case{"ABC", "ABC"}, Case{"Abc", "Abc"}, Case{"abc", "abc"}, Case{"aBc", "ABC"}}) {
        EXPECT_EQ(Found(std::string("C:\\D\\") + c.typed), c.found) << c.typed;
    }
    fs::remove(P("c/d/ABC"));
    EXPECT_EQ(Found("C:\\D\\aBc"), "Abc");
    ASSERT_EQ(DosDelete("C:\\D\\Abc"), 0);
    EXPECT_EQ(Found("C:\\D\\aBc"), "abc");
    fs::remove(P("c/d/abc"));
    EXPECT_EQ(Found("C:\\D\\aBc"), "-");
}

TEST_F(NameCache, ACopyMeetsANameMadeInAnotherCaseMeanwhile) {
    // The target was looked up while missing; another program then makes it in another case. The
    // copy must replace that file, never add a second name beside it.
    Write("c/d/new.txt", "theirs");
    ASSERT_EQ(DosCopy("C:\\D\\KEEP.TXT", "C:\\D\\NEW.TXT", DCPY_EXISTING), 0);
    EXPECT_EQ(Read("c/d/new.txt"), "k");
    // Without leave to replace it is refused, and the other file is left as it was.
    EXPECT_EQ(Found("C:\\D\\OTHER.TXT"), "-");
    Write("c/d/Other.TXT", "theirs");
    EXPECT_EQ(DosCopy("C:\\D\\KEEP.TXT", "C:\\D\\OTHER.TXT", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("c/d/Other.TXT"), "theirs");
    EXPECT_EQ(Listing(P("c/d")), (std::set<std::string>{"Other.TXT", "keep.txt", "new.txt"}));
}

TEST_F(NameCache, AFolderReplacedUnderTheSamePathIsReadAfresh) {
    fs::rename(P("c/d"), P("c/old"));
    Write("c/d/Fresh.txt", "f");
    EXPECT_EQ(Found("C:\\D\\KEEP.TXT"), "-");
    EXPECT_EQ(Found("C:\\D\\FRESH.TXT"), "Fresh.txt");
    EXPECT_EQ(Found("C:\\OLD\\KEEP.TXT"), "keep.txt");
    fs::remove_all(P("c/d"));
    Write("c/d/Again.txt", "a");
    EXPECT_EQ(Found("C:\\D\\FRESH.TXT"), "-");
    EXPECT_EQ(Found("C:\\D\\AGAIN.TXT"), "Again.txt");
    // A folder whose path leads through a link that is turned to another folder.
    fs::create_symlink(P("c/old"), P("c/link"));
    EXPECT_EQ(Found("C:\\LINK\\KEEP.TXT"), "keep.txt");
    fs::remove(P("c/link"));
    fs::create_symlink(P("c/d"), P("c/link"));
    EXPECT_EQ(Found("C:\\LINK\\KEEP.TXT"), "-");
    EXPECT_EQ(Found("C:\\LINK\\AGAIN.TXT"), "Again.txt");
}

TEST_F(NameCache, LostChangeReportsMakeTheFolderReadAgain) {
    // More changes at once than the kernel queues: the reports are lost, and the folder must be read
    // again rather than answered from what was remembered.
    int queued = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    if (queued <= 0 || queued > 100000) GTEST_SKIP() << "change queue size " << queued;
    for (int i = 0; i <= queued; ++i) std::ofstream(P("c/d/f" + std::to_string(i)));
    fs::remove(P("c/d/keep.txt"));
    Write("c/d/Last.txt", "l");
    EXPECT_EQ(Found("C:\\D\\KEEP.TXT"), "-");
    EXPECT_EQ(Found("C:\\D\\LAST.TXT"), "Last.txt");
    EXPECT_EQ(Found("C:\\D\\F7"), "f7");
}

TEST_F(NameCache, ManyFoldersStayRight) {
    // More folders than are remembered at once: the ones dropped are read again when needed.
    for (int i = 0; i < 80; ++i) {
        Write("c/m" + std::to_string(i) + "/Name.txt", "x");
        EXPECT_EQ(Found("C:\\M" + std::to_string(i) + "\\NAME.TXT"), "Name.txt");
    }
    for (int i = 0; i < 80; ++i) {
        const std::string dir = "c/m" + std::to_string(i);
        fs::rename(P(dir + "/Name.txt"), P(dir + "/Renamed.txt"));
        EXPECT_EQ(Found("C:\\M" + std::to_string(i) + "\\NAME.TXT"), "-") << i;
        EXPECT_EQ(Found("C:\\M" + std::to_string(i) + "\\renamed.TXT"), "Renamed.txt") << i;
    }
}

TEST(PlatformNameKey, FoldedNamesAreEqualExactlyWhenNamesAre) {
    const char* names[] = {"abc", "ABC", "aBc", "abd", "ab", "ÄÖÜ", "äöü", "Ωμέγα", "ωμέγα", "ПРИВЕТ", "привет",
                           "\xff\xfe", "\xff\xfe" "a", "\xc3", "\xc3\x84", "Ä", "a.b", "A.B", ""};
    for (const char* a : names)
        for (const char* b : names)
            EXPECT_EQ(detail::FoldedName(a) == detail::FoldedName(b), NamesEqualNoCase(a, b)) << a << " / " << b;
}
