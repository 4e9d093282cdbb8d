/*
 * Keeps the current sort keys as zero-terminated text, replaced whole by each call.
 */
#include "filelist/sort_order.h"

#include <cstring>

SortSpec sortSpec;

void ResetSortSpec() { sortSpec = SortSpec{}; }

int SetCurrentSortSpec(std::string_view text) {
    int fits = 1;
    if (text.size() > kSortSpecMax) {
        // 15 - 15 % 2 is 14, so seven pairs remain.
        text = text.substr(0, kSortSpecMax - kSortSpecMax % 2);
        fits = 0;
    }
    std::memcpy(sortSpec.currentSortSpec, text.data(), text.size());
    sortSpec.currentSortSpec[text.size()] = '\0';
    return fits;
}
