#include "filelist/filters_unlist.h"

#include <cstdlib>

#include "filelist/file_list.h"
#include "sort/default_sort.h"
#include "sort/sort_list.h"
#include "sort/sort_state.h"

namespace {

// Takes entry e out of the visible list and counts it: a directory as a directory, anything else
// as a file with its sizes.
void Unlist(uint32_t e) {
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

bool SameIgnoringCase(const char* a, const char* b) {
    if (!a || !b) return a == b;
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
        if (x == 0) return true;
    }
}

}  // namespace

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
            Unlist(e);
            gone[goneCount++] = e;
        } else {
            f.order[kept++] = e;
        }
    }
    for (int32_t i = 0; i < goneCount; ++i) f.order[kept++] = gone[i];
    std::free(gone);
    f.unlistedCount = f.unlistedDirs + f.unlistedFiles;
    RecountMarks();
}

void Deldup() {
    FileList& f = fileList;
    const uint32_t count = static_cast<uint32_t>(f.orderCount);
    const int savedDirection = sortState.sortDirection;
    sortState.sortDirection = 1;
    SortList(f.order.data(), count, SortKey::Path, true, true);
    SortList(f.order.data(), count, SortKey::Fullname, true, true);
    sortState.sortDirection = savedDirection;

    const int32_t visible = f.visibleCount();
    for (int32_t p = 1; p < visible; ++p) {
        const uint32_t e = f.order[p], before = f.order[p - 1];
        if (SameIgnoringCase(f.names[e], f.names[before]) && SameIgnoringCase(f.paths[e], f.paths[before]))
            Unlist(e);
    }
    f.unlistedCount = f.unlistedDirs + f.unlistedFiles;
    DefaultSort();
    RecountMarks();
}
