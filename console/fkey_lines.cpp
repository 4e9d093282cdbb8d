/*
 * Draws a pair of label lines below the list, cutting each to the length of its row's plain line
 * and blanking the row from there to the right edge.
 */
#include "console/fkey_lines.h"

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "platform/terminal/console.h"

void DrawFKeyLines(int pair) {
    if (pair < 0 || pair > 6) pair = 0;
    // An odd number falls back to the start of its pair: 3 becomes 2.
    pair &= ~1;
    uint8_t a = Attr(Role::PFKEYS);
    int cols = screenState.screenCols;
    for (int i = 0; i < 2; ++i) {
        int row = screenState.listLast + 7 + i;
        // Each line is written with the length of the plain line of its row.
        int len = static_cast<int>(LabelLine(i).size());
        std::string text(LabelLine(pair + i).substr(0, static_cast<size_t>(len)));
        WriteText(text, len, a, Pos(row, 0), 0);
        int written = std::min(host::TextCells(host::CutToCells(text, len)), len);
        if (written < cols) FillCells(' ', cols - written, a, Pos(row, written));
    }
}
