#pragma once
// Attribute and date changes on every marked entry (files and directories).
#include <cstdint>

// The attribute bits of the Attribute options Archive, Hidden, Readonly, System and Every.
inline constexpr uint32_t kAttributeOptionBits[5] = {0x20, 0x02, 0x01, 0x04, 0x27};

// The attribute word an entry gets: word with bits turned on (set) or off (the directory bit and
// every bit not named stay as they are).
uint32_t ChangedAttributes(uint32_t word, uint32_t bits, bool set);

// Turns bits on or off on every marked entry in display order, on disk and in the list, asking
// CritError when the change fails. 0 done; -1 the user gave up (entries done keep their change).
// An entry whose file has gone is left as it is. Hidden cleared from a name that begins with a
// dot stays (the name makes it): the list keeps it and the first such file is named.
int ChangeAttributes(uint32_t bits, bool set);

// Gives every marked entry the last-write date and time (packed). A file must open for writing;
// one that does not (read-only, in use, missing) is named and ends the run: 0 done, -1 ended.
int ChangeDates(uint32_t date, uint32_t time);
