// A folder read ahead on the second thread: the search that comes for it starts from its first names,
// and only while the path still names that folder. A folder replaced, removed or never searched is
// listed (or refused) as a search started fresh would, and its descriptor is not kept.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/platform_fixture.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

void Fill(const fs::path& dir, const std::string& stem, int count) {
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) std::ofstream(dir / (stem + std::to_string(i) + ".dat")) << "x";
}

class FolderAhead : public TempDrives {
protected:
    void SetUp() override {
        TempDrives::SetUp();
        Map("T=t");
        HostSetStatusAhead(true);
    }
    void TearDown() override {
        HostSearchAhead({});
        TempDrives::TearDown();
    }

    // The names a wildcard search reports, sorted, or the search's error code. next: the folder asked
    // for ahead once the search has begun, as a tree load does.
    struct Listing {
        int rc = 0;
        std::vector<std::string> names;
        bool operator==(const Listing&) const = default;
    };
    static Listing List(const std::string& pattern, const std::string& next = {}) {
        Listing out;
        HDIR h = HDIR_CREATE;
        FileFindBuf3 buf;
        int rc = DosFindFirst(pattern, h, 0x37, buf);
        if (!next.empty()) HostSearchAhead(next);
        out.rc = rc;
        for (; rc == 0; rc = DosFindNext(h, buf)) out.names.push_back(buf.achName);
        if (out.rc == 0) DosFindClose(h);
        std::sort(out.names.begin(), out.names.end());
        return out;
    }

    // Descriptors open on anything under the drive's folder, once the second thread is done with
    // the names it took: it may still hold a stopped search's descriptor for a moment.
    size_t OpenInTreeSettled() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        size_t n = OpenInTree();
        while (n != 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            n = OpenInTree();
        }
        return n;
    }
    size_t OpenInTree() const {
        const std::string t = P("t").string();
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
            const std::string target = fs::read_symlink(e.path(), ec).string();
            if (!ec && target.rfind(t, 0) == 0) ++n;
        }
        return n;
    }
};

TEST_F(FolderAhead, ASearchStartsFromTheFolderReadAheadOnlyWhileThePathStillNamesIt) {
    struct Case {
        const char* what;
        void (*between)(const fs::path& t);  // after the folder was read ahead, before its search
        const char* searched;
        bool used;
        bool namesMadeLate;  // names made after the read may or may not be listed
    };
    const Case cases[] = {
        {"the same folder", [](const fs::path&) {}, "T:\\a\\*", true, false},
        {"names added after the read", [](const fs::path& t) { Fill(t / "a", "late", 3); }, "T:\\a\\*", true, true},
        {"renamed away, another made under its name",
         [](const fs::path& t) {
             fs::rename(t / "a", t / "old");
             Fill(t / "a", "other", 40);
         },
         "T:\\a\\*", false, false},
        {"removed", [](const fs::path& t) { fs::remove_all(t / "a"); }, "T:\\a\\*", false, false},
        {"another folder searched", [](const fs::path&) {}, "T:\\b\\*", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(P("t"))) fs::remove_all(e.path());
        Fill(P("t/a"), "f", 300);
        Fill(P("t/b"), "g", 50);

        HostSearchAhead("T:\\a");
        HostWaitFolderAhead();
        c.between(P("t"));
        const uint64_t before = HostFoldersReadAhead();
        const Listing ahead = List(c.searched);
        EXPECT_EQ(HostFoldersReadAhead() - before, c.used ? 1u : 0u);

        HostSetStatusAhead(false);
        const Listing fresh = List(c.searched);
        HostSetStatusAhead(true);
        // As with any search under way, names made after the read may or may not be reported.
        if (c.namesMadeLate) {
            std::vector<std::string> early;
            for (const std::string& n : fresh.names)
                if (n.rfind("late", 0) != 0) early.push_back(n);
            std::vector<std::string> seen;
            for (const std::string& n : ahead.names)
                if (n.rfind("late", 0) != 0) seen.push_back(n);
            EXPECT_EQ(seen, early);
        } else {
            EXPECT_TRUE(ahead == fresh) << ahead.rc << " / " << fresh.rc << ", " << ahead.names.size() << " / "
                                        << fresh.names.size();
        }
        EXPECT_EQ(OpenInTreeSettled(), 0u) << "a descriptor was kept";
        // The search with the second thread off took nothing read ahead.
        EXPECT_EQ(HostFoldersReadAhead() - before, c.used ? 1u : 0u);
    }
}

// A load through a tree reads each next folder ahead, and lists the same as without.
TEST_F(FolderAhead, ATreeSearchReadsTheNextFoldersAhead) {
    for (int d = 0; d < 6; ++d) Fill(P("t/d" + std::to_string(d)), "f", 100);
    Fill(P("t/d2/inner"), "i", 60);
    std::vector<Listing> fresh, ahead;
    for (bool on : {false, true}) {
        HostSetStatusAhead(on);
        std::vector<Listing>& into = on ? ahead : fresh;
        const std::vector<std::string> order = {"d0", "d1", "d2", "d2\\inner", "d3", "d4", "d5"};
        const uint64_t before = HostFoldersReadAhead();
        for (size_t k = 0; k < order.size(); ++k) {
            const std::string next = on && k + 1 < order.size() ? "T:\\" + order[k + 1] : "";
            into.push_back(List("T:\\" + order[k] + "\\*", next));
            // Each search finds the folder read while the one before it was listed, when the second
            // thread got to it in time; waiting here makes it always so.
            if (on) HostWaitFolderAhead();
        }
        if (on) {
            EXPECT_EQ(HostFoldersReadAhead() - before, order.size() - 1);
        }
    }
    EXPECT_TRUE(fresh == ahead);
}

}  // namespace
