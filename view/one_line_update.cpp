// Redrawing after a move of one position: only the lines whose colours change are written, and the
// window region is scrolled when the window moved.
#include "filelist/file_list.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

void OneLineUpdate(int32_t d) {
    WindowState& w = windowState;
    const FileList& l = fileList;
    const int32_t prevCurrent = w.currentBeforeStep;
    const int32_t prevTop = w.topBeforeStep;
    const int32_t moved = w.windowTop - prevTop;
    if (w.usedLast < 0) return;
    if (w.current == prevCurrent && moved == 0) {
        DrawFooterCounts();
        return;
    }
    // The screen must show what the move started from; otherwise draw the window afresh.
    const bool screenAsExpected = (d == 1 || d == -1) && w.current - prevCurrent == d &&
                                  (moved == 0 || moved == d) && w.cursorLine == prevCurrent - prevTop &&
                                  w.cursorLine >= 0 && w.cursorLine <= w.usedLast;
    if (!screenAsExpected) {
        FillTailCache(w.windowTop, 0);
        DrawWindowLines();
        DrawFooterCounts();
        return;
    }
    const int oldLine = prevCurrent - w.windowTop;
    const int newLine = w.current - w.windowTop;
    if (moved != 0) {
        ScrollList(moved > 0 ? 1 : 0);
        const int freed = moved > 0 ? w.usedLast : 0;
        if (freed != newLine && freed != oldLine)
            DrawListLine(freed, static_cast<int>(l.order[w.windowTop + freed]));
    }
    if (oldLine >= 0 && oldLine <= w.usedLast) DrawListLine(oldLine, static_cast<int>(l.order[prevCurrent]));
    DrawCurrentLine(newLine, static_cast<int>(l.order[w.current]));
    w.cursorLine = newLine;
    DrawFooterCounts();
}
