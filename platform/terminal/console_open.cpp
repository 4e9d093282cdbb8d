// Opening and closing the console on either backend, and presenting.
#include <chrono>

#include "platform/terminal/console.h"
#include "platform/terminal/console_state.h"
#include "platform/terminal/terminal_backend.h"

namespace host {

// A console still open is closed before the state is reset, because ConsoleClose needs the open
// flag and backend that the reset wipes. Headless opens directly at the given size; for a
// terminal, rows and cols go unused and terminal::Open decides the result. Presenting reaches only
// an open terminal.
int ConsoleOpen(Backend backend, int rows, int cols, std::string* reason) {
    if (consoleState.open) ConsoleClose();
    ResetConsoleState();
    consoleState.backend = backend;
    if (backend == Backend::Headless) {
        ResizeGrid(rows, cols);
        consoleState.open = true;
        return 0;
    }
    return terminal::Open(reason);
}

void ConsoleClose() {
    if (!consoleState.open) return;
    if (consoleState.backend == Backend::Terminal) terminal::Close();
    consoleState.open = false;
}

bool ConsoleIsOpen() { return consoleState.open; }
Backend ConsoleBackend() { return consoleState.backend; }

void VioPresent() {
    if (consoleState.open && consoleState.backend == Backend::Terminal) terminal::Present();
}

void VioPresentThrottled() {
    using Clock = std::chrono::steady_clock;
    // One time for all callers, kept across reopening; a direct VioPresent does not move it.
    static Clock::time_point last;
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(33)) return;
    last = now;
    VioPresent();
}

uint64_t VioBytesWritten() { return consoleState.bytesWritten; }

}  // namespace host
