/*
 * Brings duplicates next to each other with two sorts, unlists all but the first of each run, then
 * sorts by the current keys again and recounts the marks.
 */
#include "sort/deldup.h"

#include "filelist/file_list.h"
#include "filelist/filters_unlist.h"
#include "platform/ascii.h"
#include "sort/default_sort.h"
#include "sort/sort_list.h"
#include "sort/sort_state.h"

namespace {

bool SameIgnoringCase(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return SameIgnoringAsciiCase(a, b);
}

}  // namespace

void Deldup() {
    FileList& f = fileList;
    const uint32_t count = static_cast<uint32_t>(f.orderCount);
    const int savedDirection = sortState.sortDirection;
    sortState.sortDirection = 1;
    // Path goes first because the sort by name leaves ties in their previous order: equal names
    // then stand in path order, which makes duplicates neighbours.
    SortList(f.order.data(), count, SortKey::Path, true, true);
    SortList(f.order.data(), count, SortKey::Fullname, true, true);
    sortState.sortDirection = savedDirection;

    const int32_t visible = f.visibleCount();
    for (int32_t p = 1; p < visible; ++p) {
        const uint32_t e = f.order[p], before = f.order[p - 1];
        // The entry before may have just been unlisted itself; comparing with it still catches the
        // third of three equals.
        if (SameIgnoringCase(Name(e), Name(before)) && SameIgnoringCase(Path(e), Path(before)))
            UnlistEntry(e);
    }
    f.unlistedCount = f.unlistedDirs + f.unlistedFiles;
    DefaultSort();
    RecountMarks();
}
