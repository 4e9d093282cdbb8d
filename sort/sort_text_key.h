#pragma once
// The text keys of sorting (Fullname, Name, Extension, Path) seen as byte sequences, so that the
// sorter's precomputed prefixes and its comparisons of long keys read exactly the same bytes.
#include <cstddef>
#include <cstdint>

#include "platform/ascii.h"
#include "sort/sort_keys.h"

struct TextKey {
    int lead = -1;            // a leading byte before the text (Extension: 0 none, 1 has one); -1 none
    const char* text = nullptr;
    size_t length = 0;
    bool upper = false;       // fold to upper case (Name) instead of lower case

    size_t size() const { return length + (lead >= 0 ? 1 : 0); }
    uint8_t at(size_t i) const {
        if (lead >= 0) {
            if (i == 0) return static_cast<uint8_t>(lead);
            --i;
        }
        const char c = text[i];
        return static_cast<uint8_t>(upper ? AsciiUpper(c) : AsciiLower(c));
    }
};

// The key text of entry i for one of the four text keys.
TextKey MakeTextKey(SortKey key, uint32_t i);

// Compares two key texts from byte `from` on; the end of a text is smaller than any byte.
int CompareTextKeys(const TextKey& a, const TextKey& b, size_t from = 0);

// The first 16 bytes of the key, big-endian in two words (missing bytes are 0, the end), so that
// comparing the words compares the first 16 bytes.
void TextKeyPrefix(const TextKey& k, uint64_t& k0, uint64_t& k1);
