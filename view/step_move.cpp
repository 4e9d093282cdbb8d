// Moving the current position and the window: one step, centred, a page, top and bottom.
#include "filelist/file_list.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Window placed around `current` with the current at least `half` lines from the top and `lower`
// lines from the bottom where the list allows (the closed form of moving the window one line at a
// time, so a far jump costs nothing extra).
void CentreWindowOn(int32_t half, int32_t lower) {
    WindowState& w = windowState;
    const int32_t last = fileList.visibleCount() - 1;
    if (w.windowTop > 0 && w.current < w.windowTop + half) {
        w.windowTop = w.current - half < 0 ? 0 : w.current - half;
        w.windowBottom = w.windowTop + w.usedLast;
    }
    if (w.windowBottom - lower < w.current && w.windowBottom < last) {
        w.windowBottom = w.current + lower > last ? last : w.current + lower;
        w.windowTop = w.windowBottom - w.usedLast;
    }
}

// Keeps the window inside the list and its height at usedLast + 1 even when a caller changed the
// number of visible entries without going to the top first.
void KeepWindowInList() {
    WindowState& w = windowState;
    const int32_t last = fileList.visibleCount() - 1;
    if (w.usedLast < 0 || last < 0) return;
    if (w.windowBottom > last) w.windowBottom = last;
    w.windowTop = w.windowBottom - w.usedLast;
    if (w.windowTop < 0) {
        w.windowTop = 0;
        w.windowBottom = w.usedLast;
    }
    w.current = Clamp(w.current, w.windowTop, w.windowBottom);
}

bool Visible() { return windowState.usedLast >= 0 && fileList.visibleCount() > 0; }

}  // namespace

void StepMove(int32_t n) {
    WindowState& w = windowState;
    ++w.stepMoves;
    w.topBeforeStep = w.windowTop;
    w.currentBeforeStep = w.current;
    if (!Visible()) return;
    const int32_t last = fileList.visibleCount() - 1;
    w.current = Clamp(w.current + n, 0, last);
    const int32_t half = CentreHalf();
    const int32_t lower = CentreLower(half);
    if (w.current < w.windowTop + half) {
        if (w.windowTop > 0) --w.windowTop;
        w.windowBottom = w.windowTop + w.usedLast;
    }
    if (w.current > w.windowBottom - lower) {
        if (w.windowBottom < last) ++w.windowBottom;
        w.windowTop = w.windowBottom - w.usedLast;
    }
    // A jump of more than one line (a found name) must still end in the window.
    EnsureCurrentVisible();
}

void CentreMove(int32_t n) {
    WindowState& w = windowState;
    if (!Visible()) return;
    w.current = Clamp(w.current + n, 0, fileList.visibleCount() - 1);
    const int32_t half = w.usedLast / 2;
    CentreWindowOn(half, CentreLower(half));
    KeepWindowInList();
}

void PageMove(int32_t n) {
    WindowState& w = windowState;
    if (!Visible()) return;
    const int32_t oldTop = w.windowTop;
    const int32_t offset = w.current - w.windowTop;
    const bool centre = CentreScrollOn();
    bool pageKey = false;
    if ((n == ListLast() || n == -ListLast()) && !centre) {
        n += n < 0 ? w.windowTop - w.current : w.windowBottom - w.current;
        pageKey = true;
    }
    if (n == 0) return;
    const int32_t step = n > 0 ? 1 : -1;
    for (int32_t i = 0; i != n; i += step) {
        const int32_t c = w.current, t = w.windowTop, b = w.windowBottom;
        StepMove(step);
        // Once nothing moves any more the remaining steps would change nothing either.
        if (w.current == c && w.windowTop == t && w.windowBottom == b) break;
    }
    FillTailCache(w.windowTop, n);
    if (centre) return;
    w.current = offset + w.windowTop;
    if (w.windowTop == oldTop) {
        w.current = n > 0 ? w.windowBottom : w.windowTop;
    } else if (pageKey) {
        w.current = n > 0 ? w.windowTop : w.windowBottom;
    }
    KeepWindowInList();
}

void GoTop() {
    WindowState& w = windowState;
    w.current = 0;
    w.windowTop = 0;
    w.windowBottom = w.usedLast;
    ResetSidewaysScroll();
}

void GoBottom() {
    WindowState& w = windowState;
    const int32_t last = fileList.visibleCount() - 1;
    w.current = last < 0 ? 0 : last;
    w.windowBottom = last;
    w.windowTop = last - w.usedLast < 0 ? 0 : last - w.usedLast;
    if (last < 0) w.windowBottom = w.usedLast;
    ResetSidewaysScroll();
}

void PageUpCommand() {
    if (windowState.current == 0) ScrollEndBeep();
    PageMove(-ListLast());
}

void PageDownCommand() {
    const int32_t last = fileList.visibleCount() - 1;
    if (windowState.current >= last) ScrollEndBeep();
    PageMove(ListLast());
}

void EnsureCurrentVisible() {
    WindowState& w = windowState;
    if (!Visible()) return;
    w.current = Clamp(w.current, 0, fileList.visibleCount() - 1);
    if (w.current < w.windowTop || w.current > w.windowBottom) {
        const int32_t h = w.usedLast / 2;
        CentreWindowOn(h, CentreLower(h));
    }
    KeepWindowInList();
}
