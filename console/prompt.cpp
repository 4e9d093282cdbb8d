// Questions with a one-letter or a typed answer.
#include <algorithm>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/messages.h"
#include "console/screen.h"
#include "platform/ascii.h"
#include "platform/terminal/console.h"

namespace {
constexpr int kPromptBuffer = 260;

void DrawPromptBox(const std::string& question, int cells) {
    uint8_t a = Attr(Role::INPUT);
    FillCells(' ', 79, a, Pos(1, 1));
    WriteText(question, cells, a, Pos(1, 2 + (77 - cells) / 2), 0);
    FillCells(' ', 79, a, Pos(2, 1));
    DrawBox(0, 0, 3, 79, a);
    WriteText(">", 1, a, Pos(2, 1), 0);
}

// One key as a character: extended keys (character 0, or the grey block's 0xE0) are no answer.
int OneLetter(bool yesNoGo) {
    for (;;) {
        SetCursor(Pos(2, 3), NormalCursorShape(), 0, 0);
        KeyCode k = GetKey();
        uint8_t c = KeyChar(k);
        if (c == 0 || (c == 0xE0 && KeyScan(k) != 0)) continue;
        if (c == 27) return 'N';
        char u = AsciiUpper(static_cast<char>(c));
        if (yesNoGo ? (u == 'Y' || u == 'N' || u == 'G') : (u >= 'A' && u <= 'Z')) return u;
        Beep(1);  // Enter or another key that is no answer: the question has no default
    }
}
}  // namespace

int Prompt(std::string& answer, std::string_view question, int mode, bool upper) {
    if (mode != kPromptYesNo && mode != kPromptLetter) return PromptLine(answer, question, mode, upper) > 0 ? 1 : 0;
    std::string q(host::CutToCells(question, 77));
    int cells = host::TextCells(q);
    ScopedOverlay overlay([q, cells] { DrawPromptBox(q, cells); });
    DrawPromptBox(q, cells);
    answer.assign(1, static_cast<char>(OneLetter(mode == kPromptYesNo)));
    HideCursor();
    return 1;
}

int PromptLine(std::string& answer, std::string_view question, int width, bool upper) {
    std::string q(host::CutToCells(question, 77));
    int cells = host::TextCells(q);
    ScopedOverlay overlay([q, cells] { DrawPromptBox(q, cells); });
    DrawPromptBox(q, cells);
    // The field must end on the answer line, and within the editor's buffer.
    width = std::clamp(width, 0, std::min(kPromptBuffer - 1, screenState.screenCols - 4));
    std::string line;
    int n = EditLine(line, width, Pos(2, 3), Attr(Role::INPUT));
    if (n < 1) {
        HideCursor();
        return n < 0 ? -1 : 0;
    }
    size_t start = line.find_first_not_of(' ');
    answer = start == std::string::npos ? std::string() : line.substr(start);
    HideCursor();
    if (upper)
        for (char& c : answer) c = AsciiUpper(c);
    return 1;
}
