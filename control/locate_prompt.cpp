// The locate box: type the start of a name (or "*" and a part of it) and the list follows.
#include <string>

#include "console/history.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/messages.h"
#include "console/screen.h"
#include "control/locate.h"
#include "platform/terminal/console.h"
#include "view/window.h"

namespace {

constexpr int kFieldRow = 2;
constexpr int kFieldCol = 3;

void DrawLocateBox() {
    const uint8_t a = Attr(Role::INPUT);
    DrawBox(0, 0, 3, 79, a);
    FillCells(' ', 78, a, Pos(1, 1));
    FillCells(' ', 78, a, Pos(2, 1));
    ShowMessage("Enter characters of filename to locate.");
    WriteText(">", 1, a, Pos(kFieldRow, 1), 0);
}

void DrawField(const LineEdit& ed) {
    std::string shown = ed.field;
    const int cells = host::TextCells(shown);
    if (cells < ed.width) shown.append(static_cast<size_t>(ed.width - cells), ' ');
    WriteText(shown, ed.width, Attr(Role::INPUT), Pos(kFieldRow, kFieldCol), 0);
}

void PlaceCursor(const LineEdit& ed) {
    const int col = kFieldCol + host::TextCells(std::string_view(ed.field).substr(0, ed.cursor));
    SetCursor(Pos(kFieldRow, col), ed.insertMode ? InsertCursorShape() : NormalCursorShape(), 0, 0);
}

bool IsEnter(KeyCode k) { return KeyChar(k) == 0x0D || KeyChar(k) == 0x0A; }

// The text as typed so far, trailing blanks cut.
std::string Typed(const LineEdit& ed) {
    std::string t = ed.field;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace

void LocatePrompt(int32_t start) {
    LineEdit ed(kLocateWidth);
    ed.firstRecallNewest = true;
    int32_t searchStart = start;
    DrawLocateBox();
    DrawField(ed);
    ScopedOverlay overlay([&ed] {
        DrawLocateBox();
        DrawField(ed);
        PlaceCursor(ed);
    });
    for (;;) {
        PlaceCursor(ed);
        const KeyCode k = GetKey();
        if (IsEnter(k)) break;
        if (k == key::Esc) {
            HideCursor();
            return;
        }
        int32_t from = searchStart;
        int step = 0;
        if (k == key::Tab) {
            if (!Typed(ed).empty()) {
                from = searchStart + 1;
                step = 1;
            }
        } else if (IsKey(k, key::End)) {
            // After the last non-blank character: on an empty field that is column 0.
            const int last = ed.Last();
            ed.cursor = last >= 0 && ed.field[last] != ' ' ? last + 1 : 0;
        } else if (IsKey(k, key::CtrlLeft) || IsKey(k, key::CtrlRight) || AltLetter(k) >= 0) {
            // Word moves and macro texts belong to the command line editor, not to a name search.
        } else if (ed.Key(k) == LineEdit::Act::Redraw) {
            DrawField(ed);
        }
        const std::string text = Typed(ed);
        if (text == "*") continue;
        const int32_t found = FindName(text, from, step);
        if (found >= 0) searchStart = found;
    }
    ed.Finish();
    HideCursor();
    const std::string text = Typed(ed);
    if (ed.changed && !text.empty()) HistoryAdd(text);
}
