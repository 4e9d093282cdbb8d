// Names a shell, a prompt, a list file or a careless path builder would trip over, driven through
// every operation that takes a file by its name: each name arrives intact or is refused with a word
// to the user, and nothing else in the tree changes.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mainloop_fixture.h"

namespace fs = std::filesystem;
using namespace mainloop_test;

namespace {

constexpr KeyCode kF12 = 0x8600;

struct HostileName {
    const char* label;
    std::string name;
    std::string twin;    // a bystander the name could be confused with ("" for none)
    bool deep = false;   // lives in a folder chain that brings its path near the host's limit
    bool typed = true;   // can be typed at a prompt
    bool device = false; // a device's name: no file is made under it where none is
};

std::vector<HostileName> NameTable() {
    return {
        {"blanks", "a b  c.txt", "a"},
        {"edge blanks", " edge ", " edge", false, false},  // a prompt trims what is typed
        {"quotes", "it's \"q\".txt", ""},
        {"wildcards", "a*b?c.txt", "axbyc.txt"},
        {"shell", "x;y&z|w$HOME>o<i.txt", "x"},
        {"backquotes", "`touch Q`$(touch Q).txt", "Q"},
        {"leading dash", "-rf", ""},
        {"newline", "line\nbreak.txt", "line", false, false},
        {"not UTF-8", "bad\xff\xfe\x80.txt", "", false, false},
        {"255 bytes", std::string(251, 'n') + ".txt", "", false, false},  // longer than a prompt
        {"case twin", "Case.TXT", "case.txt"},
        {"device con", "con", "", false, true, true},
        {"device prn", "prn", "", false, true, true},
        {"near 4095", "deep.txt", "", true},
    };
}

using Tree = std::map<std::string, std::string>;

class HostileNames : public MainLoopScreen {
protected:
    std::string folder;  // the subject's folder below root
    HostileName subject;

    void SetUp() override {
        MainLoopScreen::SetUp();
        // A printer would take a file named like a printer device: anything printed lands here.
        setenv("VELTA_PRINTER", ("cat >>" + (root / "PRINTED").string()).c_str(), 1);
        setenv("VOUT", (root / "ARGV").string().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VELTA_PRINTER");
        unsetenv("VOUT");
        MainLoopScreen::TearDown();
    }

    // A folder chain under root whose host path leaves room for a name of `room` bytes within 4095.
    std::string DeepFolder(size_t room) const {
        std::string rel = "data";
        const size_t rootSize = root.string().size();
        for (int i = 0;; ++i) {
            const std::string part(200, static_cast<char>('a' + i % 26));
            if (rootSize + 1 + rel.size() + 1 + part.size() + 1 + room > 4095) break;
            rel += "/" + part;
        }
        // Fill the rest with one shorter folder, so the full path ends a few bytes under the limit.
        const size_t left = 4095 - (rootSize + 1 + rel.size() + 1 + room) - 4;
        if (left > 1) rel += "/" + std::string(left - 1, 'z');
        return rel;
    }

    // The tree for one name: the subject and its bystanders, a target folder with a file of its own.
    void Fresh(const HostileName& n) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path(), ec);
        subject = n;
        folder = n.deep ? DeepFolder(n.name.size()) : "data";
        Put(folder + "/" + n.name, "subject:" + n.name);
        Put(folder + "/keep.txt", "keep");
        if (!n.twin.empty()) Put(folder + "/" + n.twin, "twin");
        Put("bak/old.txt", "old");
        Put("other/old.txt", "other");
        startDir = root / folder;
        extraDrives = "D=" + (root / "other").string();
    }
    void Put(const std::string& rel, const std::string& data) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << data;
    }
    std::string Subject() const { return folder + "/" + subject.name; }
    std::string Content() const { return "subject:" + subject.name; }

    Tree Snapshot() const {
        Tree t;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = e.path().lexically_relative(root).string();
            if (e.is_directory()) {
                t[rel + "/"] = "";
            } else {
                std::ifstream in(e.path(), std::ios::binary);
                t[rel] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return t;
    }
    // The tree differs from before by exactly these changes.
    static ::testing::AssertionResult Changed(const Tree& before, const Tree& after, const std::set<std::string>& removed,
                                              const Tree& added) {
        Tree want = before;
        for (const auto& r : removed) want.erase(r);
        for (const auto& [k, v] : added) want[k] = v;
        if (after == want) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (const auto& [k, v] : want)
            if (!after.count(k)) failure << "\n  missing: " << k;
            else if (after.at(k) != v) failure << "\n  changed: " << k << " = \"" << after.at(k) << "\"";
        for (const auto& [k, v] : after)
            if (!want.count(k)) failure << "\n  unexpected: " << k;
        return failure;
    }

    // Sorted by name; the keys that put the cursor on the subject. A folder path too long to be
    // remembered for a refresh is told at the start, and a key goes on.
    std::vector<Press> ToSubject(const std::vector<std::string>& args) {
        const std::vector<Press> start = subject.deep ? std::vector<Press>{kSpace} : std::vector<Press>{};
        Run(start, 25, 80, args);
        const int32_t p = PositionOf(subject.name);
        EXPECT_GE(p, 0) << "the subject is listed";
        std::vector<Press> keys = start;
        keys.push_back(kHome);
        for (int32_t i = 0; i < p; ++i) keys.push_back(kDown);
        return keys;
    }
    // Marks the subject alone and runs the bound command (through the selection mode unless it is a
    // LISTS command), then the further keys.
    RunEnd OnSubject(const std::string& command, std::vector<Press> more = {}, std::vector<std::string> args = {"/SFA"}) {
        std::vector<Press> keys = ToSubject(args);
        keys.push_back(kSpace);
        beforeStart = [command] { std::snprintf(Settings().keyCommands[41], 64, "%s", command.c_str()); };
        keys.push_back(kF12);
        if (command.rfind("LISTS", 0) != 0) keys.push_back(kEnter);
        keys.insert(keys.end(), more.begin(), more.end());
        const RunEnd end = Run(keys, 25, 80, args);
        beforeStart = nullptr;
        return end;
    }
    std::string Screen() const {
        std::string s;
        for (int r = 0; r < screenState.screenRows; ++r) s += Row(r) + "\n";
        return s;
    }
};

TEST_F(HostileNames, CopyAndMoveCarryTheNameWhole) {
    struct Op {
        const char* command;
        std::string targetFolder;
        bool moves;
    };
    const std::vector<Op> ops = {
        {"COPY NORMAL D:\\", "other", false},
        {"MOVE NORMAL C:\\BAK", "bak", true},
        {"MOVE NORMAL D:\\", "other", true},
    };
    for (const HostileName& n : NameTable()) {
        for (const Op& op : ops) {
            SCOPED_TRACE(std::string(n.label) + " / " + op.command);
            Fresh(n);
            const Tree before = Snapshot();
            if (n.device && op.targetFolder == "other") {
                // A copy would print the file or show it on the terminal: refused, nothing moves.
                OnSubject(op.command);
                EXPECT_TRUE(ScreenHas("Target name is a device, file skipped")) << Screen();
                EXPECT_TRUE(Changed(before, Snapshot(), {}, {}));
                continue;
            }
            OnSubject(op.command, {kDown});
            std::set<std::string> removed;
            if (op.moves) removed.insert(Subject());
            EXPECT_TRUE(Changed(before, Snapshot(), removed, {{op.targetFolder + "/" + n.name, Content()}}))
                << Screen();
        }
    }
}

TEST_F(HostileNames, SubcopyRebuildsTheFolderAroundTheName) {
    for (const HostileName& n : NameTable()) {
        SCOPED_TRACE(n.label);
        Fresh(n);
        const Tree before = Snapshot();
        if (n.device || n.deep) {
            // A device's name would print the file or show it; a folder rebuilt below the target
            // longer than any path cannot be made. Refused, and only folders are made.
            OnSubject("SUBCOPY NORMAL C:\\TREE", {Typed('g')}, {"/SFA", "/T"});
            EXPECT_TRUE(ScreenHas(n.device ? "Target name is a device, file skipped" : "Critical Error 206"))
                << Screen();
            const Tree after = Snapshot();
            for (const auto& [path, data] : after)
                if (!before.count(path)) { EXPECT_EQ(path.back(), '/') << path; }
            for (const auto& [path, data] : before) EXPECT_EQ(after.count(path), 1u) << path;
            continue;
        }
        OnSubject("SUBCOPY NORMAL C:\\TREE", {Typed('g'), kDown}, {"/SFA", "/T"});
        Tree added{{"TREE/" + Subject(), Content()}};
        for (fs::path p = fs::path("TREE") / folder; !p.empty(); p = p.parent_path()) added[p.string() + "/"] = "";
        EXPECT_TRUE(Changed(before, Snapshot(), {}, added)) << Screen();
    }
}

TEST_F(HostileNames, EraseTakesTheNameAndNothingLikeIt) {
    for (const HostileName& n : NameTable()) {
        SCOPED_TRACE(n.label);
        Fresh(n);
        const Tree before = Snapshot();
        OnSubject("ERASE NORMAL ERASE", {kDown});
        EXPECT_TRUE(Changed(before, Snapshot(), {Subject()}, {})) << Screen();
        EXPECT_EQ(MarkAt(PositionOf(n.name)), '*');
    }
}

TEST_F(HostileNames, RenameFromAndToTheName) {
    for (const HostileName& n : NameTable()) {
        SCOPED_TRACE(n.label);
        Fresh(n);
        const Tree before = Snapshot();
        std::vector<Press> keys = TypedText("plain.txt");
        keys.push_back(kEnter);
        keys.push_back(kDown);
        OnSubject("RENAME NORMAL", keys);
        EXPECT_TRUE(Changed(before, Snapshot(), {Subject()}, {{folder + "/plain.txt", Content()}})) << Screen();

        if (!n.typed) continue;
        // And back, typed at the prompt. A wild card is refused, and so is a name that differs from
        // another file's only by case: names are matched without regard to case.
        const Tree renamed = Snapshot();
        const std::string content = Content();
        subject.name = "plain.txt";
        keys = TypedText(n.name);
        keys.push_back(kEnter);
        const std::string refusal = n.name.find('*') != std::string::npos ? "Wild cards not allowed"
                                    : n.twin == "case.txt"               ? "Error renaming to C:\\data\\Case.TXT"
                                                                         : "";
        if (!refusal.empty()) {
            OnSubject("RENAME NORMAL", keys);
            EXPECT_TRUE(ScreenHas(refusal)) << Screen();
            EXPECT_TRUE(Changed(renamed, Snapshot(), {}, {}));
            continue;
        }
        keys.push_back(kDown);
        OnSubject("RENAME NORMAL", keys);
        EXPECT_TRUE(Changed(renamed, Snapshot(), {folder + "/plain.txt"}, {{folder + "/" + n.name, content}}))
            << Screen();
    }
}

TEST_F(HostileNames, CommandGetsEachSubstitutionAsOneWord) {
    for (const HostileName& n : NameTable()) {
        SCOPED_TRACE(n.label);
        Fresh(n);
        const Tree before = Snapshot();
        const std::string full = (root / Subject()).string();
        const size_t dot = n.name.find('.');
        const std::string base = n.name.substr(0, dot);
        const std::string ext = dot == std::string::npos ? "" : n.name.substr(dot + 1);
        // A word that would begin with '-' comes as a name in the current folder, never an option.
        const auto word = [](const std::string& w) { return !w.empty() && w[0] == '-' ? "./" + w : w; };
        std::string want = "[" + word(n.name) + "]\n[" + full + "]\n";
        if (!base.empty()) want += "[" + word(base) + "]\n";
        if (!ext.empty()) want += "[" + word(ext) + "]\n";
        // The command records its arguments, one a line; a lone word for an empty substitution.
        std::vector<Press> keys = ToSubject({"/SFA"});
        beforeStart = [] {
            std::snprintf(Settings().keyCommands[41], 64, "%s", "COMMAND printf '[%s]\\n' /F /D/P/F /N /E>\"$VOUT\" /Q");
        };
        keys.push_back(kF12);
        const bool tooLong = want.size() > 700;
        if (!tooLong) keys.push_back(kDown);
        Run(keys, 25, 80, {"/SFA"});
        beforeStart = nullptr;
        if (tooLong) {
            // Longer than the command buffer: refused before anything runs.
            EXPECT_TRUE(ScreenHas("Command line too long, not executed")) << Screen();
            EXPECT_TRUE(Changed(before, Snapshot(), {}, {}));
            continue;
        }
        EXPECT_TRUE(Changed(before, Snapshot(), {}, {{"ARGV", want}})) << Screen();
    }
}

TEST_F(HostileNames, WriteListAndReadListGiveTheSameFileBack) {
    for (const HostileName& n : NameTable()) {
        SCOPED_TRACE(n.label);
        Fresh(n);
        const Tree before = Snapshot();
        // A line break ends a list's line, and a quote inside a quoted name ends the name.
        const bool fits = n.name.find('\n') == std::string::npos && n.name.find('"') == std::string::npos;
        if (!fits) {
            OnSubject("LISTS WRITE C:\\OUT.LST");
            EXPECT_TRUE(ScreenHas("Name cannot be read back from a list, left out")) << Screen();
            Fresh(n);
            OnSubject("LISTS WRITE C:\\OUT.LST", {kDown});
            EXPECT_TRUE(Changed(before, Snapshot(), {}, {{"OUT.LST", ""}}));
            continue;
        }
        OnSubject("LISTS WRITE C:\\OUT.LST", {kDown});
        const Tree written = Snapshot();
        ASSERT_TRUE(written.count("OUT.LST")) << Screen();
        EXPECT_TRUE(Changed(before, written, {}, {{"OUT.LST", written.at("OUT.LST")}}));

        // Read into the list of the folder: the same file once more, and nothing like it.
        std::vector<Press> keys = subject.deep ? std::vector<Press>{kSpace} : std::vector<Press>{};
        Run(keys, 25, 80, {"/SFA"});
        const int32_t loaded = fileList.visibleCount();
        beforeStart = [] { std::snprintf(Settings().keyCommands[41], 64, "%s", "LISTS READ C:\\OUT.LST"); };
        keys.push_back(kF12);
        keys.push_back(kDown);
        Run(keys, 25, 80, {"/SFA"});
        beforeStart = nullptr;
        EXPECT_TRUE(Changed(written, Snapshot(), {}, {}));
        EXPECT_EQ(fileList.visibleCount(), loaded + 1) << Screen();
        int copies = 0;
        for (int32_t p = 0; p < fileList.visibleCount(); ++p) copies += NameAt(p) == n.name;
        EXPECT_EQ(copies, 2) << Screen();
    }
}

}  // namespace
