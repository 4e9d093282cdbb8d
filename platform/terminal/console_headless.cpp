// Controls of the headless backend: what a test sets and reads instead of a terminal.
#include "platform/terminal/console.h"
#include "platform/terminal/console_state.h"
#include "platform/terminal/console_text.h"

namespace host {

namespace {
// Tests queue input packets here and read the screen back from the grid that the drawing services
// fill. A code splits into character (low byte) and scan code (high byte): 0x3B00 gives scan 0x3B,
// character 0. Keys, resizes and shift reports share one queue and arrive in the order pushed,
// while keys typed during work wait in queues of their own.
KbdKeyInfo Packet(uint16_t code, uint8_t status, uint16_t shiftState) {
    KbdKeyInfo key;
    key.chChar = static_cast<uint8_t>(code & 0xFF);
    key.chScan = static_cast<uint8_t>(code >> 8);
    key.fbStatus = status;
    key.fsState = shiftState;
    return key;
}
}  // namespace

void HeadlessResize(int rows, int cols) {
    // The grid changes at once, so VioGetMode gives the new size while older keys are still queued
    // ahead of the packet.
    ResizeGrid(rows, cols);
    consoleState.keys.push_back(Packet(kKeyResized, kStatusCharacter, consoleState.shiftState));
}

void HeadlessPushKeys(const std::vector<uint16_t>& codes, uint16_t shiftState) {
    for (uint16_t code : codes) consoleState.keys.push_back(Packet(code, kStatusCharacter, shiftState));
}

void HeadlessPushTypedMeanwhile(const std::vector<uint16_t>& codes) {
    for (uint16_t code : codes)
        consoleState.meanwhileHeld.push_back(Packet(code, kStatusCharacter, consoleState.shiftState));
}

int HeadlessPendingTypedMeanwhile() {
    // Counts both queues, since held keys move to typedMeanwhile only when KbdCharInMeanwhile
    // finds that one empty.
    return static_cast<int>(consoleState.typedMeanwhile.size() + consoleState.meanwhileHeld.size());
}

void HeadlessPushShift(uint16_t shiftState) {
    // The state becomes current only when ReadPacket takes this packet; HeadlessSetShiftState
    // changes it immediately.
    consoleState.keys.push_back(Packet(0, kStatusShiftReport, shiftState));
}

void HeadlessSetShiftState(uint16_t shiftState) { consoleState.shiftState = shiftState; }

int HeadlessPendingKeys() { return static_cast<int>(consoleState.keys.size()); }

Cell HeadlessCell(int row, int col) {
    if (row < 0 || col < 0 || row >= consoleState.rows || col >= consoleState.cols) return Cell{};
    return GridCell(row, col);
}

std::string HeadlessRowText(int row) {
    std::string out;
    if (row < 0 || row >= consoleState.rows) return out;
    for (int c = 0; c < consoleState.cols; ++c) {
        const Cell& cell = GridCell(row, c);
        if (cell.ch == WideTail) continue;
        AppendUtf8(out, cell.ch);
        if (cell.mark) AppendUtf8(out, cell.mark);
    }
    return out;
}

int HeadlessBeeps() { return consoleState.beeps; }
int HeadlessLastBeepFrequency() { return consoleState.lastBeepFrequency; }
int HeadlessFlushCount() { return consoleState.flushes; }
void HeadlessSetColourBits(int bits) { consoleState.colourBits = bits; }

}  // namespace host
