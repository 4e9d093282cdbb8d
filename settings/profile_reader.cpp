#include "settings/profile_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "settings/keyword_table.h"
#include "settings/settings_block.h"

namespace {

constexpr size_t kLabelWidth = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool BeginsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::string_view SkipBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}
std::string_view FirstWord(std::string_view s) { return s.substr(0, s.find(' ')); }

// Stores text and zero-fills the rest of the slot, so that nothing of an older value survives. A text
// that does not fit is refused: a cut command could do something other than what was written.
bool StoreText(char* slot, size_t slotSize, std::string_view text) {
    if (text.size() > slotSize - 1) return false;
    std::memset(slot, 0, slotSize);
    if (!text.empty()) std::memcpy(slot, text.data(), text.size());  // an empty view may have no data
    return true;
}

// The length of text cut to at most width bytes without splitting a UTF-8 character.
size_t CutAtCharacter(std::string_view text, size_t width) {
    if (text.size() <= width) return text.size();
    size_t n = width;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

// "PF" n [S|C|A]: word1 is the whole first word, value starts with its second word. Answers why the
// line was refused, or nothing.
std::string FunctionKeyLine(std::string_view word1, std::string_view word2, std::string_view value, bool cut) {
    int n = 0;
    size_t i = 2;
    for (; i < word1.size() && IsDigit(word1[i]); ++i)
        if (n < 1000) n = n * 10 + (word1[i] - '0');  // large enough to name no key, never overflows
    const char shiftLetter = i < word1.size() ? AsciiUpper(word1[i]) : '\0';
    const int shift = shiftLetter == 'S' ? 1 : shiftLetter == 'C' ? 2 : shiftLetter == 'A' ? 3 : 0;
    FKeyPlace place;
    if (!FunctionKeyPlace(n, shift, place)) return {};
    if (cut) return "line longer than " + std::to_string(kProfilePieceMax) + " characters";

    std::string_view label, command;
    if (!value.empty() && value.front() == '"') {
        const std::string_view afterQuote = value.substr(1);
        size_t end = afterQuote.find('"');
        if (end == std::string_view::npos) end = afterQuote.find(' ');  // no closing quote
        label = afterQuote.substr(0, end);
        command = end == std::string_view::npos ? std::string_view{} : SkipBlanks(afterQuote.substr(end + 1));
    } else {
        label = word2;
        command = value;
    }
    SettingsBlock& b = Settings();
    if (command.size() > kSlotTextMax) return "command longer than " + std::to_string(kSlotTextMax) + " characters";
    StoreText(b.keyCommands[place.slot], sizeof b.keyCommands[place.slot], command);
    char* field = b.labelLines[place.labelLine] + place.labelColumn;
    std::memset(field, ' ', kLabelWidth);
    if (!label.empty()) std::memcpy(field, label.data(), CutAtCharacter(label, kLabelWidth));
    return {};
}

std::string MacroLine(std::string_view word1, std::string_view value, bool cut) {
    if (word1.size() < 5) return {};
    const char letter = AsciiLower(word1[4]);
    if (letter < 'a' || letter > 'z') return {};
    if (cut) return "line longer than " + std::to_string(kProfilePieceMax) + " characters";
    char* slot = Settings().macros[letter - 'a'];
    if (!StoreText(slot, sizeof Settings().macros[0], value))
        return "macro longer than " + std::to_string(kSlotTextMax) + " characters";
    return {};
}

// Commands keep their case: the system's command names are case-sensitive.
bool IsCommandOption(int index) {
    return index == static_cast<int>(StrOpt::ENTERCOMMAND) || index == static_cast<int>(StrOpt::FORMAT);
}

// The mark bytes a list keeps besides these two characters: not marked, and erased.
constexpr char kBlankMark = ' ';
constexpr char kErasedMark = '*';

// "" when c may become the option's value; else why not. Marked, safe-marked, erased and unmarked
// entries are told apart by their mark byte alone, so SETMARK and SAFECHAR must differ from each
// other, from a blank and from the erased mark.
std::string MarkCharacterRefused(int option, char c) {
    const int set = static_cast<int>(Opt::SETMARK), safe = static_cast<int>(Opt::SAFECHAR);
    if (option != set && option != safe) return {};
    const int other = option == set ? safe : set;
    if (c != '\0' && c != kBlankMark && c != kErasedMark && c != Settings().optionFlags[other]) return {};
    return std::string(kKeywordTable[kFirstOptionKey + option]) + " needs a character unlike " +
           std::string(kKeywordTable[kFirstOptionKey + other]) + "'s, blank or *";
}

}  // namespace

bool FunctionKeyPlace(int n, int shift, FKeyPlace& place) {
    if (n < 1 || n > 12 || shift < 0 || shift > 3) return false;
    place.slot = n <= 10 ? n - 1 + 10 * shift : 29 + n + 2 * shift;
    place.labelLine = 2 * shift + (n <= 6 ? 0 : 1);
    place.labelColumn = 4 + 13 * ((n - 1) % 6);
    return true;
}

void SetColour(int key, std::string_view background, std::string_view foreground) {
    if (key < kFirstColourKey || key >= kFirstStringKey) return;
    const int bg = FindKeyword(background, 0);
    const int fg = FindKeyword(foreground, 0);
    if (bg < 0 || bg >= kFirstColourKey || fg < 0 || fg >= kFirstColourKey) return;
    const uint8_t attribute = static_cast<uint8_t>(bg * 16 + fg);
    const int byte = key - kFirstColourKey;  // the two colour sets are adjacent
    SettingsBlock& b = Settings();
    if (byte < kRoleCount)
        b.monoColours[byte] = attribute;
    else
        b.colourColours[byte - kRoleCount] = attribute;
}

namespace {

std::string ApplyPiece(std::string_view piece, bool cut) {
    // The piece is a C string: a zero byte ends it. Then the line feed goes and tabs become blanks.
    piece = piece.substr(0, std::min(piece.size(), kProfilePieceMax + 1));
    piece = piece.substr(0, piece.find('\0'));
    if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
    std::string line(piece);
    for (char& c : line)
        if (c == '\t') c = ' ';

    const std::string_view rest1 = SkipBlanks(line);
    const std::string_view word1 = FirstWord(rest1);
    const std::string_view value = SkipBlanks(rest1.substr(word1.size()));
    const std::string_view word2 = FirstWord(value);
    const std::string_view word3 = FirstWord(SkipBlanks(value.substr(word2.size())));

    if (BeginsNoCase(word1, "PF")) return FunctionKeyLine(word1, word2, value, cut);
    if (BeginsNoCase(word1, "ALT-")) return MacroLine(word1, value, cut);
    const int key = FindKeyword(word1, kFirstColourKey);
    if (key < 0) return {};
    SettingsBlock& b = Settings();
    if (key < kFirstStringKey) {
        SetColour(key, word2, word3);
    } else if (key < kFirstOptionKey) {
        const int index = key - kFirstStringKey;
        if (cut) return "line longer than " + std::to_string(kProfilePieceMax) + " characters";
        if (!StoreText(b.stringOptions[index], sizeof b.stringOptions[0],
                       IsCommandOption(index) ? std::string(value) : AsciiUpperCopy(value)))
            return "value longer than " + std::to_string(sizeof b.stringOptions[0] - 1) + " characters";
    } else {
        const int index = key - kFirstOptionKey;
        const char c = value.empty() ? '\0' : AsciiUpper(value.front());
        // An empty mark character would mark entries invisibly.
        if (c == '\0' && index == static_cast<int>(Opt::SETMARK)) return "SETMARK needs a character";
        if (std::string why = MarkCharacterRefused(index, c); !why.empty()) return why;
        b.optionFlags[index] = c;
    }
    return {};
}

}  // namespace

std::string ApplyProfilePiece(std::string_view piece) { return ApplyPiece(piece, false); }

std::vector<ProfileRefusal> ApplyProfileText(std::string_view text) {
    // Read as text: a carriage return before a line feed, or at the very end, belongs to the line end.
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) lines += text[i];

    std::vector<ProfileRefusal> refused;
    int lineNumber = 1;
    size_t pos = 0;
    while (pos < lines.size()) {
        const size_t limit = std::min(pos + kProfilePieceMax, lines.size());
        const size_t lf = lines.find('\n', pos);
        size_t end = limit;
        if (lf != std::string::npos && lf < limit) end = lf + 1;
        // A piece that stops inside its line holds a cut value.
        const bool cut = end < lines.size() && lines[end - 1] != '\n' && lines[end] != '\n';
        std::string why = ApplyPiece(std::string_view(lines).substr(pos, end - pos), cut);
        if (!why.empty()) refused.push_back({lineNumber, std::move(why)});
        if (lines[end - 1] == '\n') ++lineNumber;
        pos = end;
    }
    return refused;
}
