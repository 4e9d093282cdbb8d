#pragma once
// The one-line editor with which typed answers are read. The field holds exactly width bytes,
// blanks where nothing was typed. Typed text is UTF-8: the cursor, Backspace and Delete step over
// whole characters, and a character that no longer fits at the end of the field is blanked rather
// than cut in half.
#include <cstdint>
#include <string>

#include "console/keys.h"

// The editing state and its key tables, without any screen output.
struct LineEdit {
    enum class Act { None, Moved, Redraw, Escape };

    explicit LineEdit(int width);
    // Acts on one key (Enter is the caller's): what the screen needs afterwards.
    Act Key(KeyCode k);
    // Index of the last non-blank byte searching down from width - 1; 0 on an all-blank field.
    int Last() const;
    // The answer: the field cut after its last non-blank character; the length, 0 when all blank.
    int Finish();

    std::string field;  // exactly width bytes
    int width;
    int cursor = 0;
    bool insertMode = false;
    bool changed = false;
    bool firstRecall = true;
    bool firstRecallNewest = false;  // the first recall takes the newest line, not the one at historyPos

private:
    char At(int i) const { return i >= 0 && i < width ? field[i] : '\0'; }
    int PrevBoundary(int i) const;
    int NextBoundary(int i) const;
    void Remove(int at);
    void Type(uint8_t c);
    void SetText(const std::string& text);
    void Recall(bool up);
    void WordLeft();
    void WordRight();
    void BlankBrokenTail();
};

// Edits a line of width bytes at pos in attr; answers its length (trailing blanks cut, and buffer
// holds it), 0 for an all-blank line (buffer then holds the blanks) or -1 for Esc. A changed,
// non-empty line is added to the history.
int EditLine(std::string& buffer, int width, int pos, uint8_t attr);
