// What a disk can hold that a plain file list does not expect: case twins, a mount point below a
// marked folder, links of every kind, hard links, a FIFO, a sparse file, a read-only folder, a file
// named like a device, an entry listed twice and one whose file was replaced behind the list's back.
// Every operation on marked files runs over each shape in turn, with the other shapes standing by;
// the whole tree (also what lies outside the drives, where links point) is taken before and after,
// and only the change the operation is for may show: nothing unmarked changes, nothing is reached
// through a link (but an attribute or a date given to it, which goes where it leads, as the host's
// own tools do), no removed file's data is lost, and every copy carries the data it was asked to.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/command_table.h"
#include "mainloop_fixture.h"
#include "tests/mount_guard.h"

namespace {

using namespace mainloop_test;
namespace fs = std::filesystem;

constexpr KeyCode kF12 = 0x8600;
constexpr int kOperationEnded = 7777;  // the stop that ends a run once the operation returned

// ---- the snapshot ------------------------------------------------------------------------------

enum Field : unsigned { kType = 1, kData = 2, kMode = 4, kLinks = 8, kTarget = 16, kXattrs = 32, kMtime = 64 };

struct Rec {
    char type = '?';  // f file, d folder, l link, p FIFO
    std::string data;
    unsigned mode = 0;
    uint64_t nlink = 0;
    std::string target;  // a link's
    std::map<std::string, std::string> xattrs;
    int64_t mtime = 0;
    uint64_t inode = 0;  // not compared: finds a hard link's other names
};
using Tree = std::map<std::string, Rec>;  // by path from the temporary root

unsigned Differs(const Rec& a, const Rec& b) {
    unsigned d = 0;
    if (a.type != b.type) d |= kType;
    if (a.data != b.data) d |= kData;
    if (a.mode != b.mode) d |= kMode;
    if (a.nlink != b.nlink) d |= kLinks;
    if (a.target != b.target) d |= kTarget;
    if (a.xattrs != b.xattrs) d |= kXattrs;
    if (a.mtime != b.mtime) d |= kMtime;
    return d;
}

std::string FieldNames(unsigned f) {
    std::string s;
    const char* names[] = {"type", "data", "mode", "links", "target", "xattrs", "mtime"};
    for (int i = 0; i < 7; ++i)
        if (f & (1u << i)) s += std::string(s.empty() ? "" : ",") + names[i];
    return s;
}

Rec Record(const fs::path& p) {
    Rec r;
    struct stat sb;
    if (lstat(p.c_str(), &sb) != 0) return r;
    r.mode = sb.st_mode & 07777;
    r.nlink = sb.st_nlink;
    r.inode = sb.st_ino;
    r.mtime = sb.st_mtim.tv_sec;
    if (S_ISDIR(sb.st_mode)) {
        r.type = 'd';
        // A folder's time and link count move with every name made or removed in it.
        r.mtime = 0;
        r.nlink = 0;
    } else if (S_ISLNK(sb.st_mode)) {
        r.type = 'l';
        r.target = fs::read_symlink(p).string();
    } else if (S_ISFIFO(sb.st_mode)) {
        r.type = 'p';
    } else if (S_ISREG(sb.st_mode)) {
        r.type = 'f';
        r.data.resize(static_cast<size_t>(sb.st_size));
        std::ifstream(p, std::ios::binary).read(r.data.data(), sb.st_size);
    }
    char names[4096];
    const ssize_t n = llistxattr(p.c_str(), names, sizeof names);
    for (ssize_t i = 0; i > -1 && i < n; i += static_cast<ssize_t>(std::strlen(names + i)) + 1) {
        char value[4096];
        const ssize_t v = lgetxattr(p.c_str(), names + i, value, sizeof value);
        r.xattrs[names + i] = v < 0 ? "?" : std::string(value, static_cast<size_t>(v));
    }
    return r;
}

Tree Snapshot(const fs::path& root) {
    Tree t;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
        t[it->path().lexically_relative(root).string()] = Record(it->path());
    return t;
}

// ---- the shapes ---------------------------------------------------------------------------------

// Folders below the temporary root: drive C is "c" (the list shows c/data), drive D is "d", and
// "outside" belongs to no drive.
struct Shape {
    const char* label;
    std::vector<std::string> marked;  // names in c/data; every entry under the name is marked
    bool copyable = true;             // a copy must carry its data (links to folders, FIFOs and the
                                      // like have none of their own; a device's name is refused)
};

std::vector<Shape> Shapes() {
    return {
        {"case twins", {"case.txt", "Case.Txt", "CASE.TXT"}},
        {"mount point below a marked folder", {"mnt-dir"}, false},
        {"link to a file", {"to-file"}},
        {"link to a folder", {"to-dir"}, false},
        {"link outside the drives", {"to-outside"}},
        {"link to a read-only file", {"to-ro"}},
        {"dangling link", {"dangling"}, false},
        {"hard-linked file", {"hard.txt"}},
        {"FIFO", {"fifo"}, false},
        {"sparse file", {"sparse.bin"}},
        {"read-only folder", {"ro-dir"}, false},
        {"device name", {"prn"}, false},
        {"listed twice", {"twice.txt"}},
        {"replaced behind the list", {"swapped.txt"}},
    };
}

// ---- the operations -------------------------------------------------------------------------------

enum class Kind { Copy, Subcopy, Append, Move, Erase, SecureErase, Attribute, Date, Rename, Command, WriteList };

struct Op {
    const char* command;
    Kind kind;
    std::string typed;       // what the operation's own prompts get, lines ended by '\r'
    std::string target;      // where copies and moves land, below the root
    unsigned changes = 0;    // Attribute: what the change may touch on the marked entry
    bool carries = true;     // a copy must carry every marked file's data (not Exist)
};

std::vector<Op> Ops() {
    const std::string three = "D:\\n1\rD:\\n2\rD:\\n3\r";
    const std::string names = "n1\rn2\rn3\r";
    return {
        {"COPY NORMAL D:\\", Kind::Copy, "", "d"},
        {"COPY DATE 1-1-1980", Kind::Copy, "D:\\\r", "d"},
        {"COPY APPEND D:\\LOG.TXT", Kind::Append, "", "d"},
        {"COPY CHANGE", Kind::Copy, names, "c/data"},
        {"COPY UPDATE D:\\", Kind::Copy, "", "d"},
        {"COPY W/O D:\\", Kind::Copy, "", "d"},
        {"COPY EXIST D:\\", Kind::Copy, "", "d", 0, false},
        {"COPY MISSING D:\\", Kind::Copy, "", "d"},
        {"SUBCOPY NORMAL D:\\", Kind::Subcopy, "", "d"},
        {"SUBCOPY DATE 1-1-1980", Kind::Subcopy, "D:\\\r", "d"},
        {"SUBCOPY BACKUP D:\\", Kind::Subcopy, "", "d", kXattrs},
        {"SUBCOPY RESTORE D:\\", Kind::Subcopy, "", "d", 0, false},
        {"SUBCOPY CHANGE", Kind::Subcopy, three, "d"},
        {"SUBCOPY UPDATE D:\\", Kind::Subcopy, "", "d"},
        {"MOVE NORMAL C:\\inside", Kind::Move, "", "c/inside"},
        {"MOVE REPLACE C:\\inside", Kind::Move, "", "c/inside"},
        {"MOVE NORMAL D:\\", Kind::Move, "", "d"},
        {"MOVE REPLACE D:\\", Kind::Move, "", "d"},
        {"ERASE NORMAL ERASE", Kind::Erase, "cfcfcf", ""},
        {"ERASE SECURE ERASE", Kind::SecureErase, "cfcfcf", ""},
        {"ATTRIBUTE ARCHIVE SET", Kind::Attribute, "", "", kXattrs},
        {"ATTRIBUTE ARCHIVE CLEAR", Kind::Attribute, "", "", kXattrs},
        {"ATTRIBUTE HIDDEN SET", Kind::Attribute, "", "", kXattrs},
        {"ATTRIBUTE SYSTEM SET", Kind::Attribute, "", "", kXattrs},
        {"ATTRIBUTE READONLY SET", Kind::Attribute, "", "", kMode | kXattrs},
        {"ATTRIBUTE READONLY CLEAR", Kind::Attribute, "", "", kMode | kXattrs},
        {"ATTRIBUTE EVERY CLEAR", Kind::Attribute, "", "", kMode | kXattrs},
        {"ATTRIBUTE DATE", Kind::Date, "12-31-1986\r8:30pm\r", ""},
        {"RENAME NORMAL", Kind::Rename, "r1.txt\rr2.txt\rr3.txt\r", ""},
        {"RENAME FILENAME renamed", Kind::Rename, "", ""},
        {"RENAME EXTENSION bak", Kind::Rename, "", ""},
        {"COMMAND printf '[%s]\\n' /F >>\"$VOUT\" /Q", Kind::Command, "", ""},
        {"LISTS WRITE D:\\OUT.LST", Kind::WriteList, "", ""},
    };
}

// Rows that fail only by a fault being fixed elsewhere: skipped with a message until the fix lands.
// Keyed by operation and shape; "*" stands for every operation.
const std::set<std::pair<std::string, std::string>> kKnownFaults = {
};

// ---- the run ------------------------------------------------------------------------------------

// The wrapped operation: marks the shape's entries, does what happens behind the list's back, takes
// the "before" tree, runs the real operation and ends the run as soon as it returns.
struct Hook {
    CommandHandler real = nullptr;
    const Shape* shape = nullptr;
    fs::path root;
    Tree before;
    bool ran = false;
    int listedTwice = 0;  // the entries of the file given twice
};
Hook hook;

int Wrapped(std::string_view argument) {
    hook.ran = true;
    for (int32_t p = 0; p < fileList.visibleCount(); ++p) {
        const int e = static_cast<int>(fileList.order[p]);
        for (const std::string& name : hook.shape->marked)
            if (Name(e) == name && !IsMarked(e)) MarkEntry(e);
        hook.listedTwice += Name(e) == std::string("twice.txt");
    }
    // A new file put in the listed one's place: what was listed is gone.
    const fs::path swapped = hook.root / "c/data/swapped.txt";
    std::ofstream(hook.root / "c/data/swap.new", std::ios::binary) << "the file that came later";
    fs::rename(hook.root / "c/data/swap.new", swapped);
    hook.before = Snapshot(hook.root);
    hook.real(argument);
    throw Stopped{kOperationEnded, ""};
}

class HostileShapes : public MainLoopScreen {
protected:
    std::optional<MountGuard> memory;  // the whole tree, where a tmpfs can be had: no disk waits
    std::optional<MountGuard> mount;

    void SetUp() override {
        MainLoopScreen::SetUp();
        memory.emplace(MountGuard::Tmpfs(root, "64m"));
        expectStop = true;
        SetOption(Opt::CREATEDIRS, 'Y');  // target folders made without a question
        driveRoot = root / "c";
        startDir = root / "c/data";
        extraDrives = "D=" + (root / "d").string();
        setenv("VELTA_PRINTER", ("cat >>" + (root / "outside/PRINTED").string()).c_str(), 1);
        setenv("VOUT", (root / "outside/ARGV").string().c_str(), 1);
    }
    void TearDown() override {
        UnmountAllBelow(root);
        if (mount) mount->Forget();
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        memory.reset();
        unsetenv("VELTA_PRINTER");
        unsetenv("VOUT");
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_directory() && !e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        MainLoopScreen::TearDown();
    }

    void Put(const std::string& rel, const std::string& data) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << data;
    }
    fs::path MountPoint() const { return root / "c/data/mnt-dir/mnt"; }
    // Everything below dir but the mount point, which stays mounted, the folders above it and the
    // folder it shows (emptied: a new folder of that name would not be what the mount shows).
    void Clear(const fs::path& dir) {
        const std::string kept = MountPoint().string(), shown = (root / "outside/bound").string();
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path() == MountPoint()) continue;
            if (e.is_directory() && !e.is_symlink()) {
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
                Clear(e.path());
                const std::string here = e.path().string() + "/";
                if (kept.rfind(here, 0) == 0 || (shown + "/").rfind(here, 0) == 0) continue;
            }
            fs::remove(e.path());
        }
    }

    // The one fixture: every shape side by side, and the files the operations land on. The bind
    // mount is made again only where an operation moved it away (a folder renamed) or it is missing.
    void Fresh() {
        const bool kept = mount && mount->ok() && MountsBelow(root) == std::vector<std::string>{MountPoint().string()};
        if (!kept) {
            UnmountAllBelow(root);
            if (mount) mount->Forget();
        }
        Clear(root);
        Put("c/data/mnt-dir/own.txt", "beside the mount point");
        Put("outside/bound/shown.txt", "on the mounted file system");
        if (!kept) mount.emplace(MountGuard::Bind(root / "outside/bound", MountPoint()));
        Put("c/data/plain.txt", "plain data");
        Put("c/data/case.txt", "lower twin");
        Put("c/data/Case.Txt", "mixed twin");
        Put("c/data/CASE.TXT", "upper twin");
        fs::create_symlink("plain.txt", root / "c/data/to-file");
        Put("c/data/folder/inner.txt", "inside the folder");
        fs::create_directory_symlink("folder", root / "c/data/to-dir");
        Put("outside/ext.txt", "outside the drives");
        fs::create_symlink(root / "outside/ext.txt", root / "c/data/to-outside");
        Put("outside/ro.txt", "read-only, outside");
        fs::permissions(root / "outside/ro.txt", fs::perms::owner_read | fs::perms::group_read);
        fs::create_symlink(root / "outside/ro.txt", root / "c/data/to-ro");
        fs::create_symlink(root / "outside/missing", root / "c/data/dangling");
        Put("c/data/hard.txt", "two names");
        fs::create_hard_link(root / "c/data/hard.txt", root / "outside/hard-twin");
        EXPECT_EQ(mkfifo((root / "c/data/fifo").c_str(), 0644), 0);
        {
            std::ofstream sparse(root / "c/data/sparse.bin", std::ios::binary);
            sparse << "head";
            sparse.seekp(1 << 20);
            sparse << "tail";
        }
        Put("c/data/ro-dir/in.txt", "in a read-only folder");
        fs::permissions(root / "c/data/ro-dir", fs::perms::owner_read | fs::perms::owner_exec);
        Put("c/data/prn", "named like the printer");
        Put("c/data/twice.txt", "listed twice");
        Put("c/data/swapped.txt", "the file the list saw");
        fs::create_directories(root / "c/inside");
        Put("d/old.txt", "already on D");
        Put("d/LOG.TXT", "log line\r\n");
    }

    void RunOver(const Op& op, const Shape& shape) {
        Fresh();
        hook = Hook{};
        hook.shape = &shape;
        hook.root = root;
        const std::string command = op.command;
        beforeStart = [command] {
            std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str());
            std::string_view cursor = command;
            const int i = FindCommand(cursor);
            hook.real = CommandTable()[i].handler;
            SetCommandHandler(static_cast<Cmd>(i), Wrapped);
        };
        std::vector<Press> keys = {kF12};
        if (op.kind != Kind::WriteList) keys.push_back(kEnter);  // ends the look at the marks
        for (char c : op.typed) keys.push_back(c == '\r' ? Press(kEnter) : Press(Typed(c)));
        for (int i = 0; i < 12; ++i) keys.push_back(kEsc);  // any further question: give up
        // The list holds the folder, and the file listed twice once more.
        Run(keys, 25, 80, {"/SFA", "C:\\data\\*", "C:\\data\\twice.txt"});
        beforeStart = nullptr;
    }

    // The path below the root a link at rel leads to (not followed further), "" when it leaves the root.
    std::string LinkDestination(const std::string& rel, const Rec& link) const {
        fs::path to = link.target;
        if (to.is_relative()) to = (root / rel).parent_path() / to;
        const std::string r = to.lexically_normal().lexically_relative(root).string();
        return r.rfind("..", 0) == 0 ? "" : r;
    }
    // What a marked entry holds for a copy: its data, or its link's destination's; none for the rest.
    bool DataOf(const Tree& t, const std::string& rel, std::string& data) const {
        const auto it = t.find(rel);
        if (it == t.end()) return false;
        if (it->second.type == 'f') {
            data = it->second.data;
            return true;
        }
        if (it->second.type != 'l') return false;
        const auto to = t.find(LinkDestination(rel, it->second));
        if (to == t.end() || to->second.type != 'f') return false;
        data = to->second.data;
        return true;
    }

    // What the operation may change, checked against the after tree. Empty when all is as allowed.
    std::string Check(const Op& op, const Shape& shape, const Tree& before, const Tree& after) const {
        std::ostringstream out;
        std::set<std::string> marked;
        for (const std::string& name : shape.marked) marked.insert("c/data/" + name);
        // Paths that may change, and which fields; paths that may go; folders where new names may come.
        std::map<std::string, unsigned> may;
        std::set<std::string> mayGo;
        std::vector<std::string> newIn;
        const auto sameInode = [&](const std::string& rel, unsigned fields) {
            may[rel] |= fields;
            const Rec& r = before.at(rel);
            if (r.type != 'f') return;
            for (const auto& [p, other] : before)
                if (other.inode == r.inode && other.type == 'f') may[p] |= fields;
        };
        // The entry, its other hard-linked names, and the destination of a link (not followed further).
        const auto changeable = [&](const std::string& rel, unsigned fields) {
            sameInode(rel, fields);
            const Rec& r = before.at(rel);
            if (r.type != 'l') return;
            const std::string to = LinkDestination(rel, r);
            if (before.count(to)) sameInode(to, fields);
        };
        const bool mounted = mount && mount->ok();
        const auto below = [](const std::string& p, const std::string& dir) { return p.rfind(dir + "/", 0) == 0; };
        switch (op.kind) {
        case Kind::Copy:
        case Kind::Subcopy:
            newIn.push_back(op.target);
            // A backup clears the archive attribute of what it copied: the data a link leads to.
            if (op.changes)
                for (const auto& m : marked) changeable(m, op.changes);
            break;
        case Kind::Append:
            may["d/LOG.TXT"] |= kData | kMtime;
            break;
        case Kind::Move:
            newIn.push_back(op.target);
            for (const auto& m : marked)
                if (before.at(m).type != 'd') {
                    mayGo.insert(m);
                    sameInode(m, kLinks);
                }
            break;
        case Kind::Erase:
        case Kind::SecureErase:
            for (const auto& m : marked) {
                mayGo.insert(m);
                if (before.at(m).type == 'f')
                    sameInode(m, op.kind == Kind::SecureErase ? kLinks | kData | kMtime : kLinks);
                if (before.at(m).type != 'd') continue;
                for (const auto& [p, r] : before) {
                    if (!below(p, m)) continue;
                    if (mounted && (p == "c/data/mnt-dir/mnt" || below(p, "c/data/mnt-dir/mnt"))) continue;
                    mayGo.insert(p);
                }
            }
            // What the erase leaves stays whole: a folder above a mount point keeps its name.
            if (mounted) mayGo.erase("c/data/mnt-dir");
            break;
        case Kind::Attribute:
        case Kind::Date:
            // As the host's own tools do, an attribute or a date given to a link goes to what it names.
            for (const auto& m : marked) changeable(m, op.kind == Kind::Date ? kMtime : op.changes);
            break;
        case Kind::Rename:
            newIn.push_back("c/data");
            for (const auto& m : marked) {
                mayGo.insert(m);
                if (before.at(m).type != 'd') continue;
                for (const auto& [p, r] : before)
                    if (below(p, m)) mayGo.insert(p);
            }
            break;
        case Kind::Command:
            may["outside/ARGV"] |= kData | kMtime;
            newIn.push_back("outside");
            break;
        case Kind::WriteList:
            newIn.push_back("d");
            break;
        }

        std::vector<std::pair<std::string, const Rec*>> added, gone;
        for (const auto& [p, r] : before) {
            const auto it = after.find(p);
            if (it == after.end()) {
                if (!mayGo.count(p)) out << "\n  gone: " << p;
                gone.emplace_back(p, &r);
                continue;
            }
            const unsigned d = Differs(r, it->second) & ~may[p];
            if (d) out << "\n  changed " << FieldNames(d) << ": " << p;
        }
        for (const auto& [p, r] : after) {
            if (before.count(p)) continue;
            bool allowed = false;
            for (const auto& dir : newIn) allowed = allowed || below(p, dir);
            if (!allowed) out << "\n  unexpected: " << p;
            added.emplace_back(p, &r);
        }
        // Nothing that went is lost: its data (or link) arrived under another name.
        if (op.kind == Kind::Move || op.kind == Kind::Rename) {
            for (const auto& [p, r] : gone) {
                std::string data;
                const bool hasData = DataOf(before, p, data);
                bool found = false;
                for (const auto& [q, a] : added)
                    found = found || (a->type == 'f' && hasData && a->data == data) ||
                            (a->type == r->type && a->type != 'f' && a->target == r->target);
                if (!found) out << "\n  lost: " << p << " (no name holds what it held)";
            }
        }
        // An erase takes every marked file and link (as a link), and every marked folder that holds
        // no mount point.
        if (op.kind == Kind::Erase || op.kind == Kind::SecureErase) {
            for (const auto& m : marked) {
                const char type = before.at(m).type;
                if (type == 'p' || (mounted && m == "c/data/mnt-dir")) continue;
                if (after.count(m)) out << "\n  not erased: " << m;
            }
        }
        // Every copy carries the data of each marked file that has some.
        if ((op.kind == Kind::Copy || op.kind == Kind::Subcopy || op.kind == Kind::Append) && op.carries &&
            shape.copyable) {
            for (const auto& m : marked) {
                std::string data;
                if (!DataOf(before, m, data)) continue;
                bool found = false;
                if (op.kind == Kind::Append) found = after.at("d/LOG.TXT").data.find(data) != std::string::npos;
                for (const auto& [q, a] : added) found = found || (a->type == 'f' && a->data == data);
                if (!found) out << "\n  not copied: " << m;
            }
        }
        return out.str();
    }

    void Table(const std::vector<Op>& ops) {
        int skipped = 0;
        for (const Op& op : ops) {
            for (const Shape& shape : Shapes()) {
                const bool known = kKnownFaults.count({op.command, shape.label}) || kKnownFaults.count({"*", shape.label});
                if (known) {
                    ++skipped;
                    std::printf("[ known fault, skipped ] %s / %s\n", op.command, shape.label);
                    continue;
                }
                RunOver(op, shape);
                if (std::string(shape.label).rfind("mount", 0) == 0 && !(mount && mount->ok())) {
                    std::printf("[ skipped: no bind mount here ] %s / %s\n", op.command, shape.label);
                    continue;
                }
                ASSERT_TRUE(hook.ran) << op.command << ": the operation did not run\n" << Screen();
                ASSERT_EQ(hook.listedTwice, 2) << "the list holds one file twice";
                const std::string problems = Check(op, shape, hook.before, Snapshot(root));
                EXPECT_TRUE(problems.empty()) << op.command << " / " << shape.label << ":" << problems << "\n"
                                              << Screen();
            }
        }
        if (skipped) std::printf("[ hostile shapes ] %d rows skipped as known faults\n", skipped);
    }
    std::string Screen() const {
        std::string s;
        for (int r = 0; r < 4; ++r) s += Row(r) + "\n";
        return s;
    }
};

}  // namespace

TEST_F(HostileShapes, CopyKinds) {
    std::vector<Op> ops;
    for (const Op& op : Ops())
        if (op.kind == Kind::Copy || op.kind == Kind::Append) ops.push_back(op);
    Table(ops);
}

TEST_F(HostileShapes, SubcopyKinds) {
    std::vector<Op> ops;
    for (const Op& op : Ops())
        if (op.kind == Kind::Subcopy) ops.push_back(op);
    Table(ops);
}

TEST_F(HostileShapes, MoveErase) {
    std::vector<Op> ops;
    for (const Op& op : Ops())
        if (op.kind == Kind::Move || op.kind == Kind::Erase || op.kind == Kind::SecureErase) ops.push_back(op);
    Table(ops);
}

TEST_F(HostileShapes, AttributesDatesRenamesCommandAndWriteList) {
    std::vector<Op> ops;
    for (const Op& op : Ops())
        if (op.kind == Kind::Attribute || op.kind == Kind::Date || op.kind == Kind::Rename ||
            op.kind == Kind::Command || op.kind == Kind::WriteList)
            ops.push_back(op);
    Table(ops);
}
