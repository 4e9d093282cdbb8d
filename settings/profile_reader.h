#pragma once
// The profile file: keyword lines that change the settings block in memory. Reading never fails on
// content: a line that matches no form changes nothing; a line of a known form whose value cannot be
// taken (too long for its slot, cut by the piece length, a SETMARK or SAFECHAR that is empty, blank,
// "*" or the other mark character) changes nothing and is answered as refused, for the caller to tell.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Longest piece of a line read at once; the rest of a longer line is read as a line of its own.
constexpr size_t kProfilePieceMax = 80;
// Longest text a function-key command or an Alt-letter macro keeps (its 64-byte slot and a zero).
constexpr size_t kSlotTextMax = 63;
// A refused line: its number in the text (the first is 1) and why it was refused.
struct ProfileRefusal {
    int line = 0;
    std::string reason;
};
// The whole text of a profile, split into pieces as a file is read ("\r\n" counts as a line end).
// A PF, ALT- or string-option line longer than one piece is refused whole. Answers the refused
// lines in order.
std::vector<ProfileRefusal> ApplyProfileText(std::string_view text);
// One piece (at most kProfilePieceMax characters; a final line feed is removed). Answers why it was
// refused, or an empty text. Labels are cut to their 8 bytes at a character boundary; ENTERCOMMAND
// and FORMAT keep their case, the other string options are upper-cased.
std::string ApplyProfilePiece(std::string_view piece);

// Sets the attribute byte of a colour key (an index of the keyword table, 16..53) from two colour
// names, compared without regard to case; when either name is no colour, nothing changes.
void SetColour(int key, std::string_view background, std::string_view foreground);

// Slot and label place of a "PF" key: n 1..12, shift 0 plain, 1 Shift, 2 Ctrl, 3 Alt. False for a
// number that names no key.
struct FKeyPlace {
    int slot = 0;
    int labelLine = 0;
    int labelColumn = 0;
};
bool FunctionKeyPlace(int n, int shift, FKeyPlace& place);
