#pragma once
// The block of every customizable setting. Its byte layout is a file format: hard profiling writes it
// into a copy of the executable right after the marker, so offsets and sizes must never move.
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class Role : uint8_t {
    MENUBARS, BUTTONACTIVE, BUTTONCURRENT, DEFAULT, HEADER, FOOTING, MARKFILES, PFKEYS, MENU, INPUT,
    WINDA, BANNER, MENUBUTTON, MENUACTIVE, THERM, MERCURY, THERMB, POWER, FILEINFO,
};
constexpr int kRoleCount = 19;

// Positions in the option flag string.
enum class Opt : uint8_t {
    STARTUP, WINDOW, SETMARK, CENTERSCROLL, CHANGECURDIR, MARKBEFORE, LOGO, LISTCHECK, SCROLLBEEP,
    UPPERDISP, MENUTOSTAY, THERMO, ESCTOQUIT, QUICKDOS, SAFECHAR, SAFEMARK, POWERMARK, DISKSPACE,
    CREATEDIRS, SHOWDIRS, SHADOWBOXES, SLASHCHAR, ENTERSCROLL, CNTLCOAST, SORTMENUSTAY, SORTRETAIN,
    SHOWSYSTEM, SHOWHIDDEN, SHOWREADONLY, ALPHASCAN, NAMEPERCENT, FORCECOLOR,
};
constexpr int kOptionCount = 32;

// Indices of the string options.
enum class StrOpt : uint8_t { FORMAT, DOSMARK, DEFAULTSORT, ENTERCOMMAND, RESERVED };

#pragma pack(push, 1)
struct CursorRecord {
    uint32_t normalShape;  // last scan line in the low byte, first in the next
    uint32_t insertShape;
    uint32_t videoSegment;
};

struct SettingsBlock {
    uint8_t monoColours[kRoleCount];    // 0x000
    uint8_t colourColours[kRoleCount];  // 0x013
    uint8_t reserved1[2];               // 0x026
    CursorRecord monoCursor;            // 0x028
    CursorRecord colourCursor;          // 0x034
    char labelLines[8][81];             // 0x040
    char keyCommands[48][64];           // 0x2C8
    char stringOptions[5][32];          // 0xEC8
    char optionFlags[kOptionCount];     // 0xF68
    char reserved2[2];                  // 0xF88
    char macros[26][64];                // 0xF8A
    uint8_t reserved3[2];               // 0x160A
};
#pragma pack(pop)

static_assert(sizeof(SettingsBlock) == 5644);
static_assert(offsetof(SettingsBlock, labelLines) == 0x040);
static_assert(offsetof(SettingsBlock, keyCommands) == 0x2C8);
static_assert(offsetof(SettingsBlock, stringOptions) == 0xEC8);
static_assert(offsetof(SettingsBlock, optionFlags) == 0xF68);
static_assert(offsetof(SettingsBlock, macros) == 0xF8A);

constexpr int kMarkerSize = 16;  // "THE_PRO_OPTIONS" and its zero byte

// The block in use, read in place everywhere. Placed right after the marker in the executable.
SettingsBlock& Settings();
// Back to the built-in defaults (tests; the profile reader starts from the block as loaded).
void ResetSettingsToDefaults();
// The marker and the block as they stand in the program image (marker first).
const uint8_t* SettingsImage();

// Convenience reads.
inline char Option(Opt o) { return Settings().optionFlags[static_cast<int>(o)]; }
inline bool OptionIs(Opt o, char c) { return Option(o) == c; }
std::string_view StringOption(StrOpt s);  // up to its zero byte, at most 31 characters
std::string_view KeyCommand(int slot);    // up to its zero byte, at most 63 characters
std::string_view Macro(int letter);       // letter 0..25; up to the first zero byte or 64 bytes
std::string_view LabelLine(int line);     // 80 characters
