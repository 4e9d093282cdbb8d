#pragma once
// Host console services: the video (Vio*) and keyboard (Kbd*) services the program draws and reads
// with, on two backends behind one interface: a real terminal (ncursesw for output, raw reads of the
// terminal for keys) and a headless in-memory grid whose size, keys and modifiers a test sets.
//
// Text is UTF-8. Characters that the program names by code page 437 (box parts, mark characters of
// the settings) are converted with Cp437ToUnicode before they are written. Bytes that are not valid
// UTF-8 show as U+FFFD. A wide character takes two cells; the second holds WideTail.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

constexpr char32_t WideTail = 0xFFFFFFFF;

struct Cell {
    char32_t ch = U' ';
    uint8_t attr = 0x07;  // background high nibble, foreground low nibble, 16 colours each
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

// Sends the cells that changed since the last present to the terminal (nothing on headless).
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
// Current shift-state word without consuming input.
uint16_t KbdShiftState();
void KbdFlushBuffer();
// Raw keyboard mode on (save the user's terminal modes first) and the user's modes back.
int KbdSaveStatus();
int KbdSetBinaryMode();
int KbdRestoreStatus();
void DosBeep(int frequency, int milliseconds);

// ---- headless backend controls (tests) --------------------------------------------------------
void HeadlessResize(int rows, int cols);          // as a terminal resize: queues kKeyResized
void HeadlessPushKeys(const std::vector<uint16_t>& codes, uint16_t shiftState = 0);
void HeadlessPushShift(uint16_t shiftState);      // a modifier change report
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
