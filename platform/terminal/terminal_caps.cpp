// Control strings from terminfo. Kept in one file: term.h defines macros with common names.
#include "platform/terminal/terminal_state.h"

// After every other header: term.h defines macros with common names (lines, columns...).
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace host::terminal {

namespace {

// Terminfo strings may carry padding ("$<5>"), which is for tputs, not for a plain write.
std::string WithoutPadding(const char* s) {
    std::string out;
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end && *end != '>') ++end;
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string Capability(const char* name) { return WithoutPadding(tigetstr(const_cast<char*>(name))); }

}  // namespace

bool TerminalTypeKnown(const char* term) {
    if (term == nullptr || *term == '\0') return false;
    TERMINAL* previous = cur_term;
    int error = 0;
    if (setupterm(const_cast<char*>(term), terminalState.outFd, &error) != OK) {
        set_curterm(previous);
        return false;
    }
    TERMINAL* probe = set_curterm(previous);
    del_curterm(probe);
    return true;
}

bool TerminalCanPlaceCursor(const char* term) {
    TERMINAL* previous = cur_term;
    int error = 0;
    if (setupterm(const_cast<char*>(term), terminalState.outFd, &error) != OK) {
        set_curterm(previous);
        return false;
    }
    const bool can = !Capability("cup").empty();
    TERMINAL* probe = set_curterm(previous);
    del_curterm(probe);
    return can;
}

void LoadTerminalStrings() {
    TerminalStrings& s = terminalState.strings;
    s.cursorStyle = Capability("Ss");
    s.cursorStyleReset = Capability("Se");
    s.leaveAltScreen = Capability("rmcup");
    s.showCursor = Capability("cnorm");
    s.resetAttributes = Capability("sgr0");
    s.clearScreen = Capability("clear");
    // Terminals that take cursor styles but whose entry does not say how to reset them.
    if (!s.cursorStyle.empty() && s.cursorStyleReset.empty()) s.cursorStyleReset = "\x1b[0 q";
}

std::string CursorStyleString(int style) {
    if (terminalState.strings.cursorStyle.empty()) return {};
    const char* s = tiparm(terminalState.strings.cursorStyle.c_str(), style);
    return WithoutPadding(s);
}

}  // namespace host::terminal
