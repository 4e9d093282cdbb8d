// The window variables, their reset, their invariants and the centring values.
#include "view/window.h"

#include "filelist/file_list.h"
#include "settings/settings_block.h"
#include "view/geometry.h"

WindowState windowState;

void ResetWindowState() { windowState = WindowState{}; }

bool CentreScrollOn() { return OptionIs(Opt::CENTERSCROLL, 'Y'); }

int32_t CentreHalf() { return CentreScrollOn() && windowState.usedLast > 0 ? windowState.usedLast / 2 : 0; }

// An odd usedLast means an even number of lines and so no single middle one: usedLast 21 gives
// half 10 and lower 11, while 20 gives 10 for both. A half of 0, as with centring off, stays 0.
int32_t CentreLower(int32_t half) {
    return (windowState.usedLast % 2 == 1 && half != 0) ? half + 1 : half;
}

void FitUsedLast() {
    const int32_t visible = fileList.visibleCount();
    // The smaller limit wins: 5 visible entries with ListLast() 19 give 4, and an empty list gives
    // -1 through visible - 1.
    windowState.usedLast = visible - 1 < ListLast() ? visible - 1 : ListLast();
    if (windowState.usedLast < -1) windowState.usedLast = -1;
}

bool CheckWindowInvariants(std::string* reason) {
    const WindowState& w = windowState;
    const int32_t visible = fileList.visibleCount();
    auto fail = [&](const std::string& why) {
        if (reason) {
            *reason = why + " (current " + std::to_string(w.current) + ", windowTop " +
                      std::to_string(w.windowTop) + ", windowBottom " + std::to_string(w.windowBottom) +
                      ", usedLast " + std::to_string(w.usedLast) + ", visibleCount " +
                      std::to_string(visible) + ", listLast " + std::to_string(ListLast()) + ")";
        }
        return false;
    };
    const int32_t expectedUsed = visible - 1 < ListLast() ? visible - 1 : ListLast();
    // Recomputed from the list, so this catches a visible count or screen height that changed
    // without a FitUsedLast call.
    if (w.usedLast != expectedUsed) return fail("usedLast is not min(listLast, visibleCount - 1)");
    // An empty list must still have passed the usedLast test above, with -1.
    if (visible <= 0) return true;  // nothing shown: the positions mean nothing
    // The first broken rule is the one reported; passing them all proves 0 <= windowTop <= current
    // <= windowBottom <= visible - 1.
    if (w.windowTop < 0) return fail("windowTop below 0");
    if (w.current < w.windowTop) return fail("current above the window");
    if (w.current > w.windowBottom) return fail("current below the window");
    if (w.windowBottom > visible - 1) return fail("windowBottom past the last visible position");
    if (w.windowBottom - w.windowTop != w.usedLast) return fail("window height is not usedLast + 1");
    if (w.nameOffset < 0 || w.pathOffset < 0) return fail("negative sideways offset");
    return true;
}
