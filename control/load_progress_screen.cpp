/*
 * Draws the running count and the searched folder on two rows, then presents them at once so that
 * they show while the load goes on.
 */
#include "control/load_progress_screen.h"

#include <string>

#include "console/screen.h"
#include "platform/terminal/console.h"
#include "settings/country_values.h"
#include "view/entry_format.h"

void ShowLoadProgress(int entriesFound, std::string_view folder) {
    const int cols = screenState.screenCols;
    const uint8_t a = Attr(Role::DEFAULT);
    std::string count;
    GroupDigits(std::to_string(entriesFound), count, countryValues.thousandsSeparator);
    WritePadded("Loading files...... " + count + " found", cols, a, Pos(4, 0));
    // A deep folder shows its end, where the search is.
    std::string shown(folder);
    if (static_cast<int>(shown.size()) > cols) {
        // Three columns go to the dots: at 80 columns a 100-byte path starts at byte 23. The loop
        // then skips UTF-8 continuation bytes, so no character is cut in half.
        size_t from = shown.size() - static_cast<size_t>(cols - 3);
        while (from < shown.size() && (static_cast<unsigned char>(shown[from]) & 0xC0) == 0x80) ++from;
        shown = "..." + shown.substr(from);
    }
    WritePadded(shown, cols, a, Pos(5, 0));
    host::VioPresent();
}
