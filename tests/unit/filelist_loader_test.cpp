/*
 * Takes a list spec through the loader's text steps: splitting it into tokens, applying options,
 * expanding a token into paths and collecting the refresh text. No real folder is read, since a
 * fake directory check and a hook for list files answer in place of the disk. Options and refresh
 * text live in the global loadState, so the tests that touch it reset it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/loader.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"

namespace {

using Strings = std::vector<std::string>;

// Marks quoted tokens with Q: so that one string per token shows both the text and the quoted
// flag.
Strings Texts(const std::vector<SpecToken>& tokens) {
    Strings out;
    for (const SpecToken& t : tokens) out.push_back((t.quoted ? "Q:" : "") + t.text);
    return out;
}

// An unquoted token counts only when a blank follows it, which is why the B of "A B" is lost and
// why specs elsewhere end in a blank. A quoted token needs no blank, as its closing quote or the
// end of the text finishes it.
TEST(ListSpecTokens, Table) {
    const struct {
        const char* listSpec;
        Strings tokens;
    } cases[] = {
        {"A B ", {"A", "B"}},
        {"A B", {"A"}},  // not followed by a blank: ignored
        {"  A   B ", {"A", "B"}},
        {"\"X Y\" Z ", {"Q:X Y", "Z"}},
        {"\"X Y\"", {"Q:X Y"}},
        {"\"UNBALANCED TO THE END", {"Q:UNBALANCED TO THE END"}},
        {"\"\" A ", {"A"}},           // an empty quoted token is dropped
        {"\"A\"B C ", {"Q:A", "C"}},  // the character after the closing quote is the separator
        {"@LIST /T /D /SFA ", {"@LIST", "/T", "/D", "/SFA"}},
        {"/ @ ", {"/", "@"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Texts(SplitListSpec(c.listSpec)), c.tokens) << c.listSpec;
}

// The option comes without its slash and in either case. The answer tells the kind: 1 for subtrees
// on, 0 for off, 2 for a sort order and -1 for an unknown option.
TEST(ListSpecOptions, ApplyOption) {
    ResetLoadState();
    ResetSortState();
    EXPECT_EQ(ApplyOption("T"), 1);
    EXPECT_EQ(loadState.subtreeSearch, 1);
    EXPECT_EQ(ApplyOption("d"), 0);
    EXPECT_EQ(loadState.subtreeSearch, 0);
    EXPECT_EQ(ApplyOption("t"), 1);
    // The S selects sorting and the remaining NA becomes the sort spec.
    EXPECT_EQ(ApplyOption("SNA"), 2);
    EXPECT_EQ(CurrentSortSpec(), "NA");
    EXPECT_EQ(ApplyOption("X"), -1);
    EXPECT_EQ(ApplyOption(""), -1);
    EXPECT_EQ(loadState.subtreeSearch, 1);  // unknown options change nothing
    ResetSortState();
}

TEST(ListSpecRefresh, AppendsUntilTheLimitThenTellsTheUser) {
    ResetLoadState();
    static std::string told;
    told.clear();
    loadHooks.askContinue = [](std::string_view m) { told = m; };
    AppendRefresh("/T");
    AppendRefresh("\"C:\\A B\"");
    // A blank follows every piece, so the text can be split into the same tokens again.
    EXPECT_EQ(loadState.refreshSpec, "/T \"C:\\A B\" ");
    const std::string big(250, 'X');
    // The text already holds 12 characters and would grow beyond 250. The new piece is left out
    // whole and the earlier ones stay intact.
    AppendRefresh(big);
    EXPECT_EQ(told, "Refresh string too long, truncated");
    EXPECT_EQ(loadState.refreshSpec, "/T \"C:\\A B\" ");
    ResetLoadState();
}

TEST(ListSpecLoad, OptionsOnlyAndListFiles) {
    ResetLoadState();
    static Strings lists;
    lists.clear();
    loadHooks.readList = [](std::string_view name) {
        lists.emplace_back(name);
        return name == "GOOD" ? 1 : 0;
    };
    // Only options: start-up mode says nothing was named.
    EXPECT_EQ(LoadSpec("/T /D ", kLoadStartUp), 0);
    // Options apply from left to right, so the later /D undoes the /T.
    EXPECT_EQ(loadState.subtreeSearch, 0);
    EXPECT_EQ(LoadSpec("@BAD ", kLoadStartUp), 1);
    // At start-up one readable list is enough for 2, and the bad one before it does not stop the
    // load. A refresh answers 1 for the same success.
    EXPECT_EQ(LoadSpec("@BAD @GOOD ", kLoadStartUp), 2);
    EXPECT_EQ(LoadSpec("@GOOD ", kLoadRefresh), 1);
    // The hook gets the names without the @, once per mention.
    EXPECT_EQ(lists, (Strings{"BAD", "BAD", "GOOD", "GOOD"}));
    // Adding: options always go to the refresh text, list files only when read.
    loadState.refreshSpec.clear();
    EXPECT_EQ(LoadSpec("/T @BAD \"@GOOD\" ", kLoadAdd), 1);
    // The quotes around @GOOD are kept, while the unreadable @BAD leaves no trace to be repeated
    // by a refresh.
    EXPECT_EQ(loadState.refreshSpec, "/T \"@GOOD\" ");
    ResetLoadState();
}

// The expansion asks with \* already added to the folder, so the fake compares whole patterns.
bool FakeDirExists(std::string_view pattern) {
    return pattern == "C:\\X\\MY.DIR.NAME\\*" || pattern == "D:\\P.Q.R\\*";
}

// Drives, folders, names and extensions are multiplied, with the last part changing fastest. The
// final row has two of each, giving 2 x 2 x 2 x 2 = 16 paths. A name with several dots is first
// tried as a folder: MY.DIR.NAME exists and gets \*, while NOT.A.DIR does not and splits into
// NOT.A and NOT.DIR. Drive letters become upper case, other text keeps its case.
TEST(ExpandSpecCombinations, Table) {
    const struct {
        const char* token;
        Strings paths;
    } cases[] = {
        {"CD:\\*.BAK", {"C:\\*.BAK", "D:\\*.BAK"}},
        {"C:\\SRC\\A,B.C", {"C:\\SRC\\A.C", "C:\\SRC\\B.C"}},
        {"C:\\SRC,C:\\INC\\*.H", {"C:\\SRC\\*.H", "C:\\INC\\*.H"}},
        // ",\*.?" at the end: "*.?" is one more directory of the list, not a name part for all of them.
        {"C:\\SRC,\\*.?", {"C:\\SRC\\", "\\*.?\\"}},
        {"C:\\SRC\\*.?", {"C:\\SRC\\*.?"}},
        {"C:\\X\\*.C.H", {"C:\\X\\*.C", "C:\\X\\*.H"}},
        {"C:\\X\\MY.DIR.NAME", {"C:\\X\\MY.DIR.NAME\\*"}},
        {"C:\\X\\NOT.A.DIR", {"C:\\X\\NOT.A", "C:\\X\\NOT.DIR"}},
        {"D:\\P.Q.R", {"D:\\P.Q.R\\*"}},
        {"C:\\WORK\\..", {"C:\\WORK\\.."}},
        {"C:\\WORK", {"C:\\WORK"}},
        {"C:\\WORK\\REA", {"C:\\WORK\\REA"}},
        {"C:D:\\X", {"C:\\X", "D:\\X"}},
        {"C:,D:*.C", {"C:*.C", "D:*.C"}},
        {"cd:\\a", {"C:\\a", "D:\\a"}},
        {"c:", {"C:"}},
        {"C:", {"C:"}},
        {"*.C", {"*.C"}},
        {"ABC.", {"ABC."}},
        {"A,B", {"A", "B"}},
        {"C:\\", {"C:\\"}},
        {"\\\\SRV\\SHARE\\*.TXT", {"\\\\SRV\\SHARE\\*.TXT"}},
        {"CD:\\A,\\B\\X,Y.1.2",
         {"C:\\A\\X.1", "C:\\A\\X.2", "C:\\A\\Y.1", "C:\\A\\Y.2", "C:\\B\\X.1", "C:\\B\\X.2",
          "C:\\B\\Y.1", "C:\\B\\Y.2", "D:\\A\\X.1", "D:\\A\\X.2", "D:\\A\\Y.1", "D:\\A\\Y.2",
          "D:\\B\\X.1", "D:\\B\\X.2", "D:\\B\\Y.1", "D:\\B\\Y.2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandCombinations(c.token, FakeDirExists), c.paths) << c.token;
}

}  // namespace
