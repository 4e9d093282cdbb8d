// The order of the calls that give up an old copy, read from a record of the program's system calls.
//
// The model checked: a power cut may drop any data and any name not yet flushed, and a file system
// may write names before data. So
//   - a source of a move to another drive may be unlinked only once every file written in the target
//     folder has been flushed since its last write (fsync or fdatasync of it, or syncfs of its file
//     system) and every name made there has been flushed too (syncfs, or fsync of its folder);
//   - a rename that may replace a name (rename, renameat, renameat2 without RENAME_NOREPLACE) may
//     only move a file whose data were flushed since they were last written.
// A file is followed from its open descriptor through the links and renames that name it.
//
// The test runs itself again under strace -f with the operations: a move with replace to a drive
// on another file system (a tmpfs, where one can be mounted), a copy over older files, and Write
// list over an existing list. It is skipped where strace cannot run.
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "mainloop_fixture.h"
#include "ops/list_write.h"
#include "platform/files/dos.h"

namespace {

using namespace mainloop_test;

constexpr KeyCode kAltF1 = 0x6800;  // MARK MARK: every file marked, Enter ends the selection
constexpr KeyCode kF12 = 0x8600;
constexpr const char* kChildArea = "VELTA_DURABILITY_AREA";
constexpr int kMoved = 40, kReplaced = 12;

std::string Data(const std::string& what, int i) { return what + std::to_string(i) + std::string(100 * i, 'd'); }

// The device of the folder that holds path (or of the nearest one still there).
dev_t DeviceOf(std::filesystem::path p) {
    struct stat sb;
    while (!p.empty() && stat(p.c_str(), &sb) != 0) p = p.parent_path();
    return p.empty() ? 0 : sb.st_dev;
}
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }
bool Under(const std::string& path, const std::filesystem::path& dir) {
    const std::string d = dir.string() + "/";
    return path.compare(0, d.size(), d) == 0;
}

// One system call of the record: its name, its arguments split at the top level, and whether it
// succeeded.
struct Call {
    std::string name;
    std::vector<std::string> args;
    bool ok = false;
};

bool ParseCall(const std::string& line, Call& c) {
    static const std::regex shape(R"(^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?).*$)");
    std::smatch m;
    if (!std::regex_match(line, m, shape)) return false;
    c.name = m[1];
    c.ok = m[3] != "?" && m[3].str()[0] != '-';
    c.args.clear();
    std::string cur;
    int depth = 0;
    bool quoted = false;
    const std::string a = m[2];
    for (size_t i = 0; i < a.size(); ++i) {
        const char ch = a[i];
        if (quoted) {
            cur += ch;
            if (ch == '\\' && i + 1 < a.size()) cur += a[++i];
            else if (ch == '"') quoted = false;
            continue;
        }
        if (ch == '"') quoted = true;
        if (ch == '<' || ch == '[' || ch == '{') ++depth;
        if (ch == '>' || ch == ']' || ch == '}') --depth;
        if (ch == ',' && depth == 0) {
            c.args.push_back(cur);
            cur.clear();
            if (i + 1 < a.size() && a[i + 1] == ' ') ++i;
            continue;
        }
        cur += ch;
    }
    if (!cur.empty()) c.args.push_back(cur);
    return true;
}

// "5</a/b>" -> 5 and "/a/b"; "AT_FDCWD</a>" -> -100 and "/a"; an unnamed file's "5</a/#123>(deleted)"
// -> 5 and "/a/#123".
bool FdArg(const std::string& arg, int& fd, std::string& path) {
    const size_t lt = arg.find('<');
    const size_t gt = arg.rfind('>');
    if (lt == std::string::npos || gt == std::string::npos || gt < lt) return false;
    const std::string head = arg.substr(0, lt);
    fd = head == "AT_FDCWD" ? -100 : std::atoi(head.c_str());
    path = arg.substr(lt + 1, gt - lt - 1);
    return true;
}
std::string StringArg(const std::string& arg) {
    return arg.size() >= 2 && arg.front() == '"' ? arg.substr(1, arg.size() - 2) : arg;
}

// Follows the record and lists every call that gives up an old copy too early.
class OrderCheck {
public:
    OrderCheck(std::filesystem::path sources, std::filesystem::path targets)
        : sources_(std::move(sources)), targets_(std::move(targets)) {}

    void Take(const Call& c) {
        if (!c.ok) return;
        const std::string& n = c.name;
        if (n == "write" || n == "pwrite64" || n == "writev" || n == "pwritev" || n == "pwritev2" ||
            n == "ftruncate" || n == "fallocate") {
            Written(c.args.at(0));
        } else if (n == "copy_file_range" || n == "sendfile" || n == "splice") {
            Written(c.args.at(n == "sendfile" ? 0 : 2));
        } else if (n == "fsync" || n == "fdatasync") {
            int fd;
            std::string path;
            if (!FdArg(c.args.at(0), fd, path)) return;
            ++flushes;
            dirty_.erase(path);
            dirty_.erase(fdKey_[fd]);
            if (n == "fsync") unflushedNames_.erase(path);  // a folder's names
        } else if (n == "syncfs") {
            int fd;
            std::string path;
            if (!FdArg(c.args.at(0), fd, path)) return;
            ++flushes;
            const dev_t dev = DeviceOf(path);
            std::erase_if(dirty_, [dev](const std::string& p) { return DeviceOf(Folder(p)) == dev; });
            std::erase_if(unflushedNames_, [dev](const std::string& d) { return DeviceOf(d) == dev; });
        } else if (n == "sync") {
            ++flushes;
            dirty_.clear();
            unflushedNames_.clear();
        } else if (n == "openat" || n == "open") {
            const std::string flags = c.args.at(n == "openat" ? 2 : 1);
            if (flags.find("O_CREAT") != std::string::npos && flags.find("O_TMPFILE") == std::string::npos)
                unflushedNames_.insert(Folder(PathArg(c, n == "openat" ? 0 : -1, n == "openat" ? 1 : 0)));
        } else if (n == "linkat") {
            int fd;
            std::string from;
            std::string key;
            const std::string name = StringArg(c.args.at(1));
            if (name.empty() && FdArg(c.args.at(0), fd, from)) {
                key = fdKey_.count(fd) ? fdKey_[fd] : from;  // the open file itself
            } else if (name.rfind("/proc/self/fd/", 0) == 0) {
                key = fdKey_[std::atoi(name.c_str() + 14)];
            } else {
                key = PathArg(c, 0, 1);
            }
            Named(key, PathArg(c, 2, 3));
        } else if (n == "rename" || n == "renameat" || n == "renameat2") {
            const bool two = n == "rename";
            const std::string from = two ? PathArg(c, -1, 0) : PathArg(c, 0, 1);
            const std::string to = two ? PathArg(c, -1, 1) : PathArg(c, 2, 3);
            const bool mayReplace = !(n == "renameat2" && c.args.size() > 4 &&
                                      c.args[4].find("RENAME_NOREPLACE") != std::string::npos);
            if (mayReplace) {
                ++renamesOver;
                if (dirty_.count(from)) faults.push_back("renamed " + from + " over " + to + " before its data were flushed");
            }
            Named(from, to);
        } else if (n == "unlink" || n == "unlinkat") {
            const std::string path = n == "unlink" ? PathArg(c, -1, 0) : PathArg(c, 0, 1);
            if (!Under(path, sources_)) return;
            ++sourcesUnlinked;
            for (const std::string& d : dirty_)
                if (Under(d, targets_)) {
                    faults.push_back("unlinked " + path + " while " + d + " was not flushed");
                    break;
                }
            for (const std::string& d : unflushedNames_)
                if (d == targets_.string() || Under(d, targets_)) {
                    faults.push_back("unlinked " + path + " while the names made in " + d + " were not flushed");
                    break;
                }
        }
    }

    std::vector<std::string> faults;
    int flushes = 0, renamesOver = 0, sourcesUnlinked = 0;

private:
    void Written(const std::string& arg) {
        int fd;
        std::string path;
        if (!FdArg(arg, fd, path) || path.empty() || path[0] != '/') return;
        dirty_.insert(path);
        fdKey_[fd] = path;
    }
    // A new name for the file known as key.
    void Named(const std::string& key, const std::string& to) {
        if (dirty_.count(key)) dirty_.insert(to);
        else dirty_.erase(to);
        unflushedNames_.insert(Folder(to));
    }
    // A path argument at index i, relative to the folder descriptor at index dirIndex (-1: none).
    static std::string PathArg(const Call& c, int dirIndex, int i) {
        std::string p = StringArg(c.args.at(i));
        if (p.empty() || p[0] == '/' || dirIndex < 0) return p;
        int fd;
        std::string dir;
        return FdArg(c.args.at(dirIndex), fd, dir) ? dir + "/" + p : p;
    }

    std::filesystem::path sources_, targets_;
    std::set<std::string> dirty_;           // files (by their names) written and not flushed since
    std::map<int, std::string> fdKey_;      // the name each open descriptor was last written under
    std::set<std::string> unflushedNames_;  // folders with names made and not flushed since
};

class OpsDurability : public MainLoopScreen {
protected:
    // The operations themselves, run in the process strace follows; area holds the folders.
    void RunOperations(const std::filesystem::path& area) {
        driveRoot = startDir = area / "move-src";
        extraDrives = "D=" + (area / "move-dst").string();
        BindF12("MOVE REPLACE D:\\");
        Run({kAltF1, kF12, kEnter});
        driveRoot = startDir = area / "copy-src";
        extraDrives = "D=" + (area / "copy-dst").string();
        BindF12("COPY NORMAL D:\\");
        Run({kAltF1, kF12, kEnter});
        EXPECT_EQ(WriteList("D:\\old.lst", ListKind::Names), 0);
    }
};

}  // namespace

TEST_F(OpsDurability, AnOldCopyGoesOnlyAfterTheNewOneIsFlushed) {
    if (const char* area = std::getenv(kChildArea)) {
        RunOperations(area);
        return;
    }
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const std::filesystem::path area = root / "area";
    const std::filesystem::path movedFrom = area / "move-src";
    const std::filesystem::path movedTo = area / "move-dst";
    std::filesystem::create_directories(movedFrom);
    // The sources on a file system of their own where one can be had: the move then really crosses
    // file systems, as between two disks.
    const bool mounted =
        std::system(("mount -t tmpfs -o size=16m velta-test '" + movedFrom.string() + "' 2>/dev/null").c_str()) == 0;
    struct Unmount {
        bool on;
        std::string dir;
        ~Unmount() {
            if (on) std::system(("umount '" + dir + "' 2>/dev/null").c_str());
        }
    } unmount{mounted, movedFrom.string()};
    if (!mounted) std::printf("note: no tmpfs here, the move crosses drives on one file system\n");
    for (int i = 1; i <= kMoved; ++i) Put(movedFrom / ("m" + std::to_string(i) + ".dat"), Data("move", i));
    for (int i = 1; i <= kMoved; i += 4) Put(movedTo / ("m" + std::to_string(i) + ".dat"), "old");
    for (int i = 1; i <= kReplaced; ++i) {
        Put(area / "copy-src" / ("r" + std::to_string(i) + ".dat"), Data("new", i));
        Put(area / "copy-dst" / ("r" + std::to_string(i) + ".dat"), "old");
    }
    Put(area / "copy-dst/old.lst", "C:\\an\\old\\list\r\n");

    const std::filesystem::path log = root / "calls.log";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // A leak check cannot run under ptrace: the traced copy of a sanitizer build goes without it.
    const std::string cmd = "cd '" + root.string() + "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + std::string(kChildArea) +
                            "='" + area.string() + "' strace -f -qq -y -s 4096 -o '" +
                            log.string() +
                            "' -e trace=write,pwrite64,writev,pwritev,pwritev2,ftruncate,fallocate,copy_file_range,"
                            "sendfile,splice,fsync,fdatasync,syncfs,sync,open,openat,linkat,rename,renameat,"
                            "renameat2,unlink,unlinkat '" +
                            self + "' --gtest_filter=OpsDurability.AnOldCopyGoesOnlyAfterTheNewOneIsFlushed >'" +
                            (root / "child.out").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(root / "child.out");

    // The operations did what they should.
    for (int i = 1; i <= kMoved; ++i) {
        EXPECT_FALSE(std::filesystem::exists(movedFrom / ("m" + std::to_string(i) + ".dat"))) << i;
        EXPECT_EQ(Slurp(movedTo / ("m" + std::to_string(i) + ".dat")), Data("move", i)) << i;
    }
    for (int i = 1; i <= kReplaced; ++i)
        EXPECT_EQ(Slurp(area / "copy-dst" / ("r" + std::to_string(i) + ".dat")), Data("new", i)) << i;
    EXPECT_NE(Slurp(area / "copy-dst/old.lst"), "C:\\an\\old\\list\r\n");

    // And in the right order.
    std::ifstream in(log);
    OrderCheck check(movedFrom, movedTo);
    std::string line;
    std::map<std::string, std::string> unfinished;  // by process: a call whose end comes later
    static const std::regex resumed(R"(^(\d+)\s+<\.\.\. \w+ resumed>(.*)$)");
    while (std::getline(in, line)) {
        const size_t cut = line.find(" <unfinished ...>");
        std::smatch m;
        if (cut != std::string::npos) {
            unfinished[line.substr(0, line.find(' '))] = line.substr(0, cut);
            continue;
        }
        if (std::regex_match(line, m, resumed)) line = unfinished[m[1]] + m[2].str();
        Call c;
        if (ParseCall(line, c)) check.Take(c);
    }
    EXPECT_GE(check.sourcesUnlinked, kMoved);
    EXPECT_GE(check.renamesOver, kMoved / 4 + kReplaced + 1);
    EXPECT_GT(check.flushes, 0);
    for (const std::string& f : check.faults) ADD_FAILURE() << f;
}

// The sources of a move wait for their flush in groups, but a question never finds any waiting: the
// files moved before it are whole at the target and gone from the source.
TEST_F(OpsDurability, AQuestionFindsTheEarlierSourcesGone) {
    MakeFile("a.txt", 10);
    MakeFile("b.txt", 20);
    MakeFile("c.txt", 30);
    Put(root / "dst/c.txt", "old");
    extraDrives = "D=" + (root / "dst").string();
    BindF12("MOVE NORMAL D:\\");
    Run({kAltF1, kF12, kEnter}, 25, 80, {"/SFA"});  // by name: the keys run out at the question about c.txt
    EXPECT_TRUE(ScreenHas("File has a target with same name!!"));
    for (const char* n : {"a.txt", "b.txt"}) {
        EXPECT_FALSE(std::filesystem::exists(root / "data" / n)) << n;
        EXPECT_TRUE(std::filesystem::exists(root / "dst" / n)) << n;
    }
    EXPECT_EQ(Slurp(root / "dst/c.txt"), "old");
    EXPECT_TRUE(std::filesystem::exists(root / "data/c.txt"));
}

// A copy's replacing copies wait for their flush in groups, but a question never finds any waiting:
// the files replaced before it hold their new data.
TEST_F(OpsDurability, AQuestionFindsTheEarlierReplacesPlaced) {
    MakeFile("a.txt", 10);
    MakeFile("b.txt", 20);
    MakeFile("c.txt", 30);
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) Put(root / "dst" / n, "old");
    std::filesystem::permissions(root / "dst/c.txt", std::filesystem::perms::owner_read);
    extraDrives = "D=" + (root / "dst").string();
    BindF12("COPY NORMAL D:\\");
    Run({kAltF1, kF12, kEnter}, 25, 80, {"/SFA"});  // by name: the keys run out at the question about c.txt
    EXPECT_TRUE(ScreenHas("Target exists and is READONLY!!"));
    EXPECT_EQ(std::filesystem::file_size(root / "dst/a.txt"), 10u);
    EXPECT_EQ(std::filesystem::file_size(root / "dst/b.txt"), 20u);
    EXPECT_EQ(Slurp(root / "dst/c.txt"), "old");
}

// A waiting copy that cannot be put in place is told and gone; its old file stays whole, no
// temporary is left, and the others of the group are placed.
TEST_F(OpsDurability, AReplaceThatCannotBePlacedKeepsTheOldFile) {
    MakeFile("a.txt", 10);
    MakeFile("b.txt", 20);
    for (const char* n : {"a.txt", "b.txt"}) Put(root / "dst" / n, "old");
    extraDrives = "D=" + (root / "dst").string();
    beforeStart = [] {
        std::snprintf(Settings().keyCommands[41], 64, "COPY NORMAL D:\\");
        host::HostInjectFault(host::HostService::Move, 1, 5);
    };
    Run({kAltF1, kF12, kEnter}, 25, 80, {"/SFA"});  // the keys run out at the message
    EXPECT_TRUE(ScreenHas("New copy not placed, the old file is kept"));
    EXPECT_TRUE(ScreenHas("D:\\a.txt"));
    EXPECT_EQ(Slurp(root / "dst/a.txt"), "old");
    EXPECT_EQ(std::filesystem::file_size(root / "dst/b.txt"), 20u);
    for (const auto& f : std::filesystem::directory_iterator(root / "dst"))
        EXPECT_EQ(f.path().filename().string().rfind(".velta-copy-", 0), std::string::npos) << f.path();
}
