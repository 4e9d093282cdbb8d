#pragma once
// Consistency check of the FileList, for tests and debugging builds: whatever happened to the list
// (a load that failed half way, a refresh, marking, sorting, filtering), these must hold.
#include <string>

enum class OrderCheck {
    ListedFirst,  // after any sort: the visible positions hold exactly the listed entries
    AnyOrder,     // straight after loading, before the sort that sets unlisted entries aside
};

// True when the list is consistent; otherwise false with a one-line reason (when reason is given):
//  - a freed list is all zero; a live one has entryCount == orderCount < capacity and arrays that
//    hold capacity entries (names and paths one more);
//  - order[0 .. orderCount-1] is a permutation of the entry numbers;
//  - every entry has a name and a path; names and paths are null at entryCount;
//  - mark bytes are blank, the SETMARK or SAFECHAR character or '*'; listed bytes 0 or 0x20;
//  - fileCount, totalBytes, totalAllocBytes, the unlisted counters and the marked counters equal a
//    recount (a filtered directory counts as a directory, whichever switch hid it; an erased file
//    no longer counts in the totals);
//  - with OrderCheck::ListedFirst, positions below visibleCount() are listed and the rest are not.
bool CheckFileList(std::string* reason = nullptr, OrderCheck order = OrderCheck::ListedFirst);
