// Host paths on the command line against the options they resemble.
#include "control/host_path_argument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/command_line.h"
#include "platform_fixture.h"

namespace {

// A host where exactly these exist; paths map onto drive C = "/".
constexpr std::array<std::string_view, 6> kExisting = {"/", "/tmp", "/sbin", "/sna", "/d", "/etc"};
bool FakeExists(std::string_view p) {
    return std::find(kExisting.begin(), kExisting.end(), p) != kExisting.end();
}
bool FakeToDos(std::string_view p, std::string& dos) {
    dos = "C:\\";
    for (char c : p.substr(1)) dos += c == '/' ? '\\' : c;
    if (dos.size() > 3 && dos.back() == '\\') dos.pop_back();
    return true;
}
const HostPathProbe kFake{FakeExists, FakeToDos};

struct Case {
    std::vector<std::string> args;
    CommandLineAction action;
    std::string listSpec;
    int subtree;
    const char* sortSpec;  // null: no /S given
    std::string messages;
};

TEST(HostPathArgument, AmbiguousArgumentsTable) {
    const Case cases[] = {
        // Exactly an option: an option, whatever the host holds.
        {{"/T"}, CommandLineAction::Run, "/T ", 1, nullptr, ""},
        {{"/t"}, CommandLineAction::Run, "/T ", 1, nullptr, ""},
        {{"/d"}, CommandLineAction::Run, "/D ", 0, nullptr, ""},
        {{"/S"}, CommandLineAction::Run, "/S ", 0, "", ""},
        {{"/sna"}, CommandLineAction::Run, "/SNA ", 0, "NA", ""},
        {{"/userprof=/x/p"}, CommandLineAction::Run, " ", 0, nullptr, ""},
        {{"/userprof=/x/p", "/tmp"}, CommandLineAction::Run, " \"C:\\tmp\" ", 0, nullptr, ""},
        // Not exactly an option, and it exists or holds a second "/": a host path, case as typed.
        {{"/tmp"}, CommandLineAction::Run, "\"C:\\tmp\" ", 0, nullptr, ""},
        {{"/TMP/"}, CommandLineAction::Run, "\"C:\\TMP\\\" ", 0, nullptr, ""},
        {{"/tmp/x"}, CommandLineAction::Run, "\"C:\\tmp\\x\" ", 0, nullptr, ""},
        {{"/sbin"}, CommandLineAction::Run, "\"C:\\sbin\" ", 0, nullptr, ""},
        {{"/"}, CommandLineAction::Run, "\"C:\\\" ", 0, nullptr, ""},
        {{"/var/log/*.log", "/T"}, CommandLineAction::Run, "\"C:\\var\\log\\*.log\" /T ", 1, nullptr, ""},
        {{"/tmp/a/../b/./c//d"}, CommandLineAction::Run, "\"C:\\tmp\\b\\c\\d\" ", 0, nullptr, ""},
        {{"/etc", "/D", "/SN"}, CommandLineAction::Run, "\"C:\\etc\" /D /SN ", 0, "N", ""},
        // Neither an option nor an existing path: read as it always was.
        {{"/tmpx"}, CommandLineAction::Run, "/TMPX ", 1, nullptr, ""},
        {{"/sbinx"}, CommandLineAction::Run, "/SBINX ", 0, "BINX", ""},
        {{"/x"}, CommandLineAction::UsageError, "", 0, nullptr, "Invalid option /X: no option, file or folder has that name\n"},
        {{"/PROFILEX"}, CommandLineAction::UsageError, "", 0, nullptr, "Invalid option /PROFILEX: no option, file or folder has that name\n"},
        // A name holding a backslash cannot be reached by a drive path.
        {{"/tmp/a\\b"}, CommandLineAction::UsageError, "", 0, nullptr, "Invalid path /tmp/a\\b\n"},
        {{"/tmp/a\"b"}, CommandLineAction::UsageError, "", 0, nullptr, "Invalid path /tmp/a\"b\n"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += "[" + a + "]";
        SCOPED_TRACE(label);
        const CommandLineResult r = ExamineCommandLine(c.args, 0, &kFake);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.listSpec, c.listSpec);
        EXPECT_EQ(r.messages, c.messages);
        if (c.action == CommandLineAction::Run) {
            EXPECT_EQ(r.subtreeFlag, c.subtree);
            EXPECT_EQ(r.sortSpecGiven, c.sortSpec != nullptr);
            if (c.sortSpec) { EXPECT_EQ(r.sortSpec, c.sortSpec); }
        }
    }
}

TEST(HostPathArgument, SortOrdersAndNormalizing) {
    for (const char* yes : {"", "FA", "N", "NAPD", "DDSA", "sn", "U"}) EXPECT_TRUE(IsSortOrderText(yes)) << yes;
    for (const char* no : {"BIN", "RV", "YS", "FAX", "A1"}) EXPECT_FALSE(IsSortOrderText(no)) << no;

    const std::pair<const char*, const char*> paths[] = {
        {"/", "/"}, {"//", "/"}, {"/a/./b/../c", "/a/c"}, {"/a/b/", "/a/b/"}, {"/..", "/"},
        {"/a/b/..", "/a/"}, {"/a/.", "/a/"}, {"/../../x", "/x"}, {"/a//b", "/a/b"},
    };
    for (const auto& [in, out] : paths) EXPECT_EQ(NormalizeHostPath(in), out) << in;
}

// The real host layer: the longest drive folder that holds a path takes it, patterns and names
// are matched on the host, and a path outside every drive is told.
class HostPathOnDrives : public TempDrives {};

TEST_F(HostPathOnDrives, LongestDriveFolderHoldsThePath) {
    // Started inside drive C, so no drive is added for the working directory.
    std::filesystem::create_directories(P("c"));
    std::filesystem::current_path(P("c"));
    Map("C=c;D=c/d");
    Write("c/top.txt", "1");
    Write("c/d/inner.log", "2");
    Write("elsewhere/x", "3");
    const std::string c = P("c").string(), d = P("c/d").string();
    const Case cases[] = {
        {{c + "/top.txt"}, CommandLineAction::Run, "\"C:\\top.txt\" ", 0, nullptr, ""},
        {{d + "/inner.log"}, CommandLineAction::Run, "\"D:\\inner.log\" ", 0, nullptr, ""},
        {{d}, CommandLineAction::Run, "\"D:\\\" ", 0, nullptr, ""},
        {{d + "/*.log"}, CommandLineAction::Run, "\"D:\\*.log\" ", 0, nullptr, ""},
        {{d + "/../top.txt"}, CommandLineAction::Run, "\"C:\\top.txt\" ", 0, nullptr, ""},
        {{P("elsewhere/x").string()}, CommandLineAction::UsageError, "", 0, nullptr,
         P("elsewhere/x").string() + " is on no drive: VELTA_DRIVES maps no folder that holds it\n"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.args[0]);
        const CommandLineResult r = ExamineCommandLine(cs.args, 0);
        EXPECT_EQ(r.action, cs.action);
        EXPECT_EQ(r.listSpec, cs.listSpec);
        EXPECT_EQ(r.messages, cs.messages);
    }
}

TEST_F(HostPathOnDrives, ExistenceOnTheHost) {
    Map("C=c");
    Write("c/Data/file.log", "x");
    const std::string base = P("c").string();
    EXPECT_TRUE(host::HostPathExists(base + "/Data"));
    EXPECT_TRUE(host::HostPathExists(base + "/Data/*.log"));
    EXPECT_TRUE(host::HostPathExists(base + "/Data/f?le.log"));
    EXPECT_FALSE(host::HostPathExists(base + "/Data/*.txt"));
    EXPECT_FALSE(host::HostPathExists(base + "/data"));  // the host's own names keep their case
    EXPECT_FALSE(host::HostPathExists(base + "/D*/file.log"));
    EXPECT_TRUE(RealHostPathProbe().exists(base + "/data"));  // the drives find it without case
}

}  // namespace
