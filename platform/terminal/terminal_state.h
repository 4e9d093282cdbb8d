#pragma once
// State of the terminal backend, shared by its files (terminal_*.cpp) only.
#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/console.h"

struct screen;  // ncurses' SCREEN

namespace host::terminal {

using Clock = std::chrono::steady_clock;

enum class KeyboardKind { Legacy, Kitty, LinuxConsole };

// The terminal's control strings the backend sends itself (from terminfo), padding removed.
struct TerminalStrings {
    std::string cursorStyle;       // Ss, with %p1 the style number; empty where the terminal has none
    std::string cursorStyleReset;  // Se
    std::string leaveAltScreen;    // rmcup
    std::string showCursor;        // cnorm
    std::string resetAttributes;   // sgr0
    std::string clearScreen;       // clear
};

struct TerminalState {
    int inFd = 0;
    int outFd = 1;
    struct termios saved {};
    bool haveSaved = false;
    screen* curses = nullptr;
    bool suspended = false;  // the user's modes and screen are back (a child runs, or closing)
    bool utf8 = true;        // the character set ncurses writes in can show any character
    std::string ctypeLocale;
    TerminalStrings strings;

    // output
    std::vector<Cell> shown;  // what the terminal shows; differs from the grid until presented
    bool repaintAll = true;
    int appliedCursorStyle = -1;  // 0 hidden, 2 block, 4 underline
    std::array<int, 256> pairOf{};
    std::array<bool, 256> pairKnown{};

    // input
    KeyboardKind keyboard = KeyboardKind::Legacy;
    bool modifyOtherKeys = false;
    uint8_t eraseChar = 0x7F;
    bool rxvtFunctionKeys = false;   // TERM is an rxvt: its own numbers for shifted function keys
    std::string pending;             // bytes read but not decoded yet
    Clock::time_point lastByte{};
    uint16_t held = 0;               // held modifiers: kLeftShift, kRightShift, kCtrl, kAlt
    uint16_t locks = 0;              // kCapsLockOn, kNumLockOn, kScrollLockOn
    bool decayArmed = false;         // legacy terminals: modifiers seen with a key fall back later
    Clock::time_point decayAt{};
    Clock::time_point nextConsolePoll{};
    bool sawKittyReply = false;
    bool sawDeviceAttributes = false;
    bool probing = false;            // the keyboard probe went out and its answer is not in yet
    Clock::time_point probeUntil{};  // a terminal silent until then answers no probe
    int userCursorStyle = -1;        // the style the terminal reported before we changed it, or -1
};
extern TerminalState terminalState;

// Writes bytes straight to the terminal (counted in VioBytesWritten); answers false on failure.
bool WriteTty(std::string_view bytes);
// Bytes this process has written so far (all files), to measure what ncurses sends.
uint64_t ProcessBytesWritten();
// Reads the terminal's size; answers false when it cannot be read.
bool ReadWindowSize(int& rows, int& cols);

// terminal_caps.cpp: fills terminalState.strings from terminfo; SetCursorStyleString answers Ss
// for a style.
void LoadTerminalStrings();
std::string CursorStyleString(int style);
// Whether terminfo knows TERM (without printing anything).
bool TerminalTypeKnown(const char* term);
// Whether terminfo says how to move the cursor to a row and column on it.
bool TerminalCanPlaceCursor(const char* term);

// terminal_screen.cpp
void SetUpColours();
void ForceRepaint();
// Refits ncurses and the grid to a new terminal size.
void ApplyResize(int rows, int cols);

// terminal_input.cpp
// Reads what the terminal sent (waiting up to timeoutMs, -1 forever) and turns complete units into
// packets; answers a nonzero code when the terminal is gone.
int PumpInput(int timeoutMs);
// The Linux console's modifier and lock state, when it can be read.
bool ReadConsoleShiftState(uint16_t& state);
// Sends what the keyboard protocols need after the screen is taken / before it is given back.
void EnableKeyProtocols();
void DisableKeyProtocols();
std::string KeyProtocolResetBytes();
// Refits to the terminal's size when it changed, and queues the resize packet.
void CheckWindowSize();
// Asks the terminal about the kitty keyboard protocol and its cursor style, without waiting: the
// answer is taken by the input reader whenever it comes, and the probe ends with it (EndProbe).
void ProbeKeyboard();
// terminal_open.cpp: the probe is over (answered or given up): sets terminalState.keyboard and
// turns the keyboard protocols on.
void EndProbe();
// Waits (up to the probe's limit) for an answer still to come, so that it never reaches anyone else.
void SettleProbe();

}  // namespace host::terminal
