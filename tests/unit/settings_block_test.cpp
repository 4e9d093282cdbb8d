/*
 * Checks the settings block both as a byte layout that files depend on and as the source of the
 * default settings. The tests compare offsets and raw bytes, then read the same data through
 * accessors such as Option, KeyCommand and Macro. The keyword table is checked against the block
 * because a keyword's index also says which part of the block it addresses. Settings() hands out
 * one shared block that can be written to, and ResetSettingsToDefaults puts the loaded values
 * back.
 */
#include "settings/keyword_table.h"
#include "settings/settings_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class SettingsBlockTest : public ::testing::Test {
protected:
};

TEST_F(SettingsBlockTest, LayoutIsTheFileFormat) {
    EXPECT_EQ(sizeof(SettingsBlock), 5644u);
    EXPECT_EQ(offsetof(SettingsBlock, monoColours), 0x000u);
    EXPECT_EQ(offsetof(SettingsBlock, colourColours), 0x013u);
    EXPECT_EQ(offsetof(SettingsBlock, reserved1), 0x026u);
    EXPECT_EQ(offsetof(SettingsBlock, monoCursor), 0x028u);
    EXPECT_EQ(offsetof(SettingsBlock, colourCursor), 0x034u);
    EXPECT_EQ(offsetof(SettingsBlock, labelLines), 0x040u);
    // Eight label lines of 81 bytes take 648 bytes, or 0x288, and 0x040 + 0x288 gives this offset.
    // A change to any field size moves everything after it and breaks the file format.
    EXPECT_EQ(offsetof(SettingsBlock, keyCommands), 0x2C8u);
    EXPECT_EQ(offsetof(SettingsBlock, stringOptions), 0xEC8u);
    EXPECT_EQ(offsetof(SettingsBlock, optionFlags), 0xF68u);
    EXPECT_EQ(offsetof(SettingsBlock, reserved2), 0xF88u);
    // The 26 macros of 64 bytes take 0x680, which leads from 0xF8A to reserved3 at 0x160A. Its two
    // bytes end the block at 0x160C, or 5644.
    EXPECT_EQ(offsetof(SettingsBlock, macros), 0xF8Au);
    EXPECT_EQ(offsetof(SettingsBlock, reserved3), 0x160Au);
}

TEST_F(SettingsBlockTest, BlockFollowsTheMarkerInOneObject) {
    const uint8_t* image = SettingsImage();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image)), std::string("THE_PRO_") + "OPTIONS");
    EXPECT_EQ(image[kMarkerSize - 1], 0);
    // Comparing addresses rather than contents shows that Settings() is the block inside the image
    // and not a copy of it.
    EXPECT_EQ(reinterpret_cast<const void*>(image + kMarkerSize), static_cast<const void*>(&Settings()));
}

TEST_F(SettingsBlockTest, DefaultColourRolesAndCursors) {
    const SettingsBlock& b = Settings();
    struct Case { Role role; uint8_t mono, colour; };
    const Case cases[] = {
        {Role::MENUBARS, 0x07, 0x02},   {Role::BUTTONACTIVE, 0x70, 0x17}, {Role::DEFAULT, 0x07, 0x07},
        {Role::FOOTING, 0x70, 0x03},    {Role::MARKFILES, 0x07, 0x0E},    {Role::BANNER, 0x70, 0x71},
        {Role::MENUACTIVE, 0x70, 0x70}, {Role::MERCURY, 0x77, 0x14},      {Role::POWER, 0xF0, 0xF0},
        {Role::FILEINFO, 0x70, 0x70},
    };
    for (const Case& c : cases) {
        int r = static_cast<int>(c.role);
        EXPECT_EQ(b.monoColours[r], c.mono) << "role " << r;
        EXPECT_EQ(b.colourColours[r], c.colour) << "role " << r;
    }
    // The bitwise or is zero only when both bytes are zero.
    EXPECT_EQ(b.reserved1[0] | b.reserved1[1], 0);
    EXPECT_EQ(b.monoCursor.normalShape, 0x0B0Cu);
    EXPECT_EQ(b.monoCursor.insertShape, 0x060Cu);
    EXPECT_EQ(b.monoCursor.videoSegment, 0xB000u);
    EXPECT_EQ(b.colourCursor.normalShape, 0x0607u);
    EXPECT_EQ(b.colourCursor.insertShape, 0x0306u);
    EXPECT_EQ(b.colourCursor.videoSegment, 0xB800u);
    // Little-endian in the block bytes, as the file format says.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&b);
    EXPECT_EQ(raw[0x028], 0x0C);
    EXPECT_EQ(raw[0x029], 0x0B);
    // The colour cursor starts at 0x034 and its video segment lies 8 bytes in, so 0xB800 is stored
    // here as 00 B8.
    EXPECT_EQ(raw[0x03C], 0x00);
    EXPECT_EQ(raw[0x03D], 0xB8);
}

TEST_F(SettingsBlockTest, DefaultOptionsAndStrings) {
    struct Case { Opt opt; char value; };
    const Case cases[] = {
        {Opt::STARTUP, 'D'},    {Opt::WINDOW, 'B'},      {Opt::SETMARK, '\x10'},   {Opt::LOGO, 'Y'},
        {Opt::ESCTOQUIT, 'P'},  {Opt::SAFECHAR, '\xF1'}, {Opt::POWERMARK, 'S'},    {Opt::SLASHCHAR, '^'},
        {Opt::CREATEDIRS, 'P'}, {Opt::ALPHASCAN, 'N'},   {Opt::NAMEPERCENT, '4'},  {Opt::FORCECOLOR, 'N'},
        {Opt::SHOWREADONLY, 'Y'}, {Opt::SORTRETAIN, 'N'},
    };
    for (const Case& c : cases) EXPECT_EQ(Option(c.opt), c.value) << "option " << static_cast<int>(c.opt);
    EXPECT_EQ(StringOption(StrOpt::FORMAT), "Format");
    // This is one raw byte, not UTF-8 text.
    EXPECT_EQ(StringOption(StrOpt::DOSMARK), "\x9F");
    EXPECT_EQ(StringOption(StrOpt::DEFAULTSORT), "DD");
    EXPECT_EQ(StringOption(StrOpt::ENTERCOMMAND), "XVU");
    EXPECT_EQ(StringOption(StrOpt::RESERVED), "");
    // The field is two blanks that fill it with no terminator, so the length has to be passed.
    EXPECT_EQ(std::string(Settings().reserved2, 2), "  ");
    EXPECT_EQ(Settings().reserved3[0] | Settings().reserved3[1], 0);
}

TEST_F(SettingsBlockTest, LabelLinesHaveKeyNamesAndEightCharacterFields) {
    for (int line = 0; line < 8; ++line) {
        EXPECT_EQ(LabelLine(line).size(), 80u) << line;
        // Each line is 80 characters and a closing NUL, so a label must be written inside its
        // field without shifting the rest.
        EXPECT_EQ(Settings().labelLines[line][80], '\0') << line;
    }
    // Label field of key r starts at column 4 + 13 r.
    EXPECT_EQ(LabelLine(0).substr(4 + 13 * 2, 8), "Quit    ");
    EXPECT_EQ(LabelLine(1).substr(0, 4), "F7= ");
    EXPECT_EQ(LabelLine(1).substr(4 + 13 * 3, 8), "Shell   ");
    EXPECT_EQ(LabelLine(5).substr(4 + 13 * 4, 8), "SortRstr");
    // Key r = 5 has its field at column 69. Starting 4 columns earlier also takes in the key name,
    // and the 8 blanks after it are an empty label.
    EXPECT_EQ(LabelLine(7).substr(4 + 13 * 5 - 4, 12), "12=         ");
    EXPECT_EQ(LabelLine(2).substr(0, 14), "F1S=A: /D     ");
}

TEST_F(SettingsBlockTest, DefaultBindingsBySlot) {
    struct Case { int slot; const char* command; };
    const Case cases[] = {
        {0, "COMMAND /O/QSTART VIEW VELTA.INF"}, {2, "QUIT"}, {9, "SHELL"},
        {10, "LISTS CLEAR A:\\ /D"}, {17, "REFRESH"}, {20, "SORT NAME A"}, {29, "SORT UNSORT A"},
        {30, "MARK MARK"}, {38, "INFO"}, {39, "MARK PUT"}, {40, "SHOWHIDE"}, {41, "        "},
        {42, "LISTS PRO"}, {44, "SORT REST"}, {47, "        "},
    };
    // A slot with no command, such as 41 or 47, reads as eight blanks and not as an empty string.
    for (const Case& c : cases) EXPECT_EQ(KeyCommand(c.slot), c.command) << "slot " << c.slot;
    // Valid slots run from 0 to 47. A number just outside either end gives an empty string instead
    // of reading a neighbouring field.
    EXPECT_EQ(KeyCommand(-1), "");
    EXPECT_EQ(KeyCommand(48), "");
}

TEST_F(SettingsBlockTest, DefaultMacroSlotsReadAsSixtyFourBlanks) {
    for (int letter = 0; letter < 26; ++letter) {
        EXPECT_EQ(Macro(letter), std::string(64, ' ')) << letter;
        // A default slot has no NUL in its 64 bytes, so string functions that look for a
        // terminator must not be used on it directly.
        EXPECT_EQ(std::memchr(Settings().macros[letter], 0, 64), nullptr);
    }
    // A full slot never runs into the next one.
    std::memset(Settings().macros[3], 'X', 64);
    std::memset(Settings().macros[4], 'Y', 64);
    EXPECT_EQ(Macro(3), std::string(64, 'X'));
    // A NUL does end a macro early, here at its first byte. Reading stops at the NUL or after 64
    // characters, whichever comes first.
    Settings().macros[5][0] = '\0';
    EXPECT_EQ(Macro(5), "");
}

TEST_F(SettingsBlockTest, ResetRestoresTheLoadedBlock) {
    Settings().optionFlags[static_cast<int>(Opt::LOGO)] = 'N';
    // Index 2 is the string that StrOpt::DEFAULTSORT reads.
    std::strcpy(Settings().stringOptions[2], "NA");
    ResetSettingsToDefaults();
    EXPECT_EQ(Option(Opt::LOGO), 'Y');
    EXPECT_EQ(StringOption(StrOpt::DEFAULTSORT), "DD");
}

TEST(KeywordTable, OrderAddressesTheBlock) {
    // The 91 entries are 16 colour names, two sets of 19 colour keys, 5 strings and 32 option
    // flags, in the order of the block.
    EXPECT_EQ(kKeywordTable.size(), 91u);
    EXPECT_EQ(kKeywordTable[0], "BLACK");
    EXPECT_EQ(kKeywordTable[15], "WHITE");
    EXPECT_EQ(kKeywordTable[16], "VMONOMENUBARS");
    EXPECT_EQ(kKeywordTable[16 + 18], "VMONOFILEINFO");
    EXPECT_EQ(kKeywordTable[35], "VCOLORMENUBARS");
    // Taking the 16 colour names off index 38 leaves 22, or 0x16, which is byte 3 of the colour
    // set that starts at 0x013.
    EXPECT_EQ(kKeywordTable[35 + 3], "VCOLORDEFAULT");  // byte 0x013 + 3 of the block
    EXPECT_EQ(kKeywordTable[56], "DEFAULTSORT");
    EXPECT_EQ(kKeywordTable[58], "");
    EXPECT_EQ(kKeywordTable[59 + static_cast<int>(Opt::SAFEMARK)], "SAFEMARK");
    EXPECT_EQ(kKeywordTable[90], "FORCECOLOR");
    // Colour keys address one byte of the two adjacent colour sets.
    EXPECT_EQ(offsetof(SettingsBlock, colourColours), offsetof(SettingsBlock, monoColours) + kRoleCount);
}

TEST(KeywordTable, LookupIgnoresCaseAndSkipsColourNames) {
    // The result is an index into the whole table, with the colour names counted, although the
    // search skips them by default.
    EXPECT_EQ(FindKeyword("vcolordefault"), 38);
    EXPECT_EQ(FindKeyword("Logo"), 59 + static_cast<int>(Opt::LOGO));
    EXPECT_EQ(FindKeyword("BLUE"), -1);           // colour names are not keywords
    // The second argument is where the search starts, so 0 brings the colour names in.
    EXPECT_EQ(FindKeyword("BLUE", 0), 1);
    // An empty key matches the unnamed entry and does not give -1, so a caller has to rule out
    // empty names itself.
    EXPECT_EQ(FindKeyword(""), 58);               // the unnamed reserved string
    // Names must match in full: neither the beginning of a keyword nor a keyword with a letter
    // added is found.
    EXPECT_EQ(FindKeyword("VMONO"), -1);
    EXPECT_EQ(FindKeyword("LOGOS"), -1);
}

}  // namespace
