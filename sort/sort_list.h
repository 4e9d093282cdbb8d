#pragma once
// Sorting the display order. Only `order` moves; `orderPos` is rebuilt at the start of every sort
// (it holds the positions before the sort, the tie-break that makes sorts combine).
#include <cstdint>

#include "sort/sort_keys.h"

// Sorts order[0 .. count-1] by key in the direction sortState.sortDirection. With progress (and
// THERMO "Y") the box hook runs first, with the key's name and showSorting, and the progress hook
// as the sort goes (every 16 partition steps, or after each counting pass of a number key) and at
// the end (full). Unlisted entries end behind the listed ones.
void SortList(uint32_t* order, uint32_t count, SortKey key, bool showSorting, bool progress);

// The whole list of fileList: sets sortState.sortDirection to direction (+1 or -1), puts `order`
// into load order (or its reverse) first for Unsort, and sorts. The progress box is used unless
// the key is Unsort.
void SortByKey(SortKey key, int direction, bool progress = true);

// order = 0, 1, 2 ... (direction +1) or its reverse (-1).
void SetLoadOrder(int direction);
