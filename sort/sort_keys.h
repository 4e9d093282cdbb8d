#pragma once
// The twelve sort keys: their names, letters and the key each one sorts by. The text keys
// (Fullname, Name, Extension, Path) are byte texts (sort/sort_text_key.h); the others are one number
// each (NumberKey). Ties go to the entries' positions before the sort, so that successive sorts
// combine; unlisted entries always end behind the listed ones.
#include <array>
#include <cstdint>

enum class SortKey : uint8_t {
    Fullname, Name, Extension, Path, Size, Marked, Attribute, Date, Created, LastRead, Tree, Unsort,
};
constexpr int kSortKeyCount = 12;

struct SortKeyInfo {
    const char* name;  // the SORT pull-down line and the progress box label
    char letter;       // the key's letter in a text of sort keys
};
extern const std::array<SortKeyInfo, kSortKeyCount> kSortKeyTable;

inline const SortKeyInfo& KeyInfo(SortKey k) { return kSortKeyTable[static_cast<int>(k)]; }
// The key whose letter is c (either case); -1 when no key has that letter.
int SortKeyFromLetter(char c);

// The key of entry i for a number key, ascending: size, mark byte, low attribute byte, date and time
// (write, creation or last read; the date in the high word), the directory bit (Tree). 0 for Unsort
// and the text keys.
uint64_t NumberKey(SortKey key, uint32_t i);
