// The drawing services on the cell grid. Both backends draw here; the terminal backend sends the
// changes when the program presents.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/terminal/console.h"
#include "platform/terminal/console_state.h"
#include "platform/terminal/console_text.h"

namespace host {

ConsoleState consoleState;

void ResetConsoleState() { consoleState = ConsoleState{}; }

void ResizeGrid(int rows, int cols) {
    rows = std::max(rows, 1);
    cols = std::max(cols, 1);
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    const int keepRows = std::min(rows, consoleState.rows);
    const int keepCols = std::min(cols, consoleState.cols);
    if (!consoleState.cells.empty()) {
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c) cells[static_cast<size_t>(r) * cols + c] = GridCell(r, c);
    }
    consoleState.rows = rows;
    consoleState.cols = cols;
    consoleState.cells = std::move(cells);
    // A wide character cut at the new right edge loses its tail: show a blank instead.
    for (int r = 0; r < rows; ++r) {
        Cell& last = GridCell(r, cols - 1);
        if (last.ch != WideTail && CharCells(last.ch) == 2) last = Cell{U' ', last.attr};
        if (GridCell(r, 0).ch == WideTail) GridCell(r, 0) = Cell{U' ', GridCell(r, 0).attr};
    }
    consoleState.cursorRow = std::min(consoleState.cursorRow, rows - 1);
    consoleState.cursorCol = std::min(consoleState.cursorCol, cols - 1);
}

namespace {

bool OnScreen(int row, int col) {
    return row >= 0 && col >= 0 && row < consoleState.rows && col < consoleState.cols;
}

// No cell of the n from cells holds a wide character, a half of one or a mark: the usual row. All
// the characters' bits together are looked at first, below 0x300 only when each is.
bool AllNarrow(const Cell* cells, size_t n) {
    char32_t any = 0;
    for (size_t k = 0; k < n; ++k) any |= cells[k].ch;
    if (any < 0x300) return true;
    bool narrow = true;
    for (size_t k = 0; k < n; ++k) narrow &= cells[k].ch < 0x300;
    return narrow;
}

// Overwriting one half of a wide character blanks the other half, so the grid never holds a lone
// head or tail.
void BreakWideAt(int row, int col) {
    Cell& cell = GridCell(row, col);
    if (cell.ch == WideTail) {
        if (col > 0) GridCell(row, col - 1) = Cell{U' ', GridCell(row, col - 1).attr};
    } else if (CharCells(cell.ch) == 2 && col + 1 < consoleState.cols) {
        GridCell(row, col + 1) = Cell{U' ', GridCell(row, col + 1).attr};
    }
}

// Puts one shown character at (row, col) and answers the cells it took (0 when it does not fit at
// the end of the screen).
int PutChar(int row, int col, char32_t ch, uint8_t attr) {
    const int width = CharCells(ch);
    BreakWideAt(row, col);
    if (width == 2) {
        if (col + 1 >= consoleState.cols) return 0;
        BreakWideAt(row, col + 1);
        GridCell(row, col) = Cell{ch, attr};
        GridCell(row, col + 1) = Cell{WideTail, attr};
        return 2;
    }
    GridCell(row, col) = Cell{ch, attr};
    return 1;
}

// Clears the halves of wide characters that a rectangle's edge left without their partner.
void RepairRowEdges(int row) {
    const int cols = consoleState.cols;
    for (int c = 0; c < cols; ++c) {
        Cell& cell = GridCell(row, c);
        if (cell.ch == WideTail) {
            if (c == 0 || CharCells(GridCell(row, c - 1).ch) != 2 || GridCell(row, c - 1).ch == WideTail)
                cell = Cell{U' ', cell.attr};
        } else if (CharCells(cell.ch) == 2) {
            if (c + 1 >= cols || GridCell(row, c + 1).ch != WideTail) cell = Cell{U' ', cell.attr};
        }
    }
}

struct Rect {
    int top, left, bottom, right;
    bool whole;  // the request asked to clear everything in it
};

Rect ClampRect(int top, int left, int bottom, int right, int lines) {
    Rect r{std::max(top, 0), std::max(left, 0), bottom, right, false};
    if (lines < 0 || bottom >= consoleState.rows || right >= consoleState.cols) r.whole = true;
    r.bottom = std::min(bottom, consoleState.rows - 1);
    r.right = std::min(right, consoleState.cols - 1);
    return r;
}

void FillRow(int row, int left, int right, Cell fill) {
    for (int c = left; c <= right; ++c) GridCell(row, c) = fill;
}

void Scroll(int top, int left, int bottom, int right, int lines, Cell fill, bool up) {
    if (!consoleState.open || lines == 0) return;
    Rect r = ClampRect(top, left, bottom, right, lines);
    if (r.top > r.bottom || r.left > r.right) return;
    const int height = r.bottom - r.top + 1;
    if (CharCells(fill.ch) != 1) fill = Cell{U' ', fill.attr};
    if (r.whole || lines >= height) {
        for (int row = r.top; row <= r.bottom; ++row) FillRow(row, r.left, r.right, fill);
    } else if (up) {
        for (int row = r.top; row <= r.bottom - lines; ++row)
            std::copy_n(&GridCell(row + lines, r.left), r.right - r.left + 1, &GridCell(row, r.left));
        for (int row = r.bottom - lines + 1; row <= r.bottom; ++row) FillRow(row, r.left, r.right, fill);
    } else {
        for (int row = r.bottom; row >= r.top + lines; --row)
            std::copy_n(&GridCell(row - lines, r.left), r.right - r.left + 1, &GridCell(row, r.left));
        for (int row = r.top; row < r.top + lines; ++row) FillRow(row, r.left, r.right, fill);
    }
    if (r.left > 0 || r.right < consoleState.cols - 1)
        for (int row = r.top; row <= r.bottom; ++row) RepairRowEdges(row);
}

}  // namespace

void VioGetMode(VioMode& mode) {
    mode.rows = consoleState.rows;
    mode.cols = consoleState.cols;
    mode.colourBits = consoleState.colourBits;
    mode.graphics = false;
}

void VioGetCurType(CursorInfo& info) { info = consoleState.cursor; }
void VioSetCurType(const CursorInfo& info) { consoleState.cursor = info; }

void VioGetCurPos(int& row, int& col) {
    row = consoleState.cursorRow;
    col = consoleState.cursorCol;
}

void VioSetCurPos(int row, int col) {
    if (!OnScreen(row, col)) return;
    consoleState.cursorRow = row;
    consoleState.cursorCol = col;
}

std::vector<Cell> VioReadCellStr(int row, int col, int n) {
    std::vector<Cell> out;
    if (!consoleState.open || !OnScreen(row, col)) return out;
    const size_t start = static_cast<size_t>(row) * consoleState.cols + col;
    const size_t count = std::min<size_t>(std::max(n, 0), consoleState.cells.size() - start);
    out.assign(consoleState.cells.begin() + start, consoleState.cells.begin() + start + count);
    return out;
}

void VioSetState_BrightBackground() { consoleState.brightBackground = true; }

int VioWrtCharStrAtt(std::string_view utf8, int row, int col, uint8_t attr, int maxCells) {
    if (!consoleState.open || !OnScreen(row, col)) return 0;
    int written = 0;
    int lastRow = -1, lastCol = -1;  // the cell of the last character written, for a combining mark
    for (size_t i = 0; i < utf8.size();) {
        // Plain ASCII over a cell that holds no half of a wide character: the common case, kept short.
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x20 && b < 0x7F && row < consoleState.rows && (maxCells < 0 || written < maxCells)) {
            // A run of such characters on one row is written at once.
            size_t n = 1;
            const size_t room = static_cast<size_t>(std::min(consoleState.cols - col, maxCells < 0 ? INT32_MAX
                                                                                                  : maxCells - written));
            while (n < room && i + n < utf8.size() && static_cast<unsigned char>(utf8[i + n]) >= 0x20 &&
                   static_cast<unsigned char>(utf8[i + n]) < 0x7F)
                ++n;
            Cell* cells = &GridCell(row, col);
            if (n > 1 && AllNarrow(cells, n)) {
                for (size_t k = 0; k < n; ++k) cells[k] = Cell{static_cast<unsigned char>(utf8[i + k]), attr};
                lastRow = row, lastCol = col + static_cast<int>(n) - 1;
                written += static_cast<int>(n);
                i += n;
                col += static_cast<int>(n);
                if (col >= consoleState.cols) ++row, col = 0;
                continue;
            }
            Cell& cell = GridCell(row, col);
            if (cell.ch < 0x300) {
                cell = Cell{b, attr};
                lastRow = row, lastCol = col;
                ++written, ++i;
                if (++col >= consoleState.cols) ++row, col = 0;
                continue;
            }
        }
        Utf8Char c = DecodeUtf8(utf8, i);
        const char32_t ch = DisplayChar(c);
        const int width = CharCells(ch);
        i += c.length;
        if (width == 0) {
            // A mark goes with the character before it ("cafe" + U+0301 is "café"); one per cell.
            if (lastRow >= 0 && IsCombiningMark(ch) && GridCell(lastRow, lastCol).mark == 0)
                GridCell(lastRow, lastCol).mark = ch;
            continue;
        }
        if (maxCells >= 0 && written + width > maxCells) break;
        if (row >= consoleState.rows) break;
        if (width == 2 && col == consoleState.cols - 1) {
            // A wide character never straddles two rows: the last cell stays blank.
            if (maxCells >= 0 && written + 3 > maxCells) break;
            PutChar(row, col, U' ', attr);
            ++written;
            ++row, col = 0;
            if (row >= consoleState.rows) break;
        }
        const int put = PutChar(row, col, ch, attr);
        if (put > 0) lastRow = row, lastCol = col;
        written += put;
        col += width;
        if (col >= consoleState.cols) ++row, col = 0;
    }
    return written;
}

void VioWrtNCell(Cell cell, int count, int row, int col) {
    if (!consoleState.open || !OnScreen(row, col)) return;
    const int width = cell.ch == WideTail ? 1 : std::max(CharCells(cell.ch), 1);
    if (cell.ch == WideTail) cell = Cell{U' ', cell.attr};
    while (count > 0 && row < consoleState.rows) {
        if (width == 1) {
            // Narrow over narrow: nothing of a wide character to mend, so the row is filled directly.
            Cell* cells = &GridCell(row, 0);
            // The usual row holds no wide character at all: looked over, then filled, in one sweep each.
            const int end = std::min(consoleState.cols, col + count);
            if (end > col && AllNarrow(cells + col, static_cast<size_t>(end - col))) {
                // Filled by doubling copies of the first cell: a few block moves for a whole row.
                Cell* run = cells + col;
                const int n = end - col;
                run[0] = cell;
                for (int done = 1; done < n;) {
                    const int k = std::min(done, n - done);
                    std::memcpy(run + done, run, static_cast<size_t>(k) * sizeof(Cell));
                    done += k;
                }
                count -= end - col;
                col = end;
            }
            while (count > 0 && col < consoleState.cols && cells[col].ch < 0x300) {
                cells[col++] = cell;
                --count;
            }
            if (col >= consoleState.cols) {
                ++row, col = 0;
                continue;
            }
            if (count == 0) break;
        }
        if (width == 2 && (count < 2 || col == consoleState.cols - 1)) {
            PutChar(row, col, U' ', cell.attr);
            count -= 1;
            col += 1;
        } else {
            count -= PutChar(row, col, cell.ch, cell.attr);
            col += width;
        }
        if (col >= consoleState.cols) ++row, col = 0;
    }
}

void VioScrollUp(int top, int left, int bottom, int right, int lines, Cell fill) {
    Scroll(top, left, bottom, right, lines, fill, true);
}

void VioScrollDn(int top, int left, int bottom, int right, int lines, Cell fill) {
    Scroll(top, left, bottom, right, lines, fill, false);
}

}  // namespace host
