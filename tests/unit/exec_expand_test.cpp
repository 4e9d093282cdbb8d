// Command texts with substitution codes, expanded for one entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/program_reset.h"
#include "exec/exec_state.h"
#include "exec/expand_command.h"
#include "exec/shell_quote.h"
#include "settings/settings_block.h"

namespace {

// Checks how ExpandText turns a command text with slash codes into a shell line, and how
// AppendShellText quotes what is put in. A test describes an entry with Parts and passes it with
// the text to Expand, which checks that the expansion finished and hands back the line for
// comparison. Part of the result lies outside that line: execState.quietRun and the option flags
// in Settings() are shared by the whole process, so the fixture resets the program state before
// and after each test. Quoting is also tested on its own at the end, without the fixture.
class ExpandText_ : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    static NameParts Parts(const std::string& root, const std::string& dir, const std::string& name) {
        NameParts p;
        p.root = root;
        p.dir = dir;
        p.name = name;
        p.full = root + dir + name;
        // The base ends at the first dot: README.TXT gives 6, a name without a dot gives its whole
        // length, and .bashrc gives 0, so its /N is empty.
        const size_t dot = name.find('.');
        p.baseLength = dot == std::string::npos ? name.size() : dot;
        return p;
    }
    static std::string Expand(const std::string& text, const NameParts& parts, const NextParts& next = nullptr) {
        std::string out;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a failure the caller still gets out and compares it.
        EXPECT_EQ(ExpandText(text, parts, next, out), ExpandResult::Done) << text;
        return out;
    }
};

TEST_F(ExpandText_, SubstitutionCodesGiveHostPathsWithoutQuotesForPlainNames) {
    const NameParts readme = Parts("/srv/c", "/DOC/", "README.TXT");
    const NameParts root = Parts("/srv/c", "/", "AUTOEXEC.BAT");
    const NameParts bare = Parts("", "/home/u/", "Makefile");
    const NameParts dotted = Parts("/srv/c", "/u/", ".bashrc");
    // A text without a path code gets a blank and the full path appended, and ^W, which only
    // yields a literal /W, does not count as one. /O stops the appending. /S is the directory
    // without its last slash, so for the root it is empty while /P still gives a slash. With no
    // next file, /+ empties the parts and a following /F adds nothing.
    struct Case {
        const NameParts& parts;
        const char* text;
        const char* expected;
        int quiet;
    } cases[] = {
        {readme, "XVU /", "XVU /srv/c/DOC/README.TXT", 0},
        {readme, "COPY /N./E /D/P", "COPY README.TXT /srv/c/DOC/", 0},
        {readme, "DIR", "DIR /srv/c/DOC/README.TXT", 0},
        {readme, "DIR /O", "DIR ", 0},
        {readme, "/Q START VIEW /", " START VIEW /srv/c/DOC/README.TXT", 1},
        {readme, "DIR ^W", "DIR /W /srv/c/DOC/README.TXT", 0},
        {readme, "ECHO /D /P /S /F /N /E", "ECHO /srv/c /DOC/ /DOC README.TXT README TXT", 0},
        {readme, "echo /d/s//x /f", "echo /srv/c/DOC/x README.TXT", 0},
        {readme, "cat /-", "cat /srv/c/DOC/README.TXT-", 0},
        {readme, "cat /", "cat /srv/c/DOC/README.TXT", 0},
        {readme, "/Q/L ls /F", " ls README.TXT", 0},
        {readme, "/Ucp /F x", "cp README.TXT x", 0},
        {readme, "ECHO /F /+/F", "ECHO README.TXT ", 0},
        {root, "ECHO [/S] [/P]", "ECHO [] [/]", 0},
        {bare, "make -f /D/P/F", "make -f /home/u/Makefile", 0},
        {bare, "ECHO /N[/E]", "ECHO Makefile[]", 0},
        {dotted, "ECHO [/N] /E", "ECHO [] bashrc", 0},
    };
    for (const Case& c : cases) {
        // quietRun stays set after an expansion, so it is reset to make each row's value come from
        // its own text.
        ResetExecState();
        EXPECT_EQ(Expand(c.text, c.parts), c.expected) << c.text;
        EXPECT_EQ(execState.quietRun, c.quiet) << c.text;
    }
}

TEST_F(ExpandText_, QuickDosStartsEveryExpansionQuietAndLoudTurnsItOff) {
    Settings().optionFlags[static_cast<int>(Opt::QUICKDOS)] = 'Y';
    const NameParts p = Parts("", "/a/", "b");
    Expand("ls /", p);
    EXPECT_EQ(execState.quietRun, 1);
    Expand("/L ls /", p);
    EXPECT_EQ(execState.quietRun, 0);
}

TEST_F(ExpandText_, NamesTheShellWouldInterpretAreQuotedAsOneWord) {
    const NameParts blank = Parts("/srv/c", "/My Docs/", "a b.txt");
    EXPECT_EQ(Expand("XVU /", blank), "XVU '/srv/c/My Docs/a b.txt'");
    // Each code is quoted by itself: /D needs no quotes here and /P does. The shell joins the
    // adjoining pieces into the single word /srv/c/My Docs/.
    EXPECT_EQ(Expand("COPY /N./E /D/P", blank), "COPY 'a b'.txt /srv/c'/My Docs/'");
    EXPECT_EQ(Expand("DIR", blank), "DIR '/srv/c/My Docs/a b.txt'");
    const NameParts quote = Parts("", "/t/", "it's");
    // A single quote cannot stand between single quotes, so the quoting is closed, an escaped
    // quote added and the quoting opened again.
    EXPECT_EQ(Expand("rm /F", quote), "rm 'it'\\''s'");
    // Unquoted at the start of a line, A=1 would be a variable assignment to the shell and not a
    // word.
    const NameParts assign = Parts("", "/t/", "A=1");
    EXPECT_EQ(Expand("/F", assign), "'A=1'");
}

TEST_F(ExpandText_, ANameBeginningAWordWithADashIsNeverAnOption) {
    const NameParts dash = Parts("/srv/c", "/t/", "-l");
    const NameParts dashExt = Parts("/srv/c", "/t/", "-rf.txt");
    const NameParts dotDash = Parts("/srv/c", "/t/", "a.-x");
    // The ./ depends on where the piece lands. At the start of a word -l becomes ./-l, even after
    // --, while / already begins with the directory. The substituted piece decides, not the whole
    // name: /E of a.-x gets the prefix, and a name emptied by /+ gets none.
    struct Case {
        const NameParts& parts;
        const char* text;
        const char* expected;
    } cases[] = {
        {dash, "ls /F", "ls ./-l"},
        {dash, "rm -- /F", "rm -- ./-l"},
        {dash, "/F", "./-l"},
        {dash, "ls /", "ls /srv/c/t/-l"},
        {dash, "ls", "ls /srv/c/t/-l"},
        {dash, "echo x/F", "echo x-l"},  // inside a word: no option
        {dashExt, "cp /F /N.bak", "cp ./-rf.txt ./-rf.bak"},
        {dashExt, "echo /E", "echo txt"},
        {dotDash, "echo /E", "echo ./-x"},
        {dash, "ls /F /+/F", "ls ./-l "},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text, c.parts), c.expected) << c.text;
}

TEST_F(ExpandText_, PlusMovesToTheNextFileAndAnEmptyPathStaysEmpty) {
    std::vector<NameParts> files = {Parts("", "/d/", "two"), Parts("", "/d/", "three")};
    size_t taken = 0;
    NextParts next = [&](NameParts& parts) {
        if (taken == files.size()) return false;
        parts = files[taken++];
        return true;
    };
    // taken carries over between these calls: the first uses up "two", the second gets "three" and
    // then false, which leaves its last /F empty.
    EXPECT_EQ(Expand("COMP /F /+/F", Parts("", "/d/", "one"), next), "COMP one two");
    EXPECT_EQ(Expand("COMP /F /+/F /+/F", Parts("", "/d/", "x"), next), "COMP x three ");
    // Nothing substituted and the path emptied: nothing is appended either.
    EXPECT_EQ(Expand("/+ls", Parts("", "/d/", "y"), nullptr), "ls");
}

TEST_F(ExpandText_, ALineLongerThanTheBufferIsRefused) {
    // One full path is 4 + 302 + 200 = 506 characters, so cp with two of them would need 1016.
    const NameParts p = Parts("/srv", "/" + std::string(300, 'd') + "/", std::string(200, 'n'));
    std::string out;
    EXPECT_EQ(ExpandText("cp / /", p, nullptr, out), ExpandResult::TooLong);
    // /O adds no text and keeps the path from being appended, so only the x's count: 779 is the
    // longest line accepted.
    std::string fits(779, 'x'), over(780, 'x');
    fits += "/O";
    over += "/O";
    EXPECT_EQ(ExpandText(fits, p, nullptr, out), ExpandResult::Done);
    EXPECT_EQ(out.size(), 779u);
    EXPECT_EQ(ExpandText(over, p, nullptr, out), ExpandResult::TooLong);
    EXPECT_EQ(ExpandText(std::string(760, 'x'), p, nullptr, out), ExpandResult::TooLong);  // the appended path
}

TEST(ShellQuote, QuotesExactlyWhatTheShellWouldInterpret) {
    // Bytes above 127, as in the UTF-8 name, need no quotes, and a newline is kept as it is
    // between them.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"plain-name_1.0,v+x@y:z%", "plain-name_1.0,v+x@y:z%"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"a b", "'a b'"},       {"$HOME", "'$HOME'"},   {"`id`", "'`id`'"},
        {"a;b", "'a;b'"},       {"a&b", "'a&b'"},       {"a|b", "'a|b'"},
        {"*", "'*'"},           {"~x", "'~x'"},         {"a\nb", "'a\nb'"},
        {"it's", "'it'\\''s'"}, {"\"q\"", "'\"q\"'"},   {"a\\b", "'a\\b'"},
        {"x=1", "'x=1'"},       {"a^b", "'a^b'"},       {"#c", "'#c'"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendShellText(out, c.text);
        EXPECT_EQ(out, c.expected) << c.text;
    }
    std::string out = "x";
    // The function adds to what out already holds, and an empty text adds nothing, not even the
    // pair of quotes that the shell would read as an empty argument.
    AppendShellText(out, "");
    EXPECT_EQ(out, "x");
}

}  // namespace
