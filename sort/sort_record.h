#pragma once
// What a SORT command leaves behind so that REFRESH sorts the same way again: its pairs, as one
// "/S" option at the end of the refresh string, and as currentSortSpec.
#include <cstddef>

#include "sort/sort_keys.h"

struct SortRecorder {
    bool started = false;   // this command has recorded a pair already
    size_t tokenStart = 0;  // where its "/S" option begins in the refresh string
};

// Records one sort of the command. The first replaces currentSortSpec; later ones add to it. When
// a pair does not fit (currentSortSpec holds 15 characters, the refresh string its limit), the
// oldest pairs are dropped: the newest sort is the primary order, the oldest only breaks ties.
void RecordSortChoice(SortRecorder& rec, SortKey key, int direction);
