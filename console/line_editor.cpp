/*
 * Edits one line of UTF-8 text in a field of fixed width. EditLine passes the keys to
 * LineEdit::Key, whose answer says whether to leave, draw the field again or just place the
 * cursor. The field stays exactly width bytes long, filled with blanks, until Finish trims it, so
 * Finish comes last. The cursor is a byte offset, turned into cells only for the screen. Up and
 * Down fetch lines from the history, and a changed line that is not blank is added to it at the
 * end.
 */
#include "console/line_editor.h"

#include <algorithm>
#include <string_view>

#include "console/history.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/terminal/console.h"

namespace {
bool IsContinuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

// Bytes a UTF-8 sequence that starts with c takes (1 for anything that does not start one).
int SequenceLength(char c) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 1;
}

// The longest prefix of text that fits in n bytes without splitting a character.
std::string_view CutToBytes(std::string_view text, int n) {
    if (static_cast<int>(text.size()) <= n) return text;
    // text[end] is the first byte left out; if it continues a character, that character goes
    // entirely. For "aé" (3 bytes) and n = 2, end moves from 2 to 1 and "a" remains.
    int end = n;
    while (end > 0 && IsContinuation(text[end])) --end;
    return text.substr(0, end);
}
}  // namespace

LineEdit::LineEdit(int w) : field(static_cast<size_t>(std::max(w, 0)), ' '), width(std::max(w, 0)) {}

int LineEdit::PrevBoundary(int i) const {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && IsContinuation(field[i])) --i;
    return i;
}

int LineEdit::NextBoundary(int i) const {
    if (i >= width) return width;
    ++i;
    while (i < width && IsContinuation(field[i])) ++i;
    return i;
}

// Offset of the last byte that is not blank. An all-blank field gives 0, the same as a single
// character, so Finish looks at the byte itself; width 0 gives -1.
int LineEdit::Last() const {
    if (width == 0) return -1;
    int i = width - 1;
    while (i > 0 && field[i] == ' ') --i;
    return i;
}

void LineEdit::Remove(int at) {
    if (at < 0 || at >= width) return;
    int n = NextBoundary(at) - at;
    field.erase(static_cast<size_t>(at), static_cast<size_t>(n));
    field.append(static_cast<size_t>(n), ' ');
}

// An insertion can push part of the last character out of the field. The search goes back at most
// three bytes, as a character has at most four. With width 10 and a three-byte character starting
// at 8, 8 + 3 exceeds 10, so bytes 8 and 9 become blanks.
void LineEdit::BlankBrokenTail() {
    int start = width - 1;
    while (start > 0 && start > width - 4 && IsContinuation(field[start])) --start;
    if (start < 0) return;
    if (start + SequenceLength(field[start]) > width)
        std::fill(field.begin() + start, field.end(), ' ');
}

void LineEdit::Type(uint8_t c) {
    if (cursor >= width) return;
    // Overwriting replaces the whole character under the cursor; the bytes that continue a
    // character being typed are always inserted after its first byte.
    if (!insertMode && !IsContinuation(static_cast<char>(c))) Remove(cursor);
    field.insert(field.begin() + cursor, static_cast<char>(c));
    field.resize(static_cast<size_t>(width));
    BlankBrokenTail();
    ++cursor;
    changed = true;
}

void LineEdit::SetText(const std::string& text) {
    std::string_view copy = CutToBytes(text, width);
    field.assign(static_cast<size_t>(width), ' ');
    field.replace(0, copy.size(), copy);
    cursor = static_cast<int>(copy.size());
}

void LineEdit::Recall(bool up) {
    field.assign(static_cast<size_t>(width), ' ');
    cursor = 0;
    // A recalled line counts as unchanged until it is edited, so EditLine does not add it to the
    // history a second time.
    changed = false;
    if (HistoryEmpty()) return;
    std::string line;
    if (firstRecall) {
        line = firstRecallNewest ? HistoryNewest() : HistoryCurrent();
        firstRecall = false;
    } else {
        line = up ? HistoryPrev() : HistoryNext();
    }
    SetText(line);
}

// Goes to the start of the word, or of the previous word when already there. In "ab cd" with the
// cursor on c (3), it steps to the blank at 2, passes it and ends at 0.
void LineEdit::WordLeft() {
    int last = Last();
    if (cursor > 0 && At(cursor - 1) == ' ') --cursor;
    if (At(cursor) == ' ') {
        if (last > cursor) {
            while (cursor > 0 && At(cursor) == ' ') --cursor;
            if (cursor > 0) --cursor;
        } else {
            cursor = std::max(last, 0);
        }
    }
    while (cursor > 0 && At(cursor) != ' ') --cursor;
    // The loop stopped on the blank before the word, unless the word starts the field.
    if (cursor > 0) ++cursor;
}

void LineEdit::WordRight() {
    int last = Last();
    // Nothing but blanks lies further right, so the cursor stays.
    if (last <= cursor) return;
    while (cursor < width - 1 && At(cursor) != ' ') ++cursor;
    if (At(cursor) == ' ' && last > cursor)
        while (cursor + 1 < width && At(cursor + 1) == ' ') ++cursor;
    if (cursor + 1 <= width) ++cursor;
}

LineEdit::Act LineEdit::Key(KeyCode k) {
    if (k == key::Esc) return Act::Escape;
    if (IsKey(k, key::Home)) { cursor = 0; return Act::Moved; }
    if (IsKey(k, key::End)) { cursor = std::min(Last() + 1, width); return Act::Moved; }
    if (IsKey(k, key::Left)) { cursor = PrevBoundary(cursor); return Act::Moved; }
    if (IsKey(k, key::Right)) { cursor = NextBoundary(cursor); return Act::Moved; }
    if (IsKey(k, key::Insert)) { insertMode = !insertMode; return Act::Moved; }
    if (IsKey(k, key::CtrlLeft)) { WordLeft(); return Act::Moved; }
    if (IsKey(k, key::CtrlRight)) { WordRight(); return Act::Moved; }

    if (k == key::Backspace) {
        cursor = PrevBoundary(cursor);
        Remove(cursor);
        changed = true;
        return Act::Redraw;
    }
    if (IsKey(k, key::Delete)) {
        Remove(cursor);
        changed = true;
        return Act::Redraw;
    }
    if (IsKey(k, key::CtrlEnd)) {
        std::fill(field.begin() + std::min(cursor, width), field.end(), ' ');
        changed = true;
        return Act::Redraw;
    }
    if (IsKey(k, key::Up) || IsKey(k, key::Down)) {
        Recall(IsKey(k, key::Up));
        return Act::Redraw;
    }
    if (IsKey(k, key::CtrlPgDn)) {
        if (!HistoryEmpty()) {
            // The following line slides down to historyPos, so the offset stays valid unless the
            // last line was removed; then it wraps to the first.
            HistoryRemove(historyState.historyPos);
            if (historyState.historyPos >= historyState.historyUsed) historyState.historyPos = 0;
        }
        field.assign(static_cast<size_t>(width), ' ');
        cursor = 0;
        return Act::Redraw;
    }
    // Must come before the character test below, which would drop these keys because their
    // character byte is 0.
    if (int letter = AltLetter(k); letter >= 0) {
        std::string_view macro = Macro(letter);
        if (macro.empty()) return Act::None;  // an undefined macro
        SetText(std::string(macro));
        changed = true;
        return Act::Redraw;
    }
    uint8_t c = KeyChar(k);
    // Control characters and DEL are not typed, nor the 0xE0 that grey-block keys carry (it is not
    // a character on a UTF-8 terminal).
    if (c <= 0x1B || c == 0x7F || (c == 0xE0 && KeyScan(k) != 0)) return Act::None;
    if (cursor >= width) return Act::None;
    Type(c);
    return Act::Redraw;
}

int LineEdit::Finish() {
    int last = Last();
    if (last < 0 || field[last] == ' ') return 0;  // all blank: the blanks stay
    field.resize(static_cast<size_t>(last + 1));
    return last + 1;
}

namespace {
void DrawField(const LineEdit& ed, int pos, uint8_t attr) {
    std::string copy = ed.field;
    // The field is width bytes, but characters of several bytes can take fewer cells: ten bytes
    // with one "é" fill 9 cells. The added blanks wipe what stood at the right end.
    int cells = host::TextCells(copy);
    if (cells < ed.width) copy.append(static_cast<size_t>(ed.width - cells), ' ');
    WriteText(copy, ed.width, attr, pos, 0);
}

int CursorPos(const LineEdit& ed, int pos) {
    return pos + host::TextCells(std::string_view(ed.field).substr(0, ed.cursor));
}

void PlaceCursor(const LineEdit& ed, int pos) {
    SetCursor(CursorPos(ed, pos), ed.insertMode ? InsertCursorShape() : NormalCursorShape(), 0, 0);
}
}  // namespace

// Starts with a blank field; the old content of buffer is not shown. Answers the length in bytes,
// 0 for a blank line or -1 after Esc. In the last two cases buffer holds the untrimmed field.
int EditLine(std::string& buffer, int width, int pos, uint8_t attr) {
    LineEdit ed(width);
    // Kept as row and column: a terminal resize changes screenCols under a linear position.
    const int row = pos / screenState.screenCols, col = pos % screenState.screenCols;
    FillCells(' ', ed.width, attr, pos);
    // Runs when a resize is handled inside GetKey. It refers to ed, which is declared earlier and
    // so outlives it.
    ScopedOverlay redraw([&ed, row, col, attr] {
        DrawField(ed, Pos(row, col), attr);
        PlaceCursor(ed, Pos(row, col));
    });
    for (;;) {
        PlaceCursor(ed, Pos(row, col));
        KeyCode k = GetKey();
        // Only the character byte counts, so any key that gives a carriage return or line feed
        // ends the input, whatever its scan code.
        if (KeyChar(k) == 0x0D || KeyChar(k) == 0x0A) break;
        LineEdit::Act act = ed.Key(k);
        if (act == LineEdit::Act::Escape) {
            HideCursor();
            buffer = ed.field;
            return -1;
        }
        if (act == LineEdit::Act::Redraw) DrawField(ed, Pos(row, col), attr);
    }
    int result = ed.Finish();
    buffer = ed.field;
    HideCursor();
    if (ed.changed && result >= 1) HistoryAdd(buffer);
    return result;
}
