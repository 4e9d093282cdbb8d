// Alt-letter macros: the letter's slot of the settings, run piece by piece.
#include <string_view>

#include "console/keyboard.h"
#include "console/screen.h"
#include "control/main_loop.h"
#include "settings/settings_block.h"

int RunAltMacro(KeyCode key) {
    if (KeyChar(key) != 0) return 0;
    const int letter = AltLetter(key);
    if (letter < 0) return 0;
    std::string_view text = Macro(letter);
    if (text.empty()) {  // the slot starts with a zero byte: no macro for this letter
        Beep(1);
        return 1;
    }
    // Until the command runner is plugged in, a defined macro has nothing to run it.
    if (!mainLoopHooks.runMacroPiece) return 1;
    ClearUserScreen();
    for (;;) {
        const size_t tilde = text.find('~');
        mainLoopHooks.runMacroPiece(text.substr(0, tilde));
        if (tilde == std::string_view::npos) break;
        text.remove_prefix(tilde + 1);
    }
    if (mainLoopHooks.waitAndRetake) mainLoopHooks.waitAndRetake();
    return 1;
}
