// Refitting the screen when the terminal changes size while the program runs.
#include <string_view>
#include <utility>

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/terminal/console.h"
#include "platform/terminal/exit_actions.h"

namespace {
// Redraws the dialogs now open, outermost first; empty when there is none.
std::function<void()> overlay;

void ShowTooSmallNotice(const host::VioMode& m) {
    host::VioScrollUp(0, 0, 0xFFFF, 0xFFFF, -1, host::Cell{U' ', 0x07});
    constexpr std::string_view kLines[] = {
        "The window is too small.",
        "VELTA needs at least 80 columns by 24 rows;",
        "enlarge the window to go on,",
        "or press Q or Esc to leave VELTA.",
    };
    int row = 0;
    for (std::string_view line : kLines) {
        if (row >= m.rows) break;
        host::VioWrtCharStrAtt(line, row++, 0, 0x07, m.cols);
    }
}
}  // namespace

// Waits until the window is large enough, then refits. The size is read again only on a resize
// key. The geometry has to be set before the screen is refitted, since Pos depends on screenCols,
// and the overlay comes last so that open dialogs land on top.
void HandleResize() {
    host::VioMode m;
    host::VioGetMode(m);
    while (ScreenTooSmall(m.rows, m.cols)) {
        // Other keys typed meanwhile are dropped: nothing on the screen tells what they would do.
        ShowTooSmallNotice(m);
        host::VioPresent();
        host::KbdKeyInfo k;
        int rc = host::KbdCharIn(k, host::kKbdWait);
        if (rc) FatalError("Error in GetKey (KbdCharIn) rc = %d\n", rc);
        if (k.code() == host::kKeyResized) host::VioGetMode(m);
        const bool wayOut = k.chChar == 'q' || k.chChar == 'Q' || k.code() == 0x011B;
        if ((k.fbStatus & host::kStatusCharacter) && wayOut) ExitProgram(0);
    }
    SetScreenGeometry(m.rows, m.cols);
    ++keyboardState.resizeCount;
    if (consoleHooks.refitScreen)
        consoleHooks.refitScreen();
    else
        ClearScreen();
    if (overlay) overlay();
}

// previous_ takes the old chain before overlay is replaced, and the new chain runs it first, so a
// nested dialog is painted over the one beneath.
ScopedOverlay::ScopedOverlay(std::function<void()> redraw) : previous_(overlay) {
    overlay = [outer = previous_, inner = std::move(redraw)] {
        if (outer) outer();
        if (inner) inner();
    };
}

// Puts back the chain found at construction, so overlays must end in reverse order, as nested
// locals do.
ScopedOverlay::~ScopedOverlay() { overlay = std::move(previous_); }
