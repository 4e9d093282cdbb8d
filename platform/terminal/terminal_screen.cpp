// Presenting the grid on the terminal through ncursesw: only cells that changed since the last
// present are handed over, and ncurses sends only what differs from what the terminal shows.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <clocale>
#include <cstring>

#include "platform/terminal/console_state.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_state.h"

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

// The terminal's line-drawing character for a box or block character, or 0 when it has none.
chtype LineDrawing(char32_t ch) {
    switch (ch) {
    case 0x2500: case 0x2550: return ACS_HLINE;
    case 0x2502: case 0x2551: return ACS_VLINE;
    case 0x250C: case 0x2552: case 0x2553: case 0x2554: return ACS_ULCORNER;
    case 0x2510: case 0x2555: case 0x2556: case 0x2557: return ACS_URCORNER;
    case 0x2514: case 0x2558: case 0x2559: case 0x255A: return ACS_LLCORNER;
    case 0x2518: case 0x255B: case 0x255C: case 0x255D: return ACS_LRCORNER;
    case 0x251C: case 0x255E: case 0x255F: case 0x2560: return ACS_LTEE;
    case 0x2524: case 0x2561: case 0x2562: case 0x2563: return ACS_RTEE;
    case 0x252C: case 0x2564: case 0x2565: case 0x2566: return ACS_TTEE;
    case 0x2534: case 0x2567: case 0x2568: case 0x2569: return ACS_BTEE;
    case 0x253C: case 0x256A: case 0x256B: case 0x256C: return ACS_PLUS;
    case 0x2588: case 0x2580: case 0x2584: case 0x258C: case 0x2590: case 0x25A0: return ACS_BLOCK;
    case 0x2591: return ACS_BOARD;
    case 0x2592: case 0x2593: return ACS_CKBOARD;
    case 0x2191: case 0x25B2: return ACS_UARROW;
    case 0x2193: case 0x25BC: return ACS_DARROW;
    case 0x2190: case 0x25C4: return ACS_LARROW;
    case 0x2192: case 0x25BA: return ACS_RARROW;
    case 0x00B7: case 0x2219: return ACS_BULLET;
    case 0x00B0: return ACS_DEGREE;
    case 0x00B1: return ACS_PLMINUS;
    case 0x2264: return ACS_LEQUAL;
    case 0x2265: return ACS_GEQUAL;
    case 0x03C0: return ACS_PI;
    case 0x2666: return ACS_DIAMOND;
    default: return 0;
    }
}

void PutCell(int row, int col, const Cell& cell) {
    const Look look = LookOf(cell.attr);
    char32_t ch = cell.ch;
    char32_t mark = cell.mark;
    if (!terminalState.utf8 && ch >= 0x80) {
        // The locale's character set cannot carry it: boxes in the terminal's own line drawing,
        // anything else as "?".
        if (const chtype acs = LineDrawing(ch)) {
            mvwaddch(stdscr, row, col, acs | look.attrs | COLOR_PAIR(look.pair));
            return;
        }
        ch = U'?';
    }
    if (!terminalState.utf8) mark = 0;
    wchar_t text[3] = {static_cast<wchar_t>(ch), static_cast<wchar_t>(mark), L'\0'};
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
