// Fitting the window to the screen after a child program, a shell or a terminal resize.
#include "console/keyboard.h"
#include "filelist/file_list.h"
#include "platform/terminal/console.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

void ListCleared() {
    windowState.usedLast = -1;
    GoTop();
    InvalidateTailCache();
}

void MarksRecounted() {
    FitUsedLast();
    GoTop();
    RedrawList(0, 0);
}

}  // namespace

void RefitWindow() {
    // A screen below the minimum is waited out, not fatal: the resize handling shows a notice until
    // the terminal is large enough and then comes back here through the resize hook.
    host::VioMode mode;
    host::VioGetMode(mode);
    if (ScreenTooSmall(mode.rows, mode.cols)) {
        HandleResize();
        return;
    }
    ClearScreen();
    ScreenInit();
    HideCursor();
    ResizeTailCache(screenState.screenRows);

    WindowState& w = windowState;
    const int32_t last = fileList.visibleCount() - 1;
    FitUsedLast();
    if (w.usedLast < 0) {
        GoTop();
    } else {
        w.windowBottom = w.windowTop + w.usedLast;
        if (w.windowBottom > last) w.windowBottom = last;
        if (w.windowBottom - w.windowTop < w.usedLast) {
            w.windowTop = w.windowBottom - w.usedLast;
            if (w.windowTop < 0) w.windowTop = 0;
        }
        // The current entry stays what it was: the window moves down to it when it fell below.
        if (w.current > w.windowBottom && w.current <= last) {
            w.windowBottom = w.current;
            w.windowTop = w.windowBottom - w.usedLast;
            if (w.windowTop < 0) w.windowTop = 0;
        }
        EnsureCurrentVisible();
    }
    if (listView.redrawTopArea) listView.redrawTopArea();
    ShowFKeyLabels(keyboardState.shiftState);
    RedrawList(0, 1);
}

void InstallViewHooks() {
    consoleHooks.refitScreen = RefitWindow;
    consoleHooks.drawMarkModeField = DrawMarkModeField;
    consoleHooks.resetSidewaysScroll = ResetSidewaysScroll;
    fileListHooks.listCleared = ListCleared;
    fileListHooks.marksRecounted = MarksRecounted;
}
