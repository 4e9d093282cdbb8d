#pragma once
// Sort specifications ("NAPD": pairs of key letter and direction letter) and the default sort.
#include <string_view>
#include <vector>

#include "sort/sort_keys.h"

struct SortStep {
    SortKey key;
    int direction;  // +1 or -1
};

// The sorts a text of key letters stands for, in the order they run: a first letter that names no key
// (or an empty text) counts as U; a later letter that names no key ends the list. The direction is
// -1 when the pair's second letter is D, otherwise +1.
std::vector<SortStep> ParseSortSpec(std::string_view keys);

// Sorts the whole list by currentSortSpec, pair by pair (the last pair is the primary order). Past
// 250 positions the notice hook runs first.
void DefaultSort();

// Positions above which the default sort tells the user it is working.
constexpr int kDefaultSortNoticeAbove = 250;
