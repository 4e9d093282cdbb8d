// TEMPORARY: replaced by the terminal backend in the next commit.
#include "platform/terminal_backend.h"

namespace host::terminal {
int Open(std::string* reason) {
    if (reason) *reason = "The terminal backend is not available yet.";
    return 1;
}
void Close() {}
void Present() {}
int CharIn(KbdKeyInfo& key, int) { key = KbdKeyInfo{}; return 0; }
uint16_t ShiftState() { return 0; }
void FlushInput() {}
int SaveModes() { return 0; }
int SetRawMode() { return 0; }
int RestoreModes() { return 0; }
void Beep(int, int) {}
}  // namespace host::terminal
