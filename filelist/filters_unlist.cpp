/*
 * Clears the listed flag and steps the per-kind counters in UnlistEntry, which leaves
 * unlistedCount and the order to its caller, while UnlistMarked partitions the visible positions
 * around it, sums the count and has the marks counted again.
 */
#include "filelist/filters_unlist.h"

#include <cstdlib>

#include "filelist/file_list.h"

void UnlistEntry(uint32_t e) {
    FileList& f = fileList;
    f.listed[e] = 0;
    if (f.attributes[e] & kAttrDirectory) {
        ++f.unlistedDirs;
    } else {
        ++f.unlistedFiles;
        f.unlistedBytes += f.sizes[e];
        f.unlistedAllocBytes += f.allocSizes[e];
    }
}

void UnlistMarked() {
    FileList& f = fileList;
    const int32_t visible = f.visibleCount();
    const uint8_t setMark = SetMarkChar();
    // Stable partition of the visible part: the entries that stay first, the unlisted behind them.
    uint32_t* gone = visible > 0 ? static_cast<uint32_t*>(Allocate(sizeof(uint32_t) * visible)) : nullptr;
    if (visible > 0 && !gone) return;  // reported; nothing has changed
    int32_t kept = 0, goneCount = 0;
    for (int32_t p = 0; p < visible; ++p) {
        const uint32_t e = f.order[p];
        const uint8_t m = f.marks[e];
        if (m == setMark || m == kMarkErased) {
            UnlistEntry(e);
            gone[goneCount++] = e;
        } else {
            // kept never passes p, so this write cannot overwrite a position that is still to be
            // read.
            f.order[kept++] = e;
        }
    }
    for (int32_t i = 0; i < goneCount; ++i) f.order[kept++] = gone[i];
    std::free(gone);
    // Must come before RecountMarks, which covers the visible entries only: visibleCount subtracts
    // this sum.
    f.unlistedCount = f.unlistedDirs + f.unlistedFiles;
    RecountMarks();
}
