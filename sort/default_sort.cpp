/*
 * Turns a text of key and direction letters into sort steps and runs each over the whole list;
 * ties keep their earlier order, so successive steps combine.
 */
#include "sort/default_sort.h"

#include "filelist/file_list.h"
#include "sort/sort_list.h"
#include "sort/sort_state.h"

std::vector<SortStep> ParseSortSpec(std::string_view keys) {
    std::vector<SortStep> steps;
    // The i == 0 test lets an empty text through once, giving Unsort ascending; "NAXDSA" stops at
    // X and yields Name alone.
    for (size_t i = 0; i < keys.size() || i == 0; i += 2) {
        int key = i < keys.size() ? SortKeyFromLetter(keys[i]) : -1;
        if (key < 0) {
            if (i != 0) break;
            key = static_cast<int>(SortKey::Unsort);
        }
        const bool down = i + 1 < keys.size() && (keys[i + 1] == 'D' || keys[i + 1] == 'd');
        steps.push_back(SortStep{static_cast<SortKey>(key), down ? -1 : 1});
    }
    return steps;
}

void DefaultSort() {
    const std::string_view keys = CurrentSortSpec();
    if (!keys.empty() && fileList.orderCount > kDefaultSortNoticeAbove && sortState.defaultSortNotice)
        sortState.defaultSortNotice();
    for (const SortStep& s : ParseSortSpec(keys)) {
        SortByKey(s.key, s.direction, true);
        sortState.lastSortKey = static_cast<int>(s.key);
    }
}
