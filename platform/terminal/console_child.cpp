// Handing the console to a child program and back, on either backend.
#include "platform/terminal/child.h"
#include "platform/terminal/console_state.h"
#include "platform/terminal/terminal_backend.h"

namespace host {

namespace {
// The withUser flag records who holds the screen; ConsoleToUser and ConsoleToProgram return at
// once when it already has their value. Writing to the user's screen or reading a key there hands
// the console over first, and it stays with the user until ConsoleToProgram. Headless text
// collects in userScreen.
bool OnTerminal() { return consoleState.open && consoleState.backend == Backend::Terminal; }
}  // namespace

void ConsoleToUser() {
    if (consoleState.withUser) return;
    consoleState.withUser = true;
    if (OnTerminal()) terminal::HandToUser();
}

void ConsoleAfterChild() {
    ConsoleToUser();
    // Runs even when the user already held the console and ConsoleToUser returned early.
    if (OnTerminal()) terminal::UserModesAgain();
}

void ConsoleToProgram() {
    if (!consoleState.withUser) return;
    consoleState.withUser = false;
    if (OnTerminal()) terminal::TakeBack();
}

bool ConsoleWithUser() { return consoleState.withUser; }

void UserScreenWrite(std::string_view text) {
    ConsoleToUser();
    if (OnTerminal())
        terminal::WriteUserScreen(text);
    else
        consoleState.userScreen += text;
}

void UserScreenEndNotice() {
    if (OnTerminal())
        terminal::WipeUserLine();
    else
        consoleState.userScreen += '\n';
}

int UserScreenKey() {
    ConsoleToUser();
    if (OnTerminal()) return terminal::UserKey();
    if (consoleState.keys.empty()) return kRcInputExhausted;
    // Any queued packet counts as the key, a resize or shift report included.
    consoleState.keys.pop_front();
    return 0;
}

std::string HeadlessUserScreenText() { return consoleState.userScreen; }

}  // namespace host
