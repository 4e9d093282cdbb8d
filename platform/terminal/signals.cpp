// Signal handling for the terminal backend.
#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace host::signals {

namespace {

// Signals that end the program: the terminal is given back before they take effect. The first
// four always; the rest (crashes among them) only where nobody has set them up already, so a
// debugger's or sanitizer's own handler keeps working.
constexpr int kTerminating[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                SIGILL, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ};
// Counts from the front of kTerminating, so reordering that list changes which signals Install
// takes over unconditionally and Hold blocks.
constexpr size_t kAlwaysHandled = 4;
constexpr size_t kTerminatingCount = sizeof kTerminating / sizeof kTerminating[0];
constexpr size_t kMaxRestore = 512;

// One instance for the whole process, because a signal handler gets no argument through which to
// reach an object.
struct SignalState {
    bool installed = false;
    int pipeFds[2] = {-1, -1};
    int inFd = 0, outFd = 1;
    // Read by the handler: plain buffers, filled before the handlers go in.
    char restore[kMaxRestore] = {};
    volatile size_t restoreLength = 0;
    struct termios saved {};
    bool haveSaved = false;
    struct sigaction previousWinch {};
    struct sigaction previous[kTerminatingCount] {};
    bool handled[kTerminatingCount] = {};
    std::atomic<bool> resized{false};
};
SignalState signalState;

void OnResize(int) {
    // The interrupted code may be about to read errno, as PumpInput does after poll, and write can
    // change it.
    const int savedErrno = errno;
    signalState.resized.store(true);
    const char byte = 'W';
    [[maybe_unused]] ssize_t n = write(signalState.pipeFds[1], &byte, 1);
    errno = savedErrno;
}

void OnTerminate(int sig) {
    size_t length = signalState.restoreLength;
    const char* p = signalState.restore;
    // A short write continues where it stopped; an error ends the loop, and the terminal modes are
    // still put back.
    while (length > 0) {
        ssize_t n = write(signalState.outFd, p, length);
        if (n <= 0) break;
        p += n;
        length -= static_cast<size_t>(n);
    }
    if (signalState.haveSaved) tcsetattr(signalState.inFd, TCSANOW, &signalState.saved);
    signal(sig, SIG_DFL);
    raise(sig);  // delivered when the handler returns: the status says which signal ended us
}

}  // namespace

void SetRestoreBytes(const std::string& restoreBytes) {
    const size_t length = restoreBytes.size() < kMaxRestore ? restoreBytes.size() : kMaxRestore;
    // The length is 0 during the copy, so a handler interrupting it finds nothing to write rather
    // than a mix of old and new bytes.
    signalState.restoreLength = 0;
    std::memcpy(signalState.restore, restoreBytes.data(), length);
    signalState.restoreLength = length;
}

int Install(int inFd, int outFd, const std::string& restoreBytes, const void* savedTermios) {
    // Without this, a second Install would record our own handlers as the previous ones.
    if (signalState.installed) Uninstall();
    // Non-blocking at both ends: a full pipe cannot stall OnResize, and the read loop in
    // TakeResize ends once the pipe is empty. A failure returns before any handler has changed.
    if (pipe2(signalState.pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) return errno;
    signalState.inFd = inFd;
    signalState.outFd = outFd;
    signalState.haveSaved = savedTermios != nullptr;
    if (savedTermios) std::memcpy(&signalState.saved, savedTermios, sizeof signalState.saved);
    SetRestoreBytes(restoreBytes);
    signalState.resized.store(false);

    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = OnResize;
    sigaction(SIGWINCH, &sa, &signalState.previousWinch);
    sa.sa_handler = OnTerminate;
    // Added after the SIGWINCH handler is in, so only OnTerminate holds these back; a second one
    // cannot cut into its writes.
    for (int sig : kTerminating) sigaddset(&sa.sa_mask, sig);
    for (size_t i = 0; i < kTerminatingCount; ++i) {
        struct sigaction& old = signalState.previous[i];
        sigaction(kTerminating[i], nullptr, &old);
        // An ignored signal is not at its default either, so an ignored SIGPIPE stays ignored.
        const bool isDefault = !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
        signalState.handled[i] = i < kAlwaysHandled || isDefault;
        if (signalState.handled[i]) sigaction(kTerminating[i], &sa, nullptr);
    }
    signalState.installed = true;
    return 0;
}

void Uninstall() {
    if (!signalState.installed) return;
    // Handlers go back before the pipe closes; otherwise a late resize could write to a closed or
    // reused descriptor.
    sigaction(SIGWINCH, &signalState.previousWinch, nullptr);
    for (size_t i = 0; i < kTerminatingCount; ++i)
        if (signalState.handled[i]) sigaction(kTerminating[i], &signalState.previous[i], nullptr);
    close(signalState.pipeFds[0]);
    close(signalState.pipeFds[1]);
    signalState.pipeFds[0] = signalState.pipeFds[1] = -1;
    signalState.installed = false;
}

// Hold keeps the mask in a 128-byte array so that the header needs no signal.h; a larger sigset_t
// would overrun it.
static_assert(sizeof(sigset_t) <= 128);

Hold::Hold() {
    sigset_t block;
    sigemptyset(&block);
    for (size_t i = 0; i < kAlwaysHandled; ++i) sigaddset(&block, kTerminating[i]);
    // The other terminating signals that can come from outside; crashes are never held.
    for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ}) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, reinterpret_cast<sigset_t*>(saved_));
}

// Restores the saved mask instead of unblocking, so an inner Hold leaves the outer one's signals
// blocked.
Hold::~Hold() { sigprocmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(saved_), nullptr); }

int WakeFd() { return signalState.pipeFds[0]; }

// Drains before taking the flag: in the reverse order, a resize between the two steps would lose
// its wake-up byte while its flag stayed set.
bool TakeResize() {
    char buffer[64];
    if (signalState.pipeFds[0] >= 0)
        while (read(signalState.pipeFds[0], buffer, sizeof buffer) > 0) {
        }
    return signalState.resized.exchange(false);
}

}  // namespace host::signals
