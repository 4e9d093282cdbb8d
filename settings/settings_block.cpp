#include "settings/settings_block.h"

#include <cstring>

namespace {

// The marker and the block live in one object so that they stay adjacent in the program image:
// hard profiling finds the marker by a byte search of the executable and writes the block right
// after its zero byte.
struct SettingsImageData {
    char marker[kMarkerSize];
    SettingsBlock block;
};
static_assert(offsetof(SettingsImageData, block) == kMarkerSize);
static_assert(sizeof(SettingsImageData) == kMarkerSize + sizeof(SettingsBlock));

constexpr void Put(char* dst, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) dst[i] = text[i];
}

constexpr const char* kDefaultLabels[8] = {
    "F1= Help      2= XVU       3= Quit      4= Mark      5= Lists     6= Sort       ",
    "F7= Command   8= Execute   9= X Editor 10= Shell    11= ShowHide 12=            ",
    "F1S=A: /D     2= A: /T     3= C: /D     4= C: /T     5= Space     6= New Dir    ",
    "F7S=Add Dir   8= Refresh   9= Wrt List 10= DelDup   11= Make Dir 12=            ",
    "F1C=SortName  2= SortExt   3= SortPath  4= SortSize  5= SortMark  6= SortAttr   ",
    "F7C=View INF  8= StartPgm  9= Srt Date 10= Unsort   11= SortRstr 12=            ",
    "F1A=Mark all  2= Mark Clr  3= Mark Inv  4= Mark Arc  5= Get Safe  6= Mark Hdn   ",
    "F7A=Mark Sys  8= Mark R/O  9= File Inf 10= Put Safe 11=          12=            ",
};

// Slot order: F1..F10, Shift-F1..F10, Ctrl-F1..F10, Alt-F1..F10, then F11, F12, Shift-F11,
// Shift-F12, Ctrl-F11, Ctrl-F12, Alt-F11, Alt-F12.
constexpr const char* kDefaultCommands[48] = {
    "COMMAND /O/QSTART VIEW VELTA.INF", "COMMAND /Q XVU /", "QUIT", "MARK", "LISTS", "SORT",
    "COMMAND", "COMMAND /", "COMMAND /Q X /", "SHELL",
    "LISTS CLEAR A:\\ /D", "LISTS CLEAR A:\\ /T", "LISTS CLEAR C:\\ /D", "LISTS CLEAR C:\\ /T",
    "LISTS SPACE", "LISTS NEWDIR", "LISTS ADDDIR", "REFRESH", "LISTS WRITE", "LISTS DELDUP",
    "SORT NAME A", "SORT EXT A", "SORT PATH A", "SORT SIZE D", "SORT MARK A", "SORT ATTR A",
    "COMMAND /Q START VIEW /", "COMMAND /Q START /", "SORT DATE D", "SORT UNSORT A",
    "MARK MARK", "MARK CLEAR", "MARK INV", "MARK ARCH", "MARK GET", "MARK HID", "MARK SYS",
    "MARK REA", "INFO", "MARK PUT",
    "SHOWHIDE", "        ", "LISTS PRO", "        ", "SORT REST", "        ", "        ", "        ",
};

constexpr uint8_t kMonoColours[kRoleCount] = {0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x07,
                                              0x07, 0x70, 0x07, 0x70, 0x07, 0x77, 0x70, 0xF0, 0x70};
constexpr uint8_t kColourColours[kRoleCount] = {0x02, 0x17, 0x03, 0x07, 0x03, 0x03, 0x0E, 0x07, 0x17, 0x03,
                                                0x0E, 0x71, 0x17, 0x70, 0x17, 0x14, 0x70, 0xF0, 0x70};

// In the order of Opt.
constexpr char kDefaultOptions[kOptionCount] = {
    'D', 'B', '\x10', 'N', 'Y', 'N', 'Y', 'Y', 'Y', 'N', 'N', 'Y', 'P', 'N', '\xF1', 'Y',
    'S', 'Y', 'P', 'Y', 'N', '^', 'N', 'Y', 'N', 'N', 'Y', 'Y', 'Y', 'N', '4', 'N',
};

constexpr SettingsImageData BuildDefaultImage() {
    SettingsImageData d{};
    // Spelled out character by character: the marker must exist once in the image, and a string
    // literal could leave a second copy in the read-only data.
    const char marker[kMarkerSize] = {'T', 'H', 'E', '_', 'P', 'R', 'O', '_',
                                      'O', 'P', 'T', 'I', 'O', 'N', 'S', '\0'};
    for (int i = 0; i < kMarkerSize; ++i) d.marker[i] = marker[i];

    SettingsBlock& b = d.block;
    for (int r = 0; r < kRoleCount; ++r) {
        b.monoColours[r] = kMonoColours[r];
        b.colourColours[r] = kColourColours[r];
    }
    b.monoCursor = CursorRecord{0x0B0C, 0x060C, 0xB000};
    b.colourCursor = CursorRecord{0x0607, 0x0306, 0xB800};
    for (int line = 0; line < 8; ++line) Put(b.labelLines[line], kDefaultLabels[line]);
    for (int slot = 0; slot < 48; ++slot) Put(b.keyCommands[slot], kDefaultCommands[slot]);
    Put(b.stringOptions[static_cast<int>(StrOpt::FORMAT)], "Format");
    b.stringOptions[static_cast<int>(StrOpt::DOSMARK)][0] = '\x9F';
    Put(b.stringOptions[static_cast<int>(StrOpt::DEFAULTSORT)], "DD");
    Put(b.stringOptions[static_cast<int>(StrOpt::ENTERCOMMAND)], "XVU");
    for (int p = 0; p < kOptionCount; ++p) b.optionFlags[p] = kDefaultOptions[p];
    b.reserved2[0] = b.reserved2[1] = ' ';
    for (auto& slot : b.macros)
        for (char& c : slot) c = ' ';  // no zero byte: a default slot reads as 64 blanks
    return d;
}

// Writable, constant-initialised data; "used" keeps it even though only this file refers to it.
[[gnu::used]] constinit SettingsImageData settingsImageData = BuildDefaultImage();

// The block as this executable was loaded (built-in or hard-profiled), taken before anything can
// change it.
const SettingsBlock& LoadedBlock() {
    static const SettingsBlock loaded = settingsImageData.block;
    return loaded;
}

std::string_view TextUpToZero(const char* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    return {text, n};
}

}  // namespace

SettingsBlock& Settings() {
    (void)LoadedBlock();
    return settingsImageData.block;
}

void ResetSettingsToDefaults() { std::memcpy(&settingsImageData.block, &LoadedBlock(), sizeof(SettingsBlock)); }

const uint8_t* SettingsImage() {
    (void)LoadedBlock();
    return reinterpret_cast<const uint8_t*>(&settingsImageData);
}

std::string_view StringOption(StrOpt s) { return TextUpToZero(Settings().stringOptions[static_cast<int>(s)], 31); }

std::string_view KeyCommand(int slot) {
    if (slot < 0 || slot >= 48) return {};
    return TextUpToZero(Settings().keyCommands[slot], 63);
}

std::string_view Macro(int letter) {
    if (letter < 0 || letter >= 26) return {};
    return TextUpToZero(Settings().macros[letter], 64);
}

std::string_view LabelLine(int line) {
    if (line < 0 || line >= 8) return {};
    return TextUpToZero(Settings().labelLines[line], 80);
}
