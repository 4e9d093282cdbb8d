// Name comparison without regard to case, wildcard matching and the 8.3 rule.
#include <cstring>

#include "platform/files/dos_internal.h"

namespace host {

// Maps a capital to its small letter and returns everything else unchanged: ASCII, Latin-1, Latin
// Extended-A, basic Greek and Cyrillic. NextFolded sends each decoded character through here, so
// name comparison, wildcard matching and the folded cache keys agree on what counts as the same
// letter. 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
char32_t FoldCase(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // In this block a capital and its small letter are neighbours, but which of them is even
        // changes by stretch: 0x100 folds to 0x101, while 0x139 folds to 0x13A. Code points
        // outside both stretches, such as 0x130 and 0x178, fold to themselves.
        bool evenUpper = (c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && c % 2 == 0) return c + 1;
        if (oddUpper && c % 2 == 1) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

char32_t UpperCase(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // Asks FoldCase whether the code point just below is this one's capital, so the parity ranges
    // exist in one place: 0x13A gives 0x139, but 0x131 stays because 0x130 does not fold to it.
    if (c >= 0x101 && c <= 0x17F) return FoldCase(c - 1) == c ? c - 1 : c;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Works in place, and the result has as many bytes as the name given.
std::string UpperCaseName(std::string_view name) {
    std::string out(name);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x80) {
            if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 32);
            continue;
        }
        // Every letter with a capital here is a two-byte sequence, and so is its capital.
        if (b < 0xC0 || b > 0xDF || i + 1 >= out.size()) continue;
        const auto b1 = static_cast<unsigned char>(out[i + 1]);
        if ((b1 & 0xC0) != 0x80) continue;
        // For the bytes C3 A9 this builds 0xE9, whose capital 0xC9 is written back as C3 89. Both
        // bytes are rewritten because the lead byte can change too: D1 80 becomes D0 A0.
        const char32_t up = UpperCase((static_cast<char32_t>(b & 0x1F) << 6) | (b1 & 0x3F));
        // An overlong pair such as C1 A1 decodes to a value below 0x80, which has no proper
        // two-byte form, so its bytes are left as they were.
        if (up >= 0x80 && up < 0x800) {
            out[i] = static_cast<char>(0xC0 | (up >> 6));
            out[i + 1] = static_cast<char>(0x80 | (up & 0x3F));
        }
        ++i;
    }
    return out;
}

namespace {

// Decodes the code point at s[i] (advancing i) and folds it. A byte that does not start a valid
// sequence stands for itself in a private range, so invalid names still compare byte by byte.
char32_t NextFolded(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return (b >= 'A' && b <= 'Z') ? b + 32u : b;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; }
    if (len == 0 || i + len > s.size()) {
        ++i;
        // 0x110000 is one past the last Unicode code point. Only one byte is consumed, so the
        // bytes after it get their own chance to start a sequence.
        return 0x110000u + b;
    }
    for (int k = 1; k < len; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) {
            ++i;
            return 0x110000u + b;
        }
        cp = cp << 6 | (cb & 0x3F);
    }
    i += len;
    return FoldCase(cp);
}

// Matches greedily and goes back only to the latest '*'. For "A*C" against "abcc", the star first
// takes "b" and C matches the first c; the pattern is then used up with a c left, so the star
// takes "bc" and the last c matches.
bool MatchCore(std::string_view pat, std::string_view name) {
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pat.size()) {
            size_t p2 = p, n2 = n;
            char32_t pc = NextFolded(pat, p2);
            char32_t nc = NextFolded(name, n2);
            if (pc == '?' || pc == nc) {
                p = p2;
                n = n2;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        p = starP;
        // Lets the star take one more whole character, not one byte, so matching never resumes in
        // the middle of a sequence.
        NextFolded(name, starN);
        n = starN;
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

}  // namespace

namespace detail {

void FoldName(std::string_view name, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < name.size();) out.push_back(NextFolded(name, i));
}

// Two names give the same string exactly when NamesEqualNoCase holds for them, as both go through
// NextFolded; the name cache relies on this for its keys.
std::u32string FoldedName(std::string_view name) {
    std::u32string out;
    out.reserve(name.size());
    FoldName(name, out);
    return out;
}

}  // namespace detail

bool NamesEqualNoCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (NextFolded(a, i) != NextFolded(b, j)) return false;
    }
    return i == a.size() && j == b.size();
}

bool WildMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*") return true;
    if (MatchCore(pattern, name)) return true;
    // A name without extension matches "NAME.*" and "NAME.": a missing extension is an empty one.
    if (name.find('.') == std::string_view::npos && pattern.size() > 1) {
        // "READ*.*" fails against "README" above for want of a dot, then matches here as "READ*".
        if (pattern.ends_with(".*")) return MatchCore(pattern.substr(0, pattern.size() - 2), name);
        if (pattern.back() == '.' && pattern != "..") return MatchCore(pattern.substr(0, pattern.size() - 1), name);
    }
    return false;
}

namespace detail {
// 0 for a valid 8.3 name, 123 for a character or dot that FAT refuses, 206 for a part too long.
int Check83(std::string_view name) {
    if (name == "." || name == "..") return 0;
    if (name.empty()) return ERROR_INVALID_NAME;
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty()) return ERROR_INVALID_NAME;
    // The split is at the first dot, so "NAME." fails for its empty extension and "A.B.C" for the
    // second dot.
    if (dot != std::string_view::npos && (ext.empty() || ext.find('.') != std::string_view::npos))
        return ERROR_INVALID_NAME;
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x21 || std::strchr("\"*+,/:;<=>?[\\]|", c)) return ERROR_INVALID_NAME;
    }
    // Lengths count characters, not the bytes of their UTF-8 form.
    auto chars = [](std::string_view s) {
        size_t n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    // Checked last, so a name that is both too long and holds a refused character reports the
    // character.
    if (chars(base) > 8 || chars(ext) > 3) return ERROR_FILENAME_EXCED_RANGE;
    return 0;
}
}  // namespace detail

bool IsValid83Name(std::string_view name) { return detail::Check83(name) == 0; }

}  // namespace host
