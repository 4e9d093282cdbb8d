#include "control/mark_current.h"

#include <cstring>

#include "filelist/file_list.h"
#include "filelist/marks_safe.h"
#include "view/window.h"

namespace {

enum class MarkState { Unmarked, Marked, SafeMarked, Other };

MarkState StateOf(int e) {
    const uint8_t m = fileList.marks[e];
    if (m == kMarkBlank) return MarkState::Unmarked;
    if (m == SetMarkChar()) return MarkState::Marked;
    if (m == SafeMarkChar()) return MarkState::SafeMarked;
    return MarkState::Other;
}

void Unmark(int e) {
    UnmarkCount(e);
    fileList.marks[e] = kMarkBlank;
}

}  // namespace

void MarkCurrent(int mode) {
    const int32_t p = windowState.current;
    if (windowState.usedLast < 0 || p < 0 || p >= fileList.visibleCount()) return;
    const int e = static_cast<int>(fileList.order[p]);
    // The parent-directory entry stands for a place, not for something an operation could act on.
    if (std::strcmp(Name(e), "..") == 0) return;
    switch (StateOf(e)) {
    case MarkState::Unmarked:
        if (mode == kMarkToggle || mode == kMarkSet) MarkEntry(e);
        break;
    case MarkState::Marked:
        if (mode == kMarkToggle || mode == kMarkClear) Unmark(e);
        break;
    case MarkState::SafeMarked:
        // A safe mark is not counted, so clearing it leaves the counters alone.
        if (mode == kMarkClear)
            fileList.marks[e] = kMarkBlank;
        else
            MarkEntry(e);
        break;
    case MarkState::Other:
        break;
    }
}
