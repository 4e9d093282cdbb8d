// The keyboard services on either backend. The headless backend answers from the packets a test
// queued; a waiting read that finds none answers kRcInputExhausted so a test never hangs.
#include "platform/terminal/console.h"
#include "platform/terminal/console_state.h"
#include "platform/fault_env.h"
#include "platform/terminal/terminal_backend.h"

namespace host {

namespace {
bool OnTerminal() { return consoleState.open && consoleState.backend == Backend::Terminal; }

int ReadPacket(KbdKeyInfo& key, int waitFlag) {
    if (OnTerminal()) return terminal::CharIn(key, waitFlag);
    if (consoleState.keys.empty()) {
        key = KbdKeyInfo{};
        key.fsState = consoleState.shiftState;
        return waitFlag == kKbdWait ? kRcInputExhausted : 0;
    }
    key = consoleState.keys.front();
    consoleState.keys.pop_front();
    consoleState.shiftState = key.fsState;
    return 0;
}

// The test switch counts only reads that carry a key, so a test knows which typed key fails.
bool DeliversKey(const KbdKeyInfo& key) {
    return (key.fbStatus & kStatusCharacter) && !(key.fbStatus & kStatusShiftReport) && key.code() != kKeyResized;
}
}  // namespace

int KbdCharIn(KbdKeyInfo& key, int waitFlag) {
    const int rc = ReadPacket(key, waitFlag);
    if (rc == 0 && KeyFaultArmed() && DeliversKey(key)) return KeyFaultCheck();
    return rc;
}

int KbdCharInMeanwhile(KbdKeyInfo& key) {
    if (OnTerminal()) {
        // Asked between every two files of a run: the terminal is looked at again only after a
        // moment no typist notices, not with a system call for each small file.
        const auto now = std::chrono::steady_clock::now();
        if (now - consoleState.nothingTypedAt < std::chrono::milliseconds(5)) {
            key = KbdKeyInfo{};
            key.fsState = consoleState.shiftState;
            return 0;
        }
        const int rc = KbdCharIn(key, kKbdNoWait);
        if (rc == 0 && key.fbStatus == 0) consoleState.nothingTypedAt = now;
        return rc;
    }
    key = KbdKeyInfo{};
    key.fsState = consoleState.shiftState;
    if (consoleState.typedMeanwhile.empty()) std::swap(consoleState.typedMeanwhile, consoleState.meanwhileHeld);
    if (consoleState.typedMeanwhile.empty()) return 0;
    key = consoleState.typedMeanwhile.front();
    consoleState.typedMeanwhile.pop_front();
    return 0;
}

uint16_t KbdShiftState() {
    if (OnTerminal()) return terminal::ShiftState();
    return consoleState.shiftState;
}

// Keys a test queued stand for keys typed after the flush, so the headless flush only counts (and
// drops the keys typed while the program worked).
void KbdFlushBuffer() {
    if (OnTerminal()) {
        terminal::FlushInput();
        return;
    }
    ++consoleState.flushes;
    consoleState.typedMeanwhile.clear();
}

int KbdSaveStatus() { return OnTerminal() ? terminal::SaveModes() : 0; }
int KbdSetBinaryMode() { return OnTerminal() ? terminal::SetRawMode() : 0; }
int KbdRestoreStatus() { return OnTerminal() ? terminal::RestoreModes() : 0; }

void DosBeep(int frequency, int milliseconds) {
    ++consoleState.beeps;
    consoleState.lastBeepFrequency = frequency;
    if (OnTerminal()) terminal::Beep(frequency, milliseconds);
}

}  // namespace host
