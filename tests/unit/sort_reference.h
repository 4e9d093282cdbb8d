#pragma once
// The sort keys as plain comparators of entry numbers, built from the same key definitions as the
// sorter (MakeTextKey, NumberKey) but without its precomputed prefixes, path ranks and inverted
// words: the reference the sorter's results are checked against.
#include <cstdint>

#include "filelist/file_list.h"
#include "sort/quick_sort.h"
#include "sort/sort_keys.h"
#include "sort/sort_state.h"
#include "sort/sort_text_key.h"

namespace sort_reference {

// Unlisted last (both unlisted: by previous position), then r, then previous position.
inline int CompareTail(int r, uint32_t a, uint32_t b) {
    const bool la = fileList.listed[a] != 0, lb = fileList.listed[b] != 0;
    if (la != lb) return la ? -1 : 1;
    if (la && r != 0) return r;
    const uint32_t pa = fileList.orderPos[a], pb = fileList.orderPos[b];
    return (pa > pb) - (pa < pb);
}

// < 0 when entry a belongs before entry b under key in the direction sortState.sortDirection; the
// direction applies to the key only, never to the tail.
inline int Compare(SortKey key, uint32_t a, uint32_t b) {
    if (a == b) return 0;
    int r = 0;
    switch (key) {
    case SortKey::Fullname:
    case SortKey::Name:
    case SortKey::Extension:
        r = CompareTextKeys(MakeTextKey(key, a), MakeTextKey(key, b));
        break;
    case SortKey::Path:
        // Entries found in one directory share their path block.
        if (fileList.paths[a] != fileList.paths[b]) r = CompareTextKeys(MakeTextKey(key, a), MakeTextKey(key, b));
        break;
    case SortKey::Unsort:
        break;
    default: {
        const uint64_t ka = NumberKey(key, a), kb = NumberKey(key, b);
        r = (ka > kb) - (ka < kb);
        break;
    }
    }
    return CompareTail(r * sortState.sortDirection, a, b);
}

// Sorts order[0 .. count-1] by key with the comparator alone.
inline void Sort(uint32_t* order, uint32_t count, SortKey key) {
    for (uint32_t i = 0; i < count; ++i) fileList.orderPos[order[i]] = i;
    sortdetail::QuickSort(order, count, [key](uint32_t a, uint32_t b) { return Compare(key, a, b) < 0; },
                          [](size_t) {});
}

}  // namespace sort_reference
