// Profile lines change the settings block: function keys, macros, colours, string and one-character
// options; lines that match no form and values that do not fit their slot change nothing.
#include "test_paths.h"
#include "settings/profile_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/load_profile.h"
#include "settings/keyword_table.h"
#include "settings/settings_block.h"
#include "../temp_folder.h"

namespace {

std::string Label(int line, int column) { return std::string(Settings().labelLines[line] + column, 8); }
std::string Str(StrOpt s) { return std::string(StringOption(s)); }

// The settings block is program-wide and the reader changes it in place, so each test starts from
// the built-in values and puts them back for the tests that run after it.
class ProfileReader : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsToDefaults(); }
    void TearDown() override { ResetSettingsToDefaults(); }
};

// One key line sets both a command slot and a label. Slots for F1 to F10 run in tens: plain from
// 0, S from 10, C from 20, A from 30. F11 and F12 follow in pairs from 40, in the same order of
// letters. So PF7S is 10 + 6 = 16 and PF12a is 46 + 1 = 47.
TEST_F(ProfileReader, FunctionKeyLines) {
    struct Case {
        const char* line;
        int slot;
        const char* command;
        int labelLine, labelColumn;
        const char* label;
    };
    // Without quotes the command's first word doubles as the label, cut to eight bytes or filled
    // with blanks. With quotes the label is not part of the command. If the closing quote is
    // missing, the label ends at the first blank and the command starts after it.
    const Case cases[] = {
        {"PF1 QUIT", 0, "QUIT", 0, 4, "QUIT    "},
        {"pf12a \"Editor\" COMMAND /Q E /", 47, "COMMAND /Q E /", 7, 69, "Editor  "},
        {"PF3 \"Fifteen chars 1\" SORT NAME A", 2, "SORT NAME A", 0, 30, "Fifteen "},
        {"PF5", 4, "", 0, 56, "        "},
        {"PF7S LISTS NEWDIR", 16, "LISTS NEWDIR", 3, 4, "LISTS   "},
        {"PF10c SORT UNSORT A", 29, "SORT UNSORT A", 5, 43, "SORT    "},
        {"PF2A MARK CLEAR", 31, "MARK CLEAR", 6, 17, "MARK    "},
        {"PF11 SHOWHIDE", 40, "SHOWHIDE", 1, 56, "SHOWHIDE"},
        {"PF11S X", 42, "X", 3, 56, "X       "},
        {"PF12C X", 45, "X", 5, 69, "X       "},
        {"PF4X MARK", 3, "MARK", 0, 43, "MARK    "},               // another letter: the plain key
        {"PF6 \"Open ended SORT", 5, "ended SORT", 0, 69, "Open    "},  // no closing quote
        {"PF6 \"NoBlankAtAll", 5, "", 0, 69, "NoBlankA"},
        {"PF6 \"\" SORT", 5, "SORT", 0, 69, "        "},
        {"\tPF9\t\"X  Ed\"\tCOMMAND /Q X /", 8, "COMMAND /Q X /", 1, 30, "X  Ed   "},
        {"PF8 Averyverylongword rest", 7, "Averyverylongword rest", 1, 17, "Averyver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResetSettingsToDefaults();
        ApplyProfilePiece(c.line);
        EXPECT_EQ(KeyCommand(c.slot), c.command);
        EXPECT_EQ(Label(c.labelLine, c.labelColumn), c.label);
    }
}

TEST_F(ProfileReader, KeyNamesAndOtherLabelsStay) {
    // Ten characters are offered and eight stored, in columns 4 to 11. Comparing the whole line
    // shows that the next key name, at column 14, and all behind it stay untouched.
    ApplyProfilePiece("PF1 \"ABCDEFGHIJ\" QUIT");
    EXPECT_EQ(LabelLine(0), "F1= ABCDEFGH  2= XVU       3= Quit      4= Mark      5= Lists     6= Sort       ");
}

// Compares the whole block, so a stray write to any field shows up. The lines cover key numbers
// outside 1 to 12, one too large for an int, macro names with no letter, and colour lines with a
// missing or unknown colour.
TEST_F(ProfileReader, LinesThatNameNoSlotChangeNothing) {
    const SettingsBlock before = Settings();
    for (const char* line : {"PF0 QUIT", "PF13 QUIT", "PF QUIT", "PF99999999999999999999 QUIT", "PF-1 QUIT",
                             "ALT-1 dir", "ALT-{ dir", "ALT- dir", "ALT-", "* a comment", "", "   ",
                             "VMONODEFAULT BLUE PINK", "VCOLORDEFAULT BLUE", "VCOLORDEFAULTS BLUE WHITE",
                             "BLUE WHITE BLACK", "UNKNOWN Y", "PROFILE Y"}) {
        SCOPED_TRACE(line);
        ApplyProfilePiece(line);
        // The empty line clears the reserved string option, which nothing reads.
        Settings().stringOptions[static_cast<int>(StrOpt::RESERVED)][0] = before.stringOptions[4][0];
        EXPECT_EQ(std::memcmp(&before, &Settings(), sizeof before), 0);
    }
}

// A colour pair is one byte, background in the high four bits and foreground in the low four: BLUE
// is 1 and WHITE is 15, which gives 0x1F. Keywords and colour names match in either case, and
// words after the second colour are ignored.
TEST_F(ProfileReader, ColoursStringsAndOptions) {
    ApplyProfilePiece("VCOLORDEFAULT BLUE WHITE");
    EXPECT_EQ(Settings().colourColours[static_cast<int>(Role::DEFAULT)], 0x1F);
    ApplyProfilePiece("vmonofileinfo lightred Yellow");
    EXPECT_EQ(Settings().monoColours[static_cast<int>(Role::FILEINFO)], 0xCE);
    ApplyProfilePiece("VCOLORMENUBARS white black extra words");
    EXPECT_EQ(Settings().colourColours[static_cast<int>(Role::MENUBARS)], 0xF0);

    ApplyProfilePiece("DEFAULTSORT na");
    EXPECT_EQ(Str(StrOpt::DEFAULTSORT), "NA");
    // Commands keep their case; the other string options are upper-cased.
    ApplyProfilePiece("ENTERCOMMAND less -R");
    EXPECT_EQ(Str(StrOpt::ENTERCOMMAND), "less -R");
    ApplyProfilePiece("FORMAT mkfs.vfat -n Disk");
    EXPECT_EQ(Str(StrOpt::FORMAT), "mkfs.vfat -n Disk");
    ApplyProfilePiece("DOSMARK velta");
    EXPECT_EQ(Str(StrOpt::DOSMARK), "VELTA");
    ApplyProfilePiece("FORMAT");
    EXPECT_EQ(Str(StrOpt::FORMAT), "");

    ApplyProfilePiece("LOGO n");
    EXPECT_EQ(Option(Opt::LOGO), 'N');
    ApplyProfilePiece("SETMARK x");
    EXPECT_EQ(Option(Opt::SETMARK), 'X');
    ApplyProfilePiece("forcecolor mono");
    EXPECT_EQ(Option(Opt::FORCECOLOR), 'M');
    // With no value this option becomes a zero byte, whereas a bare SETMARK is refused, as the
    // next test shows.
    ApplyProfilePiece("SAFEMARK");
    EXPECT_EQ(Option(Opt::SAFEMARK), '\0');
}

// Marked, safe-marked, erased and unmarked files are told apart by their mark byte alone: a mark
// character that equals another of those bytes is refused, the line named, the old value kept.
TEST_F(ProfileReader, MarkCharactersThatWouldMakeMarksAmbiguousAreRefused) {
    // Each line is judged against the values in force when it is read, so order matters. In the
    // last case SAFECHAR 0x10 is refused while SETMARK still holds 0x10, then taken once SETMARK
    // has become X.
    const struct {
        std::string text;
        char set, safe;  // the values afterwards
        std::vector<std::string> refused;  // line number and reason
    } cases[] = {
        {"SETMARK *\n", '\x10', '\xF1', {"1:SETMARK needs a character unlike SAFECHAR's, blank or *"}},
        {"* a comment\nSAFECHAR *\n", '\x10', '\xF1',
         {"2:SAFECHAR needs a character unlike SETMARK's, blank or *"}},
        {"SETMARK\nSAFECHAR   \n", '\x10', '\xF1',
         {"1:SETMARK needs a character", "2:SAFECHAR needs a character unlike SETMARK's, blank or *"}},
        {"SETMARK #\nSAFECHAR #\n", '#', '\xF1', {"2:SAFECHAR needs a character unlike SETMARK's, blank or *"}},
        {"SAFECHAR \x10\n", '\x10', '\xF1', {"1:SAFECHAR needs a character unlike SETMARK's, blank or *"}},
        // A long line counts once, however many pieces it is read in.
        {"* " + std::string(100, '-') + "\nSETMARK \xF1\n", '\x10', '\xF1',
         {"2:SETMARK needs a character unlike SAFECHAR's, blank or *"}},
        {"SETMARK >\nSAFECHAR +\n", '>', '+', {}},
        {"SAFECHAR \x10\nSETMARK x\nSAFECHAR \x10\n", 'X', '\x10',
         {"1:SAFECHAR needs a character unlike SETMARK's, blank or *"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ResetSettingsToDefaults();
        std::vector<std::string> got;
        for (const ProfileRefusal& r : ApplyProfileText(c.text)) got.push_back(std::to_string(r.line) + ":" + r.reason);
        EXPECT_EQ(got, c.refused);
        EXPECT_EQ(Option(Opt::SETMARK), c.set);
        EXPECT_EQ(Option(Opt::SAFECHAR), c.safe);
    }
    // Other options take any character, as before.
    ResetSettingsToDefaults();
    EXPECT_TRUE(ApplyProfileText("LOGO *\nSLASHCHAR \xF1\n").empty());
    EXPECT_EQ(Option(Opt::LOGO), '*');
}

// SetColour writes nothing unless the key is a colour key and both names are colours. 0x3D is
// stored first so that the refused pairs have a known value to leave alone.
TEST_F(ProfileReader, SetColourNeedsTwoColourNames) {
    const int key = FindKeyword("VCOLORTHERM");
    SetColour(key, "cyan", "LIGHTMAGENTA");
    EXPECT_EQ(Settings().colourColours[static_cast<int>(Role::THERM)], 0x3D);
    for (auto [bg, fg] : {std::pair{"CYAN", "VCOLORTHERM"}, {"", "RED"}, {"RED", ""}, {"ORANGE", "RED"}}) {
        SetColour(key, bg, fg);
        EXPECT_EQ(Settings().colourColours[static_cast<int>(Role::THERM)], 0x3D) << bg << " " << fg;
    }
    SetColour(5, "RED", "RED");  // a colour name is no colour key
    SetColour(kFirstStringKey, "RED", "RED");
    EXPECT_EQ(Settings().colourColours[0], 0x02);
}

// Macros are indexed by letter from A, so ALT-E is slot 4. Just the first letter after the dash
// counts: alt-zed sets slot 25 and the rest of that word is dropped. An untouched slot reads as 64
// blanks, but ALT-E with no text leaves an empty string.
TEST_F(ProfileReader, MacrosFillTheirSlotAndOnlyIt) {
    ApplyProfilePiece("ALT-E E.EXE /~COMMAND");
    EXPECT_EQ(Macro('E' - 'A'), "E.EXE /~COMMAND");
    EXPECT_EQ(Macro('F' - 'A'), std::string(64, ' '));  // the next slot keeps its 64 blanks
    ApplyProfilePiece("alt-zed ls -l");
    EXPECT_EQ(Macro(25), "ls -l");
    ApplyProfilePiece("ALT-E");
    EXPECT_EQ(Macro('E' - 'A'), "");  // undefined again
    const std::string full(63, 'm');
    ApplyProfilePiece("ALT-Q " + full);
    EXPECT_EQ(Macro('Q' - 'A'), full);
}

// Tries both sides of each limit: 63 and 64 characters for commands and macros, 31 and 32 for
// string options. The lines stay below 80 characters, so it is the slot limit that refuses them.
TEST_F(ProfileReader, ValuesLongerThanTheirSlotAreRefused) {
    const std::string c63(63, 'c'), c64(64, 'c');
    ApplyProfilePiece("PF1 " + c63);
    EXPECT_EQ(KeyCommand(0), c63);
    ApplyProfilePiece("PF1 \"New\" " + c64);
    EXPECT_EQ(KeyCommand(0), c63);
    // The label still comes from the earlier command: a refused line must not store its label New
    // beside the old command.
    EXPECT_EQ(Label(0, 4), std::string(8, 'c'));
    EXPECT_EQ(KeyCommand(1), "COMMAND /Q XVU /");  // the next slot untouched

    ApplyProfilePiece("ALT-A " + c64);
    EXPECT_EQ(Macro(0), std::string(64, ' '));

    const std::string s31(31, 's');
    ApplyProfilePiece("FORMAT " + s31);
    EXPECT_EQ(Str(StrOpt::FORMAT), s31);
    ApplyProfilePiece("FORMAT " + s31 + "s");
    EXPECT_EQ(Str(StrOpt::FORMAT), s31);
    EXPECT_EQ(Str(StrOpt::DOSMARK), "\x9F");
}

TEST_F(ProfileReader, TextIsReadInPiecesOfEightyCharacters) {
    // 100 characters: a piece of 80, then one of 20 read as a line of its own.
    std::string line = "* " + std::string(78, '-') + "LOGO N   " + std::string(11, 'x');
    // 2 + 78 characters fill the first piece exactly, so LOGO starts the second. With a cut
    // anywhere else the word would stay inside the comment or lose letters, and the option would
    // not change.
    ASSERT_EQ(line.size(), 100u);
    ApplyProfileText(line + "\n");
    EXPECT_EQ(Option(Opt::LOGO), 'N');

    // 80 characters and the line feed: the line feed comes as an empty piece of its own.
    ResetSettingsToDefaults();
    ApplyProfileText("PF1 " + std::string(76, 'q') + "\nLOGO N\n");
    EXPECT_EQ(KeyCommand(0), "COMMAND /O/QSTART VIEW VELTA.INF");  // 76 characters: refused
    EXPECT_EQ(Option(Opt::LOGO), 'N');
}

// Refusals come back in line order, numbered from 1, and do not stop the reading. PF13 carries 64
// characters yet is not listed, because a line that names no key is passed over like an unknown
// word.
TEST_F(ProfileReader, RefusedLinesAreNamedWithTheirReason) {
    const std::string c64(64, 'c');
    const std::string text = "* comment lines and unknown words are not refusals\n"
                             "PF1 \"New\" " + c64 + "\n"                        // 2
                             "ALT-A " + c64 + "\n"                               // 3
                             "LOGO N\n"
                             "DEFAULTSORT " + std::string(32, 'n') + "\n"        // 5
                             "SETMARK\n"                                         // 6
                             "PF2 \"A long label, quoted\" " + std::string(60, 'k') + "\n"  // 7: 89 characters
                             "PF13 " + c64 + "\n"                                // names no key
                             "ALT-B ok\n";
    const std::vector<ProfileRefusal> refused = ApplyProfileText(text);
    std::vector<std::pair<int, std::string>> got;
    for (const ProfileRefusal& r : refused) got.emplace_back(r.line, r.reason);
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "command longer than 63 characters"},
        {3, "macro longer than 63 characters"},
        {5, "value longer than 31 characters"},
        {6, "SETMARK needs a character"},
        {7, "line longer than 80 characters"},
    };
    EXPECT_EQ(got, expected);
    // Nothing of a refused line was taken; the good lines around them were.
    EXPECT_EQ(KeyCommand(0), "COMMAND /O/QSTART VIEW VELTA.INF");
    EXPECT_EQ(KeyCommand(1), "COMMAND /Q XVU /");
    EXPECT_EQ(Macro(0), std::string(64, ' '));
    EXPECT_EQ(Option(Opt::SETMARK), '\x10');
    EXPECT_EQ(Option(Opt::LOGO), 'N');
    EXPECT_EQ(Macro(1), "ok");
}

// A label holds eight bytes, not eight characters; a character that does not fit whole is dropped
// and blanks take its place. Three euro signs need 9 bytes, so two remain, 6 bytes, followed by 2
// blanks.
TEST_F(ProfileReader, UTF8LabelsAreCutAtACharacter) {
    // The literals are split after \x9f because a hexadecimal escape takes in all hex digits that
    // follow it, and the next letter, e, is one.
    struct Case {
        const char* line;
        const char* label;
    } cases[] = {
        {"PF1 \"Gr\xc3\xb6\xc3\x9f" "enlist\" QUIT", "Gr\xc3\xb6\xc3\x9f" "en"},  // 8 bytes end a character
        {"PF1 \"Gr\xc3\xb6\xc3\x9f" "e\xc3\xa4x\" QUIT", "Gr\xc3\xb6\xc3\x9f" "e "},  // the last would be cut
        {"PF1 \"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\" QUIT", "\xe2\x82\xac\xe2\x82\xac  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResetSettingsToDefaults();
        EXPECT_EQ(ApplyProfilePiece(c.line), "");
        EXPECT_EQ(Label(0, 4), c.label);
    }
}

TEST_F(ProfileReader, LineEndsBinaryBytesAndEmptyText) {
    ApplyProfileText("VCOLORDEFAULT BLUE WHITE\r\nDEFAULTSORT fa\r\nLOGO N\r");
    EXPECT_EQ(Settings().colourColours[static_cast<int>(Role::DEFAULT)], 0x1F);
    EXPECT_EQ(Str(StrOpt::DEFAULTSORT), "FA");
    EXPECT_EQ(Option(Opt::LOGO), 'N');

    ResetSettingsToDefaults();
    const SettingsBlock before = Settings();
    ApplyProfileText("");
    EXPECT_EQ(std::memcmp(&before, &Settings(), sizeof before), 0);

    // A zero byte ends the piece as it ends a C string.
    const char binary[] = "DEFAULTSORT ab\0cd\nSETMARK \xFE\n";
    // The length is passed because the text holds a zero byte; minus 1 leaves out the literal's
    // own ending zero. Reading resumes at the next line, so SETMARK is applied although cd is
    // lost.
    ApplyProfileText(std::string(binary, sizeof binary - 1));
    EXPECT_EQ(Str(StrOpt::DEFAULTSORT), "AB");
    EXPECT_EQ(Option(Opt::SETMARK), '\xFE');
    ApplyProfileText(std::string("\0PF1 QUIT\n", 10));
    EXPECT_EQ(KeyCommand(0), "COMMAND /O/QSTART VIEW VELTA.INF");
}

TEST_F(ProfileReader, ReadProfileOpensOnlyRegularFiles) {
    const auto dir = MakeTempFolder("velta-profile-");
    const auto file = dir / "my.pro";
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before ReadProfile opens it.
    std::ofstream(file) << "PF1 QUIT\nDEFAULTSORT na\n";
    EXPECT_EQ(ReadProfile(file.string()), 1);
    EXPECT_EQ(KeyCommand(0), "QUIT");
    EXPECT_EQ(Str(StrOpt::DEFAULTSORT), "NA");

    ResetSettingsToDefaults();
    const SettingsBlock before = Settings();
    EXPECT_EQ(ReadProfile((dir / "missing.pro").string()), 0);
    EXPECT_EQ(ReadProfile(dir.string()), 0);
    EXPECT_EQ(ReadProfile(""), 0);
    // Reading /dev/zero never reaches an end, so without a check of the file type this call would
    // not return.
    EXPECT_EQ(ReadProfile("/dev/zero"), 0);
    EXPECT_EQ(std::memcmp(&before, &Settings(), sizeof before), 0);
    std::filesystem::remove_all(dir);
}

// The sample profile names every keyword and each of its lines takes effect: every keyword's setting
// is first spoiled, then the sample must set it again.
TEST_F(ProfileReader, SampleProfileUsesEveryKeyword) {
    const std::string path = VELTA_SOURCE_DIR "/profiles/sample.pro";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();

    std::vector<bool> named(kKeywordCount, false);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), kProfilePieceMax) << line;
        const std::string first = line.substr(0, line.find(' '));
        const int k = first.empty() ? -1 : FindKeyword(first);
        if (k >= 0) named[k] = true;
    }
    // Starts at the first colour key because the table also holds colour names, which are values
    // and not settings. Empty table entries are skipped.
    for (int k = kFirstColourKey; k < kKeywordCount; ++k) {
        if (!kKeywordTable[k].empty()) {
            EXPECT_TRUE(named[k]) << kKeywordTable[k];
        }
    }

    SettingsBlock& b = Settings();
    std::memset(b.monoColours, 0xEE, sizeof b.monoColours);
    std::memset(b.colourColours, 0xEE, sizeof b.colourColours);
    for (int s = 0; s < 4; ++s) std::strcpy(b.stringOptions[s], "?");
    std::memset(b.optionFlags, '?', sizeof b.optionFlags);
    for (auto& slot : b.keyCommands) std::strcpy(slot, "?");
    for (auto& line : b.labelLines) std::memset(line, '?', 80);

    std::vector<ProfileRefusal> refused;
    ASSERT_EQ(ReadProfile(path, &refused), 1);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(refused.empty()) << refused.front().line << ": " << refused.front().reason;
    for (int r = 0; r < kRoleCount; ++r) {
        EXPECT_NE(b.monoColours[r], 0xEE) << r;
        EXPECT_NE(b.colourColours[r], 0xEE) << r;
    }
    for (int s = 0; s < 4; ++s) EXPECT_STRNE(b.stringOptions[s], "?") << s;
    for (int p = 0; p < kOptionCount; ++p) EXPECT_NE(b.optionFlags[p], '?') << kKeywordTable[kFirstOptionKey + p];
    for (int slot = 0; slot < 48; ++slot) EXPECT_STRNE(b.keyCommands[slot], "?") << slot;
    for (int line = 0; line < 8; ++line)
        for (int r = 0; r < 6; ++r) EXPECT_EQ(b.labelLines[line][4 + 13 * r] == '?', false) << line << " " << r;

    // Its values are the built-in ones apart from what it says it changes.
    ResetSettingsToDefaults();
    ASSERT_EQ(ReadProfile(path), 1);
    SettingsBlock expected;
    // The sample's values are copied out because b refers to the live block, which is reset next.
    // From there on, expected holds the sample and b the built-in values.
    std::memcpy(&expected, &b, sizeof expected);
    ResetSettingsToDefaults();
    // One comparison spans both colour arrays. It relies on colourColours following monoColours
    // without a gap and on one byte per role.
    EXPECT_EQ(std::memcmp(expected.monoColours, b.monoColours, 2 * kRoleCount), 0);
    for (int slot = 0; slot < 48; ++slot) {
        std::string def(KeyCommand(slot));
        // A key with no built-in command holds eight blanks, while the sample leaves an empty
        // string there. Both mean no command, so they are made equal before comparing.
        if (def == "        ") def.clear();
        EXPECT_EQ(std::string(expected.keyCommands[slot]), def) << slot;
    }
    for (int line = 0; line < 8; ++line) {
        if (line != 1) {
            EXPECT_EQ(std::string(expected.labelLines[line], 80), LabelLine(line)) << line;
        }
    }
    EXPECT_EQ(std::string(expected.stringOptions[2]), "DD");
    EXPECT_EQ(expected.optionFlags[static_cast<int>(Opt::SETMARK)], '>');
    EXPECT_EQ(expected.optionFlags[static_cast<int>(Opt::SAFECHAR)], '+');
    // Slot 6 is ALT-G. A fixed count is read because an undefined macro is all blanks and may have
    // no ending zero to stop at.
    EXPECT_EQ(std::string(expected.macros[6], 20).substr(0, 10), "git status");
}

}  // namespace
