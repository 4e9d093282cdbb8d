#pragma once
// The file information screen: everything the file system says about the current entry, in a framed
// window over the list; Up and Down step through the list without closing it.
#include <cstdint>
#include <string>

// The INFO command's operation on the entry at `current`. Returns when the user presses a key other
// than Up or Down; the caller redraws the list view and the top area. Answers 0.
int ShowFileInfo();

// A packed date and time as the window shows them: the date in the list's order and separator
// (8 characters), then " hh:mm" on the 24-hour clock or " hh:mmam"/" hh:mmpm" on the 12-hour one.
std::string InfoDateTime(uint16_t date, uint16_t time);

// The space the extended attributes take: eaSize (half the list size, 0 for an empty list) less what
// a long-name volume keeps beside the file, rounded up to whole allocation units. unit 0: unknown.
uint64_t EaAllocation(uint64_t eaSize, bool longNames, uint32_t unit);
