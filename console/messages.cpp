/*
 * Draws messages and key questions in role INPUT on the top rows of the screen. Plain messages go
 * to the message line and return at once, pushed to the terminal either immediately or throttled.
 * The questions put their drawing in a lambda, register it as a ScopedOverlay, draw once and then
 * wait in GetKey, so that a resize during the wait can paint the dialog again.
 */
#include "console/messages.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/terminal/console.h"

namespace {
// text cut to max cells; its width in cells goes to cells.
std::string Cut(std::string_view text, int max, int& cells) {
    std::string t(host::CutToCells(text, max));
    // Measured after the cut, because callers centre and write by the width that is left.
    cells = host::TextCells(t);
    return t;
}

const std::string& MarkHelpLine1() {
    static const std::string s = "Use " + host::Cp437ToUtf8("\x18") + " and " +
                                 host::Cp437ToUtf8("\x19") +
                                 " to traverse the file list. Spacebar marks and unmarks files.";
    return s;
}

const std::string& MarkHelpLine2() {
    static const std::string s = "Shift " + host::Cp437ToUtf8("\x18") + " and Shift " +
                                 host::Cp437ToUtf8("\x19") +
                                 " rapidly mark and unmark files.   (enter finishes)";
    return s;
}

// The message line, without showing it on the terminal yet.
void WriteMessage(std::string_view text) {
    int cells = host::TextCells(text);
    std::string cut;
    if (cells > 77) cut = Cut(text, 76, cells);
    const std::string_view t = cells > 77 ? std::string_view(cut) : text;
    uint8_t a = Attr(Role::INPUT);
    FillCells(' ', 78, a, Pos(1, 1));
    // A 20-cell text starts at column 1 + 57 / 2 = 29, the division dropping the half.
    WriteText(t, cells, a, Pos(1, 1 + (77 - cells) / 2), 0);
}

}  // namespace

void ShowMessage(std::string_view text) {
    WriteMessage(text);
    host::VioPresent();
}

void ShowProgressMessage(std::string_view text) {
    WriteMessage(text);
    host::VioPresentThrottled();
}

KeyCode ShowMessageWait(std::string_view text) {
    HideCursor();
    int cells = 0;
    std::string t = Cut(text, 77, cells);
    // Captures copies, because the overlay keeps the lambda and may run it again during the wait.
    auto draw = [t, cells] {
        uint8_t a = Attr(Role::INPUT);
        int col = 2 + (77 - cells) / 2;
        FillCells(' ', 79, a, Pos(1, 1));
        WriteText(t, cells, a, Pos(1, col), 0);
        FillCells(' ', 79, a, Pos(2, 1));
        // The frame comes after both fills: they run from column 1 through 79 and would wipe its
        // right edge.
        DrawBox(0, 0, 3, 79, a);
        WriteText("Press any key to continue.", 26, a, Pos(2, col), 0);
    };
    ScopedOverlay overlay(draw);
    draw();
    return GetKey();
}

KeyCode AskContinue(std::string_view text) {
    int cells = 0;
    std::string line = Cut(text, 46, cells) + ", type any key to abort/continue.";
    auto draw = [line] {
        uint8_t a = Attr(Role::INPUT);
        FillCells(' ', 77, a, Pos(2, 2));
        WriteText(line, 77, a, Pos(2, 2), 0);
    };
    ScopedOverlay overlay(draw);
    draw();
    return GetKey();
}

bool AskEscape(std::string_view text) {
    Beep(1);
    std::string t(text);
    auto draw = [t] {
        // An empty text leaves the message line as it stands.
        if (!t.empty()) ShowMessage(t);
        uint8_t a = Attr(Role::INPUT);
        FillCells(' ', 77, a, Pos(2, 2));
        WriteText("press [ESC] to quit, or another key to continue", 77, a, Pos(2, 2), 0);
    };
    ScopedOverlay overlay(draw);
    draw();
    return GetKey() == key::Esc;
}

void ShowMarkHelp() {
    uint8_t a = Attr(Role::INPUT);
    DrawBox(0, 0, 3, 79, a);
    // 78 cells from column 1 end at column 78, so the frame drawn before keeps its right edge at
    // 79.
    FillCells(' ', 78, a, Pos(2, 1));
    ShowMessage(MarkHelpLine1());
    WriteText(MarkHelpLine2(), 69, a, Pos(2, 2), 0);
}
