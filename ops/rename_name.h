#pragma once
// The names a rename gives: one new name typed per entry, or one name or one extension for every
// marked entry. On a volume that takes only short names the typed text is upper-cased and must fit
// the 8-character name or the 3-character extension.
#include <string>
#include <string_view>

// base: the characters before the first dot that follows the name's leading dots (the whole name
// without one); ext: everything after that dot ("a.tar.gz" gives "a" and "tar.gz", ".bashrc" gives
// ".bashrc" and "", ".a.b" gives ".a" and "b").
void SplitName(std::string_view name, std::string& base, std::string& ext);

// Letters a-z in upper case; every other byte (a UTF-8 sequence among them) as it is.
std::string UpperAscii(std::string_view text);

// Characters of a UTF-8 text (bytes that do not continue a sequence).
size_t CharCount(std::string_view text);

// "*", "?" or "!" in the text: a rename takes no wild cards (a name holding one would read back as
// a pattern).
bool HasWildCards(std::string_view text);
// A backslash, a slash or a colon: the text would name another folder or drive, not a new name.
bool HasPathParts(std::string_view text);

enum class RenameKind { Normal = 0, Filename = 1, Extension = 2 };

// The new name of an entry called name when every marked entry takes text as its name (Filename:
// the entry keeps its extension) or as its extension (Extension: the entry keeps its name).
// Empty when the entry is left alone: on a short-name volume a name of more than 8 or an
// extension of more than 3 characters.
std::string RenamedName(std::string_view name, std::string_view text, RenameKind kind, bool shortVolume);
