// Keyboard input on the terminal: raw reads with poll, decoding with the key tables, and the held
// modifiers from the best source the terminal offers (kitty events, the Linux console's shift
// state, or the modifiers each key carries).
#include <errno.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include "platform/terminal/console_state.h"
#include "platform/terminal/key_decode.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_state.h"

namespace host::terminal {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLoneEscDelay{25};
constexpr milliseconds kModifierFallBack{800};  // legacy terminals: how long a modified key's modifiers show
constexpr milliseconds kConsolePoll{50};
constexpr milliseconds kProbeLimit{500};
constexpr int kRcTerminalGone = 109;  // the broken-pipe code of the keyboard service

uint16_t StateWord() { return terminalState.held | terminalState.locks; }

void PushPacket(uint16_t code, uint8_t status) {
    KbdKeyInfo key;
    key.chChar = static_cast<uint8_t>(code & 0xFF);
    key.chScan = static_cast<uint8_t>(code >> 8);
    key.fbStatus = status;
    key.fsState = StateWord();
    consoleState.keys.push_back(key);
}

void ReportIfChanged(uint16_t before) {
    if (StateWord() != before) PushPacket(0, kStatusShiftReport);
}

uint16_t HeldFromMods(uint8_t mods) {
    uint16_t held = 0;
    if (mods & keys::kModShift) held |= kLeftShift;
    if (mods & keys::kModCtrl) held |= kCtrl;
    if (mods & (keys::kModAlt | keys::kModMeta)) held |= kAlt;
    return held;
}

// Kitty: a key's modifiers correct the held set where a press or release event was missed.
void SyncHeld(uint8_t mods) {
    uint16_t& held = terminalState.held;
    if (mods & keys::kModShift) {
        if (!(held & (kLeftShift | kRightShift))) held |= kLeftShift;
    } else {
        held &= ~(kLeftShift | kRightShift);
    }
    held = (mods & keys::kModCtrl) ? (held | kCtrl) : (held & ~kCtrl);
    held = (mods & (keys::kModAlt | keys::kModMeta)) ? (held | kAlt) : (held & ~kAlt);
}

void SyncLocks(uint8_t mods) {
    terminalState.locks = static_cast<uint16_t>((terminalState.locks & kScrollLockOn) |
                                                ((mods & keys::kModCaps) ? kCapsLockOn : 0) |
                                                ((mods & keys::kModNum) ? kNumLockOn : 0));
}

void PollConsoleState() {
    uint16_t state;
    if (!ReadConsoleShiftState(state)) return;
    terminalState.held = state & (kLeftShift | kRightShift | kCtrl | kAlt);
    terminalState.locks = state & (kCapsLockOn | kNumLockOn | kScrollLockOn);
}

void ProcessEvent(const keys::KeyEvent& e) {
    const uint16_t before = StateWord();
    const KeyboardKind kind = terminalState.keyboard;
    switch (e.kind) {
        case keys::EventKind::Key:
            if (kind == KeyboardKind::Kitty) {
                SyncHeld(e.mods);
                if (e.locksKnown) SyncLocks(e.mods);
            } else if (kind == KeyboardKind::LinuxConsole) {
                PollConsoleState();
            } else {
                terminalState.held = HeldFromMods(e.mods);
                terminalState.decayArmed = terminalState.held != 0;
                terminalState.decayAt = Clock::now() + kModifierFallBack;
            }
            PushPacket(e.code, kStatusCharacter);
            return;
        case keys::EventKind::Release:
            if (kind != KeyboardKind::Kitty) return;
            SyncHeld(e.mods);
            if (e.locksKnown) SyncLocks(e.mods);
            break;
        case keys::EventKind::Modifier:
            if (kind != KeyboardKind::Kitty) return;
            if (e.modifierBit) {
                terminalState.held = e.pressed ? (terminalState.held | e.modifierBit)
                                               : (terminalState.held & ~e.modifierBit);
            } else if (e.locksKnown) {
                SyncLocks(e.mods);
            }
            break;
        case keys::EventKind::FocusOut:
            terminalState.held = 0;  // releases while away are never seen
            break;
        case keys::EventKind::FocusIn:
            return;
        case keys::EventKind::KittyFlagsReply:
            terminalState.sawKittyReply = true;
            return;
        case keys::EventKind::DeviceAttributes:
            terminalState.sawDeviceAttributes = true;
            // Every terminal answers the attributes request; the kitty answer, where there is one,
            // comes first.
            if (terminalState.probing) EndProbe();
            return;
        case keys::EventKind::CursorStyleReply:
            if (e.value >= 0) terminalState.userCursorStyle = e.value;
            return;
    }
    ReportIfChanged(before);
}

keys::DecodeConfig Config() {
    keys::DecodeConfig config;
    config.eraseChar = terminalState.eraseChar;
    config.rxvtFunctionKeys = terminalState.rxvtFunctionKeys;
    return config;
}

// True when the terminal has sent bytes that are not read yet.
bool InputWaiting(int timeoutMs = 0) {
    pollfd fd = {terminalState.inFd, POLLIN, 0};
    return poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN);
}

// Reads whatever the terminal has sent, without waiting; false when the terminal is gone.
bool ReadWaiting() {
    while (InputWaiting()) {
        char buffer[4096];
        const ssize_t got = read(terminalState.inFd, buffer, sizeof buffer);
        if (got <= 0) return got < 0 && (errno == EAGAIN || errno == EINTR);
        terminalState.pending.append(buffer, static_cast<size_t>(got));
        terminalState.lastByte = Clock::now();
    }
    return true;
}

void DecodePending() {
    const keys::DecodeConfig config = Config();
    // The terminal is quiet only when nothing more waits to be read: bytes of a sequence that sat
    // unread for a while are still its tail, not keys of their own.
    const bool timedOut = !terminalState.pending.empty() &&
                          Clock::now() - terminalState.lastByte >= kLoneEscDelay && !InputWaiting();
    std::vector<keys::KeyEvent> events;
    std::string_view rest = terminalState.pending;
    size_t usedTotal = 0;
    while (!rest.empty()) {
        const size_t used = keys::DecodeKeys(rest, timedOut, config, events);
        if (used == 0) break;
        rest.remove_prefix(used);
        usedTotal += used;
    }
    terminalState.pending.erase(0, usedTotal);
    for (const keys::KeyEvent& e : events) ProcessEvent(e);
}

// Modifier changes that come from time rather than from bytes; answers true when it queued one.
bool CheckIdleModifiers() {
    const uint16_t before = StateWord();
    const Clock::time_point now = Clock::now();
    if (terminalState.keyboard == KeyboardKind::LinuxConsole) {
        if (now >= terminalState.nextConsolePoll) {
            PollConsoleState();
            terminalState.nextConsolePoll = now + kConsolePoll;
        }
    } else if (terminalState.decayArmed && now >= terminalState.decayAt) {
        terminalState.decayArmed = false;
        terminalState.held = 0;
    }
    ReportIfChanged(before);
    return StateWord() != before;
}

int MillisecondsUntil(Clock::time_point t) {
    const auto left = std::chrono::duration_cast<milliseconds>(t - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 1, 60000));
}

bool PopPacket(KbdKeyInfo& key) {
    if (consoleState.keys.empty()) return false;
    key = consoleState.keys.front();
    consoleState.keys.pop_front();
    consoleState.shiftState = key.fsState;
    return true;
}

}  // namespace

int PumpInput(int timeoutMs) {
    pollfd fds[2] = {{terminalState.inFd, POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
    const int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
    if (n < 0) return errno == EINTR ? 0 : kRcTerminalGone;
    if (fds[1].fd >= 0 && fds[1].revents && signals::TakeResize()) CheckWindowSize();
    if (fds[0].revents & POLLIN) {
        char buffer[4096];
        const ssize_t got = read(terminalState.inFd, buffer, sizeof buffer);
        if (got > 0) {
            terminalState.pending.append(buffer, static_cast<size_t>(got));
            terminalState.lastByte = Clock::now();
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            return kRcTerminalGone;
        }
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        return kRcTerminalGone;
    }
    DecodePending();
    if (terminalState.probing && Clock::now() >= terminalState.probeUntil) EndProbe();
    return 0;
}

void SettleProbe() {
    while (terminalState.probing)
        if (PumpInput(MillisecondsUntil(terminalState.probeUntil)) != 0) EndProbe();
}

int CharIn(KbdKeyInfo& key, int waitFlag) {
    bool presented = false;
    for (;;) {
        DecodePending();
        if (PopPacket(key)) return 0;
        if (CheckIdleModifiers()) continue;
        if (waitFlag != kKbdWait) {
            VioPresentThrottled();
            if (int rc = PumpInput(0)) return rc;
            if (PopPacket(key)) return 0;
            key = KbdKeyInfo{};
            key.fsState = StateWord();
            return 0;
        }
        if (!presented) {
            Present();
            presented = true;
        }
        int timeout = -1;
        auto limit = [&](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
        if (!terminalState.pending.empty()) limit(MillisecondsUntil(terminalState.lastByte + kLoneEscDelay));
        if (terminalState.keyboard == KeyboardKind::LinuxConsole) limit(static_cast<int>(kConsolePoll.count()));
        if (terminalState.decayArmed) limit(MillisecondsUntil(terminalState.decayAt));
        if (terminalState.probing) limit(MillisecondsUntil(terminalState.probeUntil));
        if (int rc = PumpInput(timeout)) return rc;
    }
}

uint16_t ShiftState() {
    if (consoleState.open && !terminalState.suspended) {
        PumpInput(0);
        CheckIdleModifiers();
    }
    return StateWord();
}

void FlushInput() {
    // Whole keys only: what has arrived is decoded and its keys thrown away. A sequence cut short
    // gets the lone-Esc delay to arrive whole and goes too; its tail must not come later as letters.
    ReadWaiting();
    std::vector<keys::KeyEvent> events;
    size_t taken = keys::DecodeWholeKeys(terminalState.pending, Config(), events);
    terminalState.pending.erase(0, taken);
    if (!terminalState.pending.empty() && InputWaiting(static_cast<int>(kLoneEscDelay.count()))) {
        ReadWaiting();
        taken = keys::DecodeWholeKeys(terminalState.pending, Config(), events);
        terminalState.pending.erase(0, taken);
    }
    // Modifier and lock reports among them still count: the keys held are what they say.
    for (const keys::KeyEvent& e : events) ProcessEvent(e);
    std::erase_if(consoleState.keys, [](const KbdKeyInfo& k) { return k.code() != kKeyResized; });
}

void CheckWindowSize() {
    int rows, cols;
    if (!ReadWindowSize(rows, cols)) return;
    if (rows == consoleState.rows && cols == consoleState.cols) return;
    ApplyResize(rows, cols);
    PushPacket(kKeyResized, kStatusCharacter);
}

bool ReadConsoleShiftState(uint16_t& state) {
    char arg = 6;  // TIOCLINUX subcode: the shift state
    if (ioctl(terminalState.inFd, TIOCLINUX, &arg) != 0) return false;
    const auto shift = static_cast<unsigned char>(arg);
    state = 0;
    // bits: 0 shift, 1 AltGr, 2 ctrl, 3 alt, 4 left shift, 5 right shift, 6 left ctrl, 7 right ctrl
    if (shift & 0x20) state |= kRightShift;
    if ((shift & 0x10) || ((shift & 0x01) && !(shift & 0x20))) state |= kLeftShift;
    if (shift & 0x04) state |= kCtrl;
    if (shift & 0x08) state |= kAlt;
    char leds = 0;
    if (ioctl(terminalState.inFd, KDGKBLED, &leds) == 0) {
        if (leds & K_CAPSLOCK) state |= kCapsLockOn;
        if (leds & K_NUMLOCK) state |= kNumLockOn;
        if (leds & K_SCROLLLOCK) state |= kScrollLockOn;
    }
    return true;
}

std::string KeyProtocolResetBytes() {
    std::string bytes;
    if (terminalState.keyboard == KeyboardKind::Kitty) bytes += "\x1b[<u\x1b[?1004l";
    if (terminalState.modifyOtherKeys) bytes += "\x1b[>4m";
    return bytes;
}

void EnableKeyProtocols() {
    if (terminalState.keyboard == KeyboardKind::Kitty) {
        // disambiguate, event types, alternate keys, all keys as escapes, associated text
        WriteTty("\x1b[>31u\x1b[?1004h");
    } else if (terminalState.keyboard == KeyboardKind::Legacy) {
        WriteTty("\x1b[>4;1m");
        terminalState.modifyOtherKeys = true;
    }
}

void DisableKeyProtocols() {
    WriteTty(KeyProtocolResetBytes());
    terminalState.modifyOtherKeys = false;
}

void ProbeKeyboard() {
    uint16_t state;
    if (ReadConsoleShiftState(state)) {
        terminalState.keyboard = KeyboardKind::LinuxConsole;
        return;
    }
    terminalState.keyboard = KeyboardKind::Legacy;
    terminalState.sawKittyReply = terminalState.sawDeviceAttributes = false;
    // The user's cursor style, to give it back at the end, where the terminal has styles to ask about.
    const std::string styleQuery = terminalState.strings.cursorStyle.empty() ? "" : "\x1bP$q q\x1b\\";
    // Nothing on the first screen depends on the answer: it is not waited for. Keys typed before
    // it comes are read as a legacy terminal sends them, which is what they are until then.
    if (!WriteTty(styleQuery + "\x1b[?u\x1b[c")) {
        EndProbe();
        return;
    }
    terminalState.probing = true;
    terminalState.probeUntil = Clock::now() + kProbeLimit;
}

void Beep(int frequency, int milliseconds) {
    if (terminalState.keyboard == KeyboardKind::LinuxConsole && frequency > 0) {
        const unsigned long arg = (static_cast<unsigned long>(milliseconds) << 16) |
                                  (1193180UL / static_cast<unsigned long>(frequency));
        if (ioctl(terminalState.outFd, KDMKTONE, arg) == 0) return;
    }
    WriteTty("\a");
}

}  // namespace host::terminal
