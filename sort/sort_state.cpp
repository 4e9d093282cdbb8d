#include "sort/sort_state.h"

#include <cstring>

SortState sortState;

void ResetSortState() { sortState = SortState{}; }

int SetCurrentSortSpec(std::string_view text) {
    int fits = 1;
    if (text.size() > kSortSpecMax) {
        text = text.substr(0, kSortSpecMax - kSortSpecMax % 2);
        fits = 0;
    }
    std::memcpy(sortState.currentSortSpec, text.data(), text.size());
    sortState.currentSortSpec[text.size()] = '\0';
    return fits;
}
