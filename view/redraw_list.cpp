// The full redraw of the list view: header, window lines, footer.
#include "filelist/file_list.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

void BlankWindowLines(int from) {
    for (int w = from; w <= ListLast(); ++w)
        FillCells(' ', ScreenCols(), Attr(Role::DEFAULT), Pos(ListRow(w), 0));
}

void DrawHeader(int full) {
    const uint8_t attr = Attr(Role::HEADER);
    const int extra = screenState.extraCols;
    if (full) {
        FillCells(' ', ScreenCols(), attr, Pos(kHeaderRow, 0));
        WriteText("Filename", 8, attr, Pos(kHeaderRow, 1), 0);
        WriteText("Fullpath", 8, attr, Pos(kHeaderRow, PathColumn()), 0);
        WriteText("Date", 4, attr, Pos(kHeaderRow, extra + 60), 0);
        WriteText("Attr", 4, attr, Pos(kHeaderRow, extra + 76), 0);
    }
    static const char* const kDateKinds[] = {"(W)", "(C)", "(R)"};
    const int kind = listView.dateShown >= 0 && listView.dateShown <= 2 ? listView.dateShown : 0;
    WriteText(kDateKinds[kind], 3, attr, Pos(kHeaderRow, extra + 65), 0);
    WriteText(listView.showSize ? "  Size   " : "Allocated", 9, attr, Pos(kHeaderRow, TailColumn()), 0);
}

}  // namespace

void DrawWindowLines() {
    WindowState& w = windowState;
    const FileList& l = fileList;
    for (int line = 0; line <= w.usedLast; ++line) {
        const int32_t pos = w.windowTop + line;
        const int e = static_cast<int>(l.order[pos]);
        if (pos == w.current) {
            w.cursorLine = line;
            DrawCurrentLine(line, e);
        } else {
            DrawListLine(line, e);
        }
    }
    BlankWindowLines(w.usedLast + 1);
}

void RedrawList(int32_t step, int full) {
    WindowState& w = windowState;
    const FileList& l = fileList;
    if (l.entryCount == 0) {
        // An empty list keeps its frame: the header, and a footer whose counts are all zero.
        DrawHeader(1);
        BlankWindowLines(0);
        DrawFooter();
        return;
    }
    // A caller that changed the number of visible entries without refitting the window must not
    // make us draw positions that no longer exist.
    const int32_t visible = l.visibleCount();
    const int32_t fitted = visible - 1 < ListLast() ? visible - 1 : ListLast();
    if (w.usedLast != fitted) {
        FitUsedLast();
        EnsureCurrentVisible();
    }
    if (w.usedLast < 0) {
        if (l.entryCount > 0) {
            // Everything is unlisted: the lines that showed entries go, the counters stay right.
            DrawHeader(full);
            BlankWindowLines(0);
            if (full)
                DrawFooter();
            else
                DrawFooterCounts();
        }
        return;
    }
    // Lines drawn before the tails were last dropped (a display switch changed) must all be redrawn.
    const bool screenCurrent = listView.cacheTop >= 0;
    if (step != 0) StepMove(step);
    FillTailCache(w.windowTop, step);
    if ((step == 1 || step == -1) && screenCurrent) {
        OneLineUpdate(step);
        return;
    }
    DrawHeader(full);
    DrawWindowLines();
    if (full)
        DrawFooter();
    else
        DrawFooterCounts();
}
