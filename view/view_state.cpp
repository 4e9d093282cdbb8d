// The list view's own state: display switches, tail cache, hooks and counters.
#include <cstring>

#include "console/keyboard.h"
#include "control/control_state.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

ListViewState listView;

void ResetViewState() {
    listView = ListViewState{};
    ResetWindowState();
}

TailStyle CurrentTailStyle() {
    TailStyle s;
    s.showSize = listView.showSize;
    s.dateShown = listView.dateShown;
    const char* order = controlState.dateFormatCode;
    s.dateOrder = std::strcmp(order, "0") == 0 ? 0 : (std::strcmp(order, "1") == 0 ? 1 : 2);
    s.clock24 = std::strcmp(controlState.timeFormatCode, "0") != 0;
    s.dateSeparator = controlState.dateSeparator;
    s.timeSeparator = controlState.timeSeparator;
    return s;
}

void ScrollEndBeep() { Beep(0); }
