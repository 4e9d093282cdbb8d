// Presenting the grid on the terminal through ncursesw: only cells that changed since the last
// present are handed over, and ncurses sends only what differs from what the terminal shows.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <clocale>
#include <cstring>

#include "platform/console_state.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_state.h"

namespace host::terminal {

namespace {

// PC colour numbers (BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGREY) to ANSI ones.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool cachedBright = false;

struct Look {
    int pair = 0;
    attr_t attrs = A_NORMAL;
};

Look LookOf(uint8_t attr) {
    int fg = attr & 0x0F;
    int bg = attr >> 4;
    Look look;
    if (!consoleState.brightBackground && bg >= 8) {
        bg &= 7;  // the high bit blinks until bright backgrounds are switched on
        look.attrs |= A_BLINK;
    }
    if (consoleState.colourBits == 1) {
        // Monochrome class: a lit background is reverse video, a bright foreground bold, and
        // foreground 1 on black the underline of a monochrome adapter.
        if ((bg & 7) != 0) look.attrs |= A_REVERSE;
        if (fg & 8) look.attrs |= A_BOLD;
        if ((bg & 7) == 0 && (fg & 7) == 1) look.attrs |= A_UNDERLINE;
        return look;
    }
    int cf, cb;
    if (COLORS >= 16) {
        cf = kPcToAnsi[fg & 7] + (fg & 8);
        cb = kPcToAnsi[bg & 7] + (bg & 8);
    } else {
        cf = kPcToAnsi[fg & 7];
        cb = kPcToAnsi[bg & 7];
        if (fg & 8) look.attrs |= A_BOLD;
    }
    if (cachedBright != consoleState.brightBackground) {
        terminalState.pairKnown.fill(false);
        cachedBright = consoleState.brightBackground;
    }
    if (!terminalState.pairKnown[attr]) {
        const int pair = alloc_pair(cf, cb);
        terminalState.pairOf[attr] = pair < 0 ? 0 : pair;
        terminalState.pairKnown[attr] = true;
    }
    look.pair = terminalState.pairOf[attr];
    return look;
}

// Other code may switch the locale's character type back; ncurses converts with it.
void KeepCharacterSet() {
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    if (!terminalState.ctypeLocale.empty() && (now == nullptr || terminalState.ctypeLocale != now))
        std::setlocale(LC_CTYPE, terminalState.ctypeLocale.c_str());
}

void PutCell(int row, int col, const Cell& cell) {
    char32_t ch = cell.ch;
    if (!terminalState.utf8 && ch >= 0x80) ch = U'?';
    const Look look = LookOf(cell.attr);
    wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, look.attrs, static_cast<short>(look.pair), nullptr);
    mvwadd_wchnstr(stdscr, row, col, &cc, 1);
}

int CursorStyleOf(const CursorInfo& c) {
    if (c.attr == -1) return 0;
    return c.end - c.start >= 2 ? 2 : 4;  // a tall shape is the insert block, a thin one the underline
}

}  // namespace

void SetUpColours() {
    terminalState.pairKnown.fill(false);
    consoleState.colourBits = 4;
    if (!has_colors()) {
        consoleState.colourBits = 1;
        return;
    }
    start_color();
    if (COLORS < 8) consoleState.colourBits = 1;
}

void ForceRepaint() { terminalState.repaintAll = true; }

void ApplyResize(int rows, int cols) {
    resizeterm(rows, cols);
    ResizeGrid(rows, cols);
    ForceRepaint();
}

void Present() {
    if (!consoleState.open || terminalState.suspended || terminalState.curses == nullptr) return;
    KeepCharacterSet();
    const size_t count = consoleState.cells.size();
    if (terminalState.repaintAll || terminalState.shown.size() != count) {
        terminalState.shown.assign(count, Cell{0, 0});
        clearok(curscr, TRUE);
        terminalState.repaintAll = false;
    }
    const int rows = consoleState.rows, cols = consoleState.cols;
    for (int r = 0; r < rows && r < LINES; ++r) {
        for (int c = 0; c < cols && c < COLS; ++c) {
            const size_t i = static_cast<size_t>(r) * cols + c;
            const Cell& cell = consoleState.cells[i];
            if (cell == terminalState.shown[i]) continue;
            terminalState.shown[i] = cell;
            if (cell.ch == WideTail) {
                // Drawn with its head, unless the character set cannot show it: then "??".
                if (!terminalState.utf8) PutCell(r, c, Cell{U'?', cell.attr});
                continue;
            }
            PutCell(r, c, cell);
        }
    }
    const int style = CursorStyleOf(consoleState.cursor);
    if (style == 0) {
        leaveok(stdscr, TRUE);
    } else {
        leaveok(stdscr, FALSE);
        wmove(stdscr, consoleState.cursorRow, consoleState.cursorCol);
    }
    const bool restyle = style != terminalState.appliedCursorStyle;
    const uint64_t before = ProcessBytesWritten();
    if (restyle) curs_set(style == 0 ? 0 : 1);
    wnoutrefresh(stdscr);
    doupdate();
    consoleState.bytesWritten += ProcessBytesWritten() - before;
    if (restyle) {
        // Sent by hand after ncurses has flushed, so that it cannot sit in a buffer.
        if (style != 0) WriteTty(CursorStyleString(style));
        terminalState.appliedCursorStyle = style;
    }
}

}  // namespace host::terminal
