#pragma once
// The twelve sort keys and their comparators.
//
// A comparator takes two entry numbers and answers < 0 when the first belongs before the second,
// > 0 when after. Every comparator ends with CompareTail: unlisted entries after listed ones, and
// ties by the entries' positions before this sort (orderPos), so that successive sorts combine and
// every comparator is a strict total order over distinct entries. The direction (sortState
// .sortDirection) applies to the key only, never to the tail.
#include <array>
#include <cstdint>
#include <string_view>

enum class SortKey : uint8_t {
    Fullname, Name, Extension, Path, Size, Marked, Attribute, Date, Created, LastRead, Tree, Unsort,
};
constexpr int kSortKeyCount = 12;

using EntryComparator = int (*)(uint32_t a, uint32_t b);

struct SortKeyInfo {
    const char* name;  // the SORT pull-down line and the progress box label
    char letter;       // the key's letter in a text of sort keys
    EntryComparator compare;
};
extern const std::array<SortKeyInfo, kSortKeyCount> kSortKeyTable;

inline const SortKeyInfo& KeyInfo(SortKey k) { return kSortKeyTable[static_cast<int>(k)]; }
// The key whose letter is c (either case); -1 when no key has that letter.
int SortKeyFromLetter(char c);

// Unlisted last (both unlisted: by previous position), then r, then previous position.
int CompareTail(int r, uint32_t a, uint32_t b);

int CompareFullname(uint32_t a, uint32_t b);
int CompareName(uint32_t a, uint32_t b);
int CompareExtension(uint32_t a, uint32_t b);
int ComparePath(uint32_t a, uint32_t b);
int CompareSize(uint32_t a, uint32_t b);
int CompareMarked(uint32_t a, uint32_t b);
int CompareAttribute(uint32_t a, uint32_t b);
int CompareDate(uint32_t a, uint32_t b);
int CompareCreated(uint32_t a, uint32_t b);
int CompareLastRead(uint32_t a, uint32_t b);
int CompareTree(uint32_t a, uint32_t b);
int CompareUnsort(uint32_t a, uint32_t b);
