#include "console/history.h"

#include <cstring>

HistoryState historyState;

void ResetHistory() { historyState = HistoryState{}; }

namespace {
int LineLength(int offset) {
    HistoryState& h = historyState;
    if (offset < 0 || offset >= h.historyUsed) return 0;
    return static_cast<int>(std::strlen(h.buffer + offset));
}
}  // namespace

bool HistoryEmpty() { return historyState.historyUsed == 0; }

std::string HistoryCurrent() {
    HistoryState& h = historyState;
    if (h.historyUsed == 0) return {};
    return std::string(h.buffer + h.historyPos, LineLength(h.historyPos));
}

void HistoryRemove(int offset) {
    HistoryState& h = historyState;
    int len = LineLength(offset);
    if (len == 0) return;
    int next = offset + len + 1;
    // Everything after the line, the final zero byte included, moves down over it.
    std::memmove(h.buffer + offset, h.buffer + next, static_cast<size_t>(h.historyUsed + 1 - next));
    h.historyUsed -= len + 1;
}

void HistoryAdd(std::string_view text) {
    HistoryState& h = historyState;
    // A zero byte would end the line early and leave the rest behind as a second line.
    text = text.substr(0, text.find('\0'));
    int len = static_cast<int>(text.size());
    if (len == 0 || len > kHistoryBytes) return;
    while (h.historyUsed > 0 && h.historyUsed + len > kHistoryBytes) {
        int before = h.historyUsed;
        HistoryRemove(0);
        if (h.historyUsed == before) ResetHistory();  // cannot happen with sound contents
    }
    std::memcpy(h.buffer + h.historyUsed, text.data(), static_cast<size_t>(len));
    h.buffer[h.historyUsed + len] = '\0';
    h.historyPos = h.historyUsed;
    h.historyUsed += len + 1;
    h.buffer[h.historyUsed] = '\0';
}

std::string HistoryNext() {
    HistoryState& h = historyState;
    if (h.historyUsed == 0) return {};
    h.historyPos += LineLength(h.historyPos) + 1;
    if (h.historyPos >= h.historyUsed) h.historyPos = 0;
    return HistoryCurrent();
}

std::string HistoryPrev() {
    HistoryState& h = historyState;
    if (h.historyUsed == 0) return {};
    int p = h.historyPos == 0 ? h.historyUsed : h.historyPos;
    p -= 2;
    while (p > 0 && h.buffer[p - 1] != '\0') --p;
    h.historyPos = p < 0 ? 0 : p;
    return HistoryCurrent();
}

std::string HistoryNewest() {
    historyState.historyPos = 0;  // the line before the first one is the newest
    return HistoryPrev();
}
