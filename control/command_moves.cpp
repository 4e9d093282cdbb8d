// The small commands: moves of the list window and the display switches of the list view.
#include "control/command_handlers.h"
#include "view/list_view.h"
#include "view/window.h"

// The window variables only; the caller redraws (after a function key the main loop does).
int TopCommand(std::string_view) {
    GoTop();
    return 0;
}

int BottomCommand(std::string_view) {
    GoBottom();
    return 0;
}

int PageUpHandler(std::string_view) {
    PageUpCommand();
    return 0;
}

int PageDownHandler(std::string_view) {
    PageDownCommand();
    return 0;
}

// Date column: last write, creation, last access, last write again.
int DrotateCommand(std::string_view) {
    listView.dateShown = (listView.dateShown + 1) % 3;
    InvalidateTailCache();
    return 0;
}

// Size column: file size or allocated size.
int SrotateCommand(std::string_view) {
    listView.showSize = listView.showSize ? 0 : 1;
    InvalidateTailCache();
    return 0;
}
