// The drawing primitives every other subsystem calls.
#include <string>

#include "console/screen.h"
#include "platform/ascii.h"
#include "platform/terminal/console.h"

namespace {
// A position is a linear cell number, row times screenCols plus column: at 80 columns, 410 is row
// 5, column 10. The same number means another cell once a resize has changed screenCols.
int RowOf(int pos) { return pos / screenState.screenCols; }
int ColOf(int pos) { return pos % screenState.screenCols; }
}  // namespace

void ApplyUpperDisp(std::string& text) {
    char mode = Option(Opt::UPPERDISP);
    if (mode == 'Y') {
        for (char& c : text)
            c = AsciiUpper(c);
    } else if (mode == 'L') {
        for (char& c : text)
            c = AsciiLower(c);
    }
}

// n counts screen cells, not bytes, hence the cut by cells. With caseFlag 0 the text keeps its
// case; otherwise a copy goes through ApplyUpperDisp and the caller's text stays as it was.
void WriteText(std::string_view text, int n, uint8_t attr, int pos, int caseFlag) {
    if (n <= 0 || pos < 0) return;
    const std::string_view cut = host::CutToCells(text, n);
    if (!caseFlag) {
        host::VioWrtCharStrAtt(cut, RowOf(pos), ColOf(pos), attr, n);
        return;
    }
    std::string copy(cut);
    ApplyUpperDisp(copy);
    host::VioWrtCharStrAtt(copy, RowOf(pos), ColOf(pos), attr, n);
}

// The blanks overwrite what a longer text left in the field. They are counted in cells: 5 cells of
// text in a width of 12 get 7 blanks, however many bytes the text has.
void WritePadded(std::string_view text, int width, uint8_t attr, int pos) {
    if (width <= 0 || pos < 0) return;
    std::string copy(host::CutToCells(text, width));
    ApplyUpperDisp(copy);
    int cells = host::TextCells(copy);
    if (cells < width) copy.append(static_cast<size_t>(width - cells), ' ');
    host::VioWrtCharStrAtt(copy, RowOf(pos), ColOf(pos), attr, width);
}

void FillCells(uint8_t ch, int n, uint8_t attr, int pos) {
    if (n <= 0 || pos < 0) return;
    host::VioWrtNCell(host::Cell{host::Cp437ToUnicode(ch), attr}, n, RowOf(pos), ColOf(pos));
}

namespace {
struct BoxSet {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right;
};
// Double lines, or a thin frame with a heavy shadow on the right and bottom.
constexpr BoxSet kDoubleBox = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA};
constexpr BoxSet kShadowBox = {0xDA, 0xB7, 0xC0, 0xDB, 0xC4, 0xDC, 0xB3, 0xDB};

void PutCell(uint8_t ch, uint8_t attr, int row, int col) {
    host::VioWrtNCell(host::Cell{host::Cp437ToUnicode(ch), attr}, 1, row, col);
}
}  // namespace

// All four edges are inclusive. The loops run strictly between the corners, so they do not
// overwrite them, and the inside of the box is left as it is.
void DrawBox(int top, int left, int bottom, int right, uint8_t attr) {
    const BoxSet& b = Option(Opt::SHADOWBOXES) == 'Y' ? kShadowBox : kDoubleBox;
    PutCell(b.topLeft, attr, top, left);
    PutCell(b.topRight, attr, top, right);
    PutCell(b.bottomLeft, attr, bottom, left);
    PutCell(b.bottomRight, attr, bottom, right);
    for (int c = left + 1; c < right; ++c) {
        PutCell(b.top, attr, top, c);
        PutCell(b.bottom, attr, bottom, c);
    }
    for (int r = top + 1; r < bottom; ++r) {
        PutCell(b.left, attr, r, left);
        PutCell(b.right, attr, r, right);
    }
}

void ScrollList(int direction) {
    // The list takes listLast + 1 rows from row 5 on: with listLast 16, rows 5 to 21 move and row
    // 22 stays.
    int top = 5, bottom = screenState.listLast + 5, right = screenState.screenCols - 1;
    host::Cell fill{U' ', Attr(Role::DEFAULT)};
    if (direction == 1)
        host::VioScrollUp(top, 0, bottom, right, 1, fill);
    else
        host::VioScrollDn(top, 0, bottom, right, 1, fill);
}
