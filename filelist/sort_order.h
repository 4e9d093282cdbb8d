#pragma once
// The sort keys the list is kept in: pairs of key letter and direction letter ("NAPD"). They live
// with the list, below the sorter that applies them, because loading sets them too (a ListSpec's
// /S option) as do start-up (DEFAULTSORT) and every sort of the SORT command.
#include <string_view>

constexpr int kSortSpecMax = 15;  // characters of currentSortSpec

struct SortSpec {
    char currentSortSpec[kSortSpecMax + 1] = {};
};
extern SortSpec sortSpec;

// Tests: no sort keys.
void ResetSortSpec();

// Replaces currentSortSpec with text. Text longer than 15 characters is cut to its whole pairs
// within 15 (so no key loses its direction letter) and the answer is 0; otherwise 1.
int SetCurrentSortSpec(std::string_view text);
inline std::string_view CurrentSortSpec() { return sortSpec.currentSortSpec; }
