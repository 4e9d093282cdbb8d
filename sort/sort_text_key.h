#pragma once
// The text keys of sorting (Fullname, Name, Extension, Path) seen as byte sequences, so that the
// sorter's precomputed prefixes and its comparisons of long keys read exactly the same bytes.
#include <cstddef>
#include <cstdint>

#include "platform/ascii.h"
#include "sort/sort_keys.h"

// Byte i of text[0 .. length-1] with its letter case-folded as name lookup folds it. Every folded
// letter is a two-byte sequence that stays two bytes, so the bytes keep their positions.
uint8_t FoldedUtf8Byte(const char* text, size_t length, size_t i);

struct TextKey {
    const char* text = nullptr;
    size_t length = 0;
    bool upper = false;       // fold to upper case (Name) instead of lower case

    size_t size() const { return length; }
    uint8_t at(size_t i) const {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (c >= 0x80) return FoldedUtf8Byte(text, length, i);
        if (upper) return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
        return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c;
    }
};

// The key text of entry i for one of the four text keys.
TextKey MakeTextKey(SortKey key, uint32_t i);

// Compares two key texts from byte `from` on; the end of a text is smaller than any byte.
int CompareTextKeys(const TextKey& a, const TextKey& b, size_t from = 0);

// The first 16 bytes of the key, big-endian in two words (missing bytes are 0, the end), so that
// comparing the words compares the first 16 bytes.
void TextKeyPrefix(const TextKey& k, uint64_t& k0, uint64_t& k1);
