/*
 * Turns a word from a profile line into a number whose range tells the caller what to change. The
 * search walks the table in order, and the profile reader subtracts the start of the range it
 * lands in to get a colour byte, string slot or option flag. Position is therefore meaning: moving
 * an entry redirects its setting.
 */
#include "settings/keyword_table.h"

#include "platform/ascii.h"
#include "settings/settings_block.h"

const std::array<std::string_view, kKeywordCount> kKeywordTable = {
    // colour names
    "BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LIGHTGREY", "DARKGREY", "LIGHTBLUE",
    "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE",
    // monochrome colour set, by role
    "VMONOMENUBARS", "VMONOBUTTONACTIVE", "VMONOBUTTONCURRENT", "VMONODEFAULT", "VMONOHEADER",
    "VMONOFOOTING", "VMONOMARKFILES", "VMONOPFKEYS", "VMONOMENU", "VMONOINPUT", "VMONOWINDA",
    "VMONOBANNER", "VMONOMENUBUTTON", "VMONOMENUACTIVE", "VMONOTHERM", "VMONOMERCURY", "VMONOTHERMB",
    "VMONOPOWER", "VMONOFILEINFO",
    // colour set, by role
    "VCOLORMENUBARS", "VCOLORBUTTONACTIVE", "VCOLORBUTTONCURRENT", "VCOLORDEFAULT", "VCOLORHEADER",
    "VCOLORFOOTING", "VCOLORMARKFILES", "VCOLORPFKEYS", "VCOLORMENU", "VCOLORINPUT", "VCOLORWINDA",
    "VCOLORBANNER", "VCOLORMENUBUTTON", "VCOLORMENUACTIVE", "VCOLORTHERM", "VCOLORMERCURY",
    "VCOLORTHERMB", "VCOLORPOWER", "VCOLORFILEINFO",
    // string options
    "FORMAT", "DOSMARK", "DEFAULTSORT", "ENTERCOMMAND", "",
    // one-character options
    "STARTUP", "WINDOW", "SETMARK", "CENTERSCROLL", "CHANGECURDIR", "MARKBEFORE", "LOGO", "LISTCHECK",
    "SCROLLBEEP", "UPPERDISP", "MENUTOSTAY", "THERMO", "ESCTOQUIT", "QUICKDOS", "SAFECHAR", "SAFEMARK",
    "POWERMARK", "DISKSPACE", "CREATEDIRS", "SHOWDIRS", "SHADOWBOXES", "SLASHCHAR", "ENTERSCROLL",
    "CNTLCOAST", "SORTMENUSTAY", "SORTRETAIN", "SHOWSYSTEM", "SHOWHIDDEN", "SHOWREADONLY",
    "ALPHASCAN", "NAMEPERCENT", "FORCECOLOR",
};

// 16 + 2 * 19 = 54: with a gap here, key - 16 would no longer stay within the two colour sets.
static_assert(kFirstColourKey + 2 * kRoleCount == kFirstStringKey);
static_assert(kFirstOptionKey + kOptionCount == kKeywordCount);

// The profile reader starts at 16, so a line beginning with RED names no key; SetColour starts at
// 0 and rejects results of 16 or more.
int FindKeyword(std::string_view name, int from) {
    if (from < 0) from = 0;
    for (int k = from; k < kKeywordCount; ++k)
        if (SameIgnoringAsciiCase(name, kKeywordTable[k])) return k;
    return -1;
}
