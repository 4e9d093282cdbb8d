#include "sort/sort_keys.h"

#include <cstring>

#include "filelist/file_list.h"
#include "platform/ascii.h"
#include "platform/files/dos.h"
#include "sort/sort_state.h"
#include "sort/sort_text_key.h"

const std::array<SortKeyInfo, kSortKeyCount> kSortKeyTable = {{
    {"Fullname", 'F'},
    {"Name", 'N'},
    {"Extension", 'E'},
    {"Path", 'P'},
    {"Size", 'S'},
    {"Marked", 'M'},
    {"Attribute", 'A'},
    {"Date", 'D'},
    {"Created", 'C'},
    {"LastRead", 'L'},
    {"Tree", 'T'},
    {"Unsort", 'U'},
}};

int SortKeyFromLetter(char c) {
    c = AsciiUpper(c);
    for (int k = 0; k < kSortKeyCount; ++k)
        if (kSortKeyTable[k].letter == c) return k;
    return -1;
}

uint8_t FoldedUtf8Byte(const char* text, size_t length, size_t i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    size_t lead = i;
    if (c >= 0xC0 && c <= 0xDF) {
        if (i + 1 >= length || (static_cast<uint8_t>(text[i + 1]) & 0xC0) != 0x80) return c;
    } else if (c <= 0xBF && i > 0 && static_cast<uint8_t>(text[i - 1]) >= 0xC0 &&
               static_cast<uint8_t>(text[i - 1]) <= 0xDF) {
        lead = i - 1;  // a byte that is never a continuation byte starts this two-byte sequence
    } else {
        return c;
    }
    const uint8_t b0 = static_cast<uint8_t>(text[lead]), b1 = static_cast<uint8_t>(text[lead + 1]);
    const char32_t folded = host::FoldCase((static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F));
    if (folded < 0x80 || folded >= 0x800) return c;  // not expected: the byte as it stands
    return lead == i ? static_cast<uint8_t>(0xC0 | (folded >> 6)) : static_cast<uint8_t>(0x80 | (folded & 0x3F));
}

TextKey MakeTextKey(SortKey key, uint32_t i) {
    TextKey k;
    switch (key) {
    case SortKey::Name: {
        // The base name and its first dot: the extension is ignored, "." counts as itself and the
        // end of a base name without a dot is smaller than any character.
        const char* name = Name(static_cast<int>(i));
        const char* dot = std::strchr(name, '.');
        k.text = name;
        k.length = dot ? static_cast<size_t>(dot - name) + 1 : std::strlen(name);
        k.upper = true;
        break;
    }
    case SortKey::Extension: {
        // The text after the first dot; a name without one has the extension "   " (three blanks),
        // so it comes after the empty extension of "NAME." and before the usual ones. ".." is the
        // parent directory, not a name with the extension ".": it counts as a name without
        // extension, so it stays with the directories that usually have none.
        const char* name = Name(static_cast<int>(i));
        const char* dot = std::strchr(name, '.');
        if (!dot || std::strcmp(name, "..") == 0) {
            k.text = "   ";
            k.length = 3;
        } else {
            k.text = dot + 1;
            k.length = std::strlen(dot + 1);
        }
        break;
    }
    case SortKey::Path:
        k.text = Path(static_cast<int>(i));
        k.length = std::strlen(k.text);
        break;
    default:
        k.text = Name(static_cast<int>(i));
        k.length = std::strlen(k.text);
        break;
    }
    return k;
}

int CompareTextKeys(const TextKey& a, const TextKey& b, size_t from) {
    const size_t na = a.size(), nb = b.size();
    for (size_t i = from;; ++i) {
        if (i >= na || i >= nb) return (na > i) - (nb > i);
        uint8_t ca = a.at(i), cb = b.at(i);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

void TextKeyPrefix(const TextKey& k, uint64_t& k0, uint64_t& k1) {
    uint8_t bytes[16] = {};
    const size_t n = k.size() < 16 ? k.size() : 16;
    for (size_t i = 0; i < n; ++i) bytes[i] = k.at(i);
    k0 = k1 = 0;
    for (int i = 0; i < 8; ++i) {
        k0 = (k0 << 8) | bytes[i];
        k1 = (k1 << 8) | bytes[8 + i];
    }
}

namespace {

// A date and time as one number that orders them: the date in the high word. 32 bits, so that the
// position before the sort fits beside it in one 64-bit number (sort_list.cpp).
uint64_t Stamp(const EntryArray<uint16_t>& dates, const EntryArray<uint16_t>& times, uint32_t i) {
    return (static_cast<uint64_t>(dates[i]) << 16) | times[i];
}

}  // namespace

uint64_t NumberKey(SortKey key, uint32_t i) {
    const FileList& l = fileList;
    switch (key) {
    case SortKey::Size: return l.sizes[i];
    case SortKey::Marked: return l.marks[i];
    case SortKey::Attribute: return l.attributes[i] & 0xFF;
    case SortKey::Date: return Stamp(l.writeDates, l.writeTimes, i);
    case SortKey::Created: return Stamp(l.createDates, l.createTimes, i);
    case SortKey::LastRead: return Stamp(l.accessDates, l.accessTimes, i);
    case SortKey::Tree: return l.attributes[i] & kAttrDirectory;
    default: return 0;
    }
}
