// The tails of the window lines, kept so that a one-line scroll formats a single tail.
#include <cstring>

#include "filelist/file_list.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

void FormatSlot(int w, int32_t pos, const TailStyle& style) {
    ++listView.tailsFormatted;
    FormatEntryTail(w, pos, listView.tailCache.get(), style);
}

}  // namespace

// A changed slot count replaces the buffer and an unchanged one keeps it, but the tails are
// dropped in both cases.
void ResizeTailCache(int rows) {
    if (rows < ListLast() + 1) rows = ListLast() + 1;
    if (rows != listView.cacheSlots || !listView.tailCache) {
        listView.tailCache = std::make_unique<char[][kTailWidth + 1]>(static_cast<size_t>(rows));
        listView.cacheSlots = rows;
    }
    InvalidateTailCache();
}

// With cacheTop at -1, FillTailCache formats every window line and RedrawList skips the one-line
// update. A changed display switch needs this, since the reuse paths compare window positions, not
// the style.
void InvalidateTailCache() {
    listView.cacheTop = -1;
    if (listView.tailCache)
        std::memset(listView.tailCache.get(), 0, static_cast<size_t>(listView.cacheSlots) * (kTailWidth + 1));
}

void FillTailCache(int32_t t, int32_t step) {
    if (!listView.tailCache || listView.cacheSlots < ListLast() + 1) ResizeTailCache(screenState.screenRows);
    const WindowState& win = windowState;
    const int32_t visible = fileList.visibleCount();
    const TailStyle style = CurrentTailStyle();
    const bool oneLine = step == 1 || step == -1;
    // Only the current line moved inside an unchanged window, so the slots still match their
    // lines.
    if (oneLine && listView.cacheTop >= 0 && t == listView.cacheTop) return;
    // With cacheTop 10, step 1, t 11, usedLast 19 and windowBottom 30, slots 1 to 19 shift to 0 to
    // 18 and slot 19 is formatted for position 30.
    if (oneLine && listView.cacheTop >= 0 && t == listView.cacheTop + step && win.usedLast >= 0 &&
        win.windowBottom - t == win.usedLast) {
        // The window moved by one line: the other lines' tails are already there, one slot away.
        const int32_t n = win.usedLast;
        auto* slots = listView.tailCache.get();
        if (step == 1) {
            // Source and destination overlap, hence memmove.
            std::memmove(slots[0], slots[1], static_cast<size_t>(n) * (kTailWidth + 1));
            FormatSlot(n, win.windowBottom, style);
        } else {
            std::memmove(slots[1], slots[0], static_cast<size_t>(n) * (kTailWidth + 1));
            FormatSlot(0, t, style);
        }
    } else {
        // A list shorter than the window ends the loop early; the slots after it keep their old
        // bytes.
        for (int w = 0; t + w < visible && w <= ListLast(); ++w) FormatSlot(w, t + w, style);
    }
    listView.cacheTop = t;
}
