#pragma once
// State of the sorter: the direction every comparator reads, the key of the last sort and the
// optional progress hooks. The sort keys the default sort applies live with the list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filelist/sort_order.h"

// Called during a sort every 16 partition steps (a number key: after each counting pass) with the
// elements already in their final place and the total (the number of elements), and once more at
// the end with both equal to the total. The
// thermometer hangs here; with no hook a sort pays one null test per step.
using SortProgressHook = void (*)(uint32_t steps, uint32_t total);
// Called once before a sort with a progress box: the key's name, whether " Sorting" is shown.
using SortBoxHook = void (*)(std::string_view keyName, bool showSorting);
// Called by DefaultSort before a long default sort (more than 250 positions): the message box.
using SortNoticeHook = void (*)();

struct SortState {
    int sortDirection = 1;                // +1 ascending, -1 descending
    int lastSortKey = -1;                 // key index of the last SortCommand or DefaultSort sort
    SortProgressHook progress = nullptr;
    SortBoxHook box = nullptr;
    SortNoticeHook defaultSortNotice = nullptr;
    size_t recordBytesPeak = 0;           // the most a sort's working records took, for memory reports
};
extern SortState sortState;

// Tests: direction +1, no last key, no hooks.
void ResetSortState();
