#pragma once
// Host console services: the video (Vio*) and keyboard (Kbd*) services the program draws and reads
// with, on two backends behind one interface: a real terminal (ncursesw for output, raw reads of the
// terminal for keys) and a headless in-memory grid whose size, keys and modifiers a test sets.
//
// Text is UTF-8. Characters that the program names by code page 437 (box parts, mark characters of
// the settings) are converted with Cp437ToUnicode before they are written. Bytes that are not valid
// UTF-8 show as U+FFFD. A wide character takes two cells; the second holds WideTail. Control
// characters show as their code-page glyphs; combining marks take no cell (they are not drawn).
//
// On a terminal: the alternate screen; 16 foreground and 16 background colours (bright backgrounds
// once VioSetState_BrightBackground was called), the monochrome class (colourBits 1: reverse, bold,
// underline) below 8 colours; cursor shapes as the terminal's cursor styles where terminfo has them
// (a shape two or more lines tall is the block, else the underline). Keys are the 16-bit PC codes of
// the keyboard service: the terminal's cursor keys are the grey block (character 0xE0), its keypad
// keys (where the terminal tells them apart) the keypad codes. A typed character past ASCII arrives as
// its UTF-8 bytes, one packet each with scan code 0. The held modifiers come from the kitty keyboard
// protocol where the terminal has it, from the Linux console's shift state there, and elsewhere from
// the modifiers each key carries (they fall back to none after 0.8 s without another key).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

constexpr char32_t WideTail = 0xFFFFFFFF;

struct Cell {
    char32_t ch = U' ';
    uint8_t attr = 0x07;  // background high nibble, foreground low nibble, 16 colours each
    char32_t mark = 0;    // a combining mark drawn over ch ("e" and U+0301 show as one cell), or 0
    bool operator==(const Cell&) const = default;
};

enum class Backend { Terminal, Headless };

// ---- opening and closing -------------------------------------------------------------------
// Terminal: standard input and output must be a terminal that terminfo knows; answers 0, or a
// nonzero code with a one-line reason in reason (not a tty, unknown TERM).
// Headless: a grid of rows x cols, blank in attribute 0x07.
int ConsoleOpen(Backend backend, int rows, int cols, std::string* reason = nullptr);
// Leaves the alternate screen and gives the terminal its modes back. Safe to call twice.
void ConsoleClose();
bool ConsoleIsOpen();
Backend ConsoleBackend();

// ---- video services -------------------------------------------------------------------------
struct VioMode {
    int rows = 25;
    int cols = 80;
    int colourBits = 4;     // 1 when the terminal has fewer than 8 colours (monochrome class)
    bool graphics = false;  // never true on a terminal
};
void VioGetMode(VioMode& mode);

struct CursorInfo {
    int start = 6, end = 7, width = 0;
    int attr = 0;  // -1 hidden
};
void VioGetCurType(CursorInfo& info);
void VioSetCurType(const CursorInfo& info);
void VioGetCurPos(int& row, int& col);
void VioSetCurPos(int row, int col);
// Reads n cells from (row, col) on; past the end of the screen nothing is read.
std::vector<Cell> VioReadCellStr(int row, int col, int n);
void VioSetState_BrightBackground();
// Writes text from (row, col) on with one attribute, wrapping at the row's end; writes at most
// maxCells cells (negative: no limit) and answers the number of cells written.
int VioWrtCharStrAtt(std::string_view utf8, int row, int col, uint8_t attr, int maxCells = -1);
void VioWrtNCell(Cell cell, int count, int row, int col);
// Moves the rectangle's contents lines up (or down); the freed lines take the fill cell. A lines
// count of -1 or a bottom/right past the screen clear the whole rectangle.
void VioScrollUp(int top, int left, int bottom, int right, int lines, Cell fill);
void VioScrollDn(int top, int left, int bottom, int right, int lines, Cell fill);

// Sends the cells that changed since the last present to the terminal (nothing on headless). A
// waiting KbdCharIn presents first; a read without waiting presents at most 30 times a second.
void VioPresent();
// As VioPresent, but at most 30 times a second; for progress during long work.
void VioPresentThrottled();
// Bytes written to the terminal since the console was opened (for the repaint-cost test).
uint64_t VioBytesWritten();

// ---- keyboard services ----------------------------------------------------------------------
// Shift-state word bits.
enum : uint16_t {
    kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08,
    kScrollLockOn = 0x10, kNumLockOn = 0x20, kCapsLockOn = 0x40, kInsertOn = 0x80,
};
// Status byte bits.
enum : uint8_t { kStatusShiftReport = 0x01, kStatusCharacter = 0x40 };

struct KbdKeyInfo {
    uint8_t chChar = 0;
    uint8_t chScan = 0;
    uint8_t fbStatus = 0;   // kStatusShiftReport: a modifier change without a key; kStatusCharacter: a key
    uint16_t fsState = 0;   // shift-state word at the time of the packet
    uint16_t code() const { return static_cast<uint16_t>(chScan << 8 | chChar); }
};
// A key packet with this code means the terminal changed size; VioGetMode tells the new size.
constexpr uint16_t kKeyResized = 0xFFFF;

enum : int { kKbdWait = 0, kKbdNoWait = 1 };
// One key packet. kKbdWait blocks until a key, a modifier change or a resize; kKbdNoWait answers
// at once with fbStatus 0 when nothing is there. Answers 0 or a return code.
// Headless: a waiting read on an empty queue answers kRcInputExhausted.
constexpr int kRcInputExhausted = 9999;
int KbdCharIn(KbdKeyInfo& key, int waitFlag);
// A read without waiting while the program works: a key typed meanwhile, fbStatus 0 when none.
// Headless: only the keys queued with HeadlessPushTypedMeanwhile, so the keys a test queued for
// the next question stay for it.
int KbdCharInMeanwhile(KbdKeyInfo& key);
// Current shift-state word without consuming input.
uint16_t KbdShiftState();
void KbdFlushBuffer();
// Raw keyboard mode on (save the user's terminal modes first) and the user's modes back. On a
// terminal the modes are taken when the console opens; KbdRestoreStatus gives the whole terminal back
// (keyboard protocols, cursor style, normal screen, modes) for a child program or the end, and
// KbdSetBinaryMode takes it again and repaints everything.
int KbdSaveStatus();
int KbdSetBinaryMode();
int KbdRestoreStatus();
void DosBeep(int frequency, int milliseconds);

// ---- headless backend controls (tests) --------------------------------------------------------
void HeadlessResize(int rows, int cols);          // as a terminal resize: queues kKeyResized
void HeadlessPushKeys(const std::vector<uint16_t>& codes, uint16_t shiftState = 0);
void HeadlessPushShift(uint16_t shiftState);      // a modifier change report
// Keys typed while the next run works: they arrive when KbdCharInMeanwhile first looks (flushes
// before that leave them), are seen only by it, and a flush after that drops them.
void HeadlessPushTypedMeanwhile(const std::vector<uint16_t>& codes);
int HeadlessPendingTypedMeanwhile();
void HeadlessSetShiftState(uint16_t shiftState);  // modifiers without a report
int HeadlessPendingKeys();
Cell HeadlessCell(int row, int col);
std::string HeadlessRowText(int row);             // the row's characters as UTF-8, wide tails skipped
int HeadlessBeeps();
int HeadlessLastBeepFrequency();                  // of the latest DosBeep, 0 before any
// KbdFlushBuffer keeps the queued keys on this backend (they stand for keys typed later); this
// counts the flushes instead.
int HeadlessFlushCount();
void HeadlessSetColourBits(int bits);             // 1: a monochrome-class screen for VioGetMode

// ---- text helpers ---------------------------------------------------------------------------
char32_t Cp437ToUnicode(uint8_t c);
std::string Cp437ToUtf8(std::string_view bytes);
// Cells a UTF-8 text takes on the terminal (invalid bytes count one cell each).
int TextCells(std::string_view utf8);
// The longest prefix of text that fits in cells; never splits a character.
std::string_view CutToCells(std::string_view utf8, int cells);

}  // namespace host
