// The list view's own state: display switches, tail cache, hooks and counters.
#include <cstring>

#include "console/keyboard.h"
#include "settings/country_values.h"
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
    const char* order = countryValues.dateFormatCode;
    // Only the exact texts "0" and "1" select orders 0 and 1; anything else, an empty code
    // included, falls through to 2.
    s.dateOrder = std::strcmp(order, "0") == 0 ? 0 : (std::strcmp(order, "1") == 0 ? 1 : 2);
    // Only the exact text "0" turns the 24-hour clock off, so an empty or unexpected code leaves
    // it on.
    s.clock24 = std::strcmp(countryValues.timeFormatCode, "0") != 0;
    s.dateSeparator = countryValues.dateSeparator;
    s.timeSeparator = countryValues.timeSeparator;
    return s;
}

void ScrollEndBeep() { Beep(0); }
