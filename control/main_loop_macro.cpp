// Alt-letter macros: the letter's slot of the settings, run piece by piece.
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "control/main_loop.h"
#include "exec/marked_runs.h"
#include "exec/run_child.h"
#include "settings/settings_block.h"

int RunAltMacro(KeyCode key) {
    if (KeyChar(key) != 0) return 0;
    const int letter = AltLetter(key);
    if (letter < 0) return 0;
    std::string_view text = Macro(letter);
    // A slot that starts with a zero byte or holds only blanks (the built-in slots) defines no
    // macro: run, it would execute the current file itself.
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        Beep(1);
        return 1;
    }
    // An empty piece ("echo one~", "~~", "~ ~") runs nothing, as a blank slot does: given to the
    // runner it would execute the current file.
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t tilde = text.find('~');
        const std::string_view piece = text.substr(0, tilde);
        if (piece.find_first_not_of(' ') != std::string_view::npos) pieces.push_back(piece);
        if (tilde == std::string_view::npos) break;
        text.remove_prefix(tilde + 1);
    }
    if (pieces.empty()) {
        Beep(1);
        return 1;
    }
    // Each piece hands the terminal over when its children run: a "+" or "*" piece selects first,
    // on the program's own screen.
    for (const std::string_view piece : pieces) RunCommandText(piece);
    WaitAndRetake();
    return 1;
}
