/*
 * Holds the sorter's one shared state and restores its defaults.
 */
#include "sort/sort_state.h"

SortState sortState;

void ResetSortState() { sortState = SortState{}; }
