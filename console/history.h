#pragma once
// The history of typed lines: lines back to back, each followed by a zero byte, one more zero byte
// after the last. When a new line does not fit, the oldest lines go.
#include <string>
#include <string_view>

constexpr int kHistoryBytes = 1024;

struct HistoryState {
    char buffer[kHistoryBytes + 2] = {};
    int historyUsed = 0;  // bytes the lines and their terminators take
    int historyPos = 0;   // offset of the line last recalled or added
};
extern HistoryState historyState;

void ResetHistory();
// An empty text, or one longer than 1024 characters, is not added.
void HistoryAdd(std::string_view text);
void HistoryRemove(int offset);
// Step historyPos to the next (older-to-newer) or previous line, wrapping round; answer that line.
std::string HistoryNext();
std::string HistoryPrev();
// Moves historyPos to the newest line and answers it ("" when the history is empty).
std::string HistoryNewest();
// The line at historyPos ("" when the history is empty).
std::string HistoryCurrent();
bool HistoryEmpty();
