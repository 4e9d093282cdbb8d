#pragma once
// The names a profile line may begin with, in the order that gives each its meaning: the 16 colour
// names (indices 0..15, the colour index itself), the 19 "VMONO" keys and the 19 "VCOLOR" keys
// (16..53, addressing byte index - 16 of the block: the two colour sets are adjacent), the five
// string options (54..58, the fifth has an empty name) and the 32 one-character options in the order
// of the option flag string (59..90).
#include <array>
#include <string_view>

constexpr int kKeywordCount = 91;
constexpr int kFirstColourKey = 16;
constexpr int kFirstStringKey = 54;
constexpr int kFirstOptionKey = 59;

extern const std::array<std::string_view, kKeywordCount> kKeywordTable;

// Index of name in the table from index `from` on, compared without regard to case; -1 if absent.
int FindKeyword(std::string_view name, int from = kFirstColourKey);
