#pragma once
// Expanding a command text with substitution codes for one entry:
//   /D drive root  /P folder with '/' at both ends  /S the same without the trailing '/'
//   /F name  /N name up to its first '.'  /E the rest after it  // a plain '/'
//   / followed by anything else (or at the end): the full path, the next character kept
//   /O no full path appended  /Q quiet  /L loud  /U see below  /+ the next marked file
// The SLASHCHAR character stands for a plain '/'. When the text substitutes nothing and has no /O,
// a blank and the full path are appended. Every substituted text goes through AppendShellText, so
// a file name reaches the command as one word whatever it holds; /U is taken but cannot switch
// that protection off. A substitution that begins a word with
// '-' is given a leading "./", so that a name is never taken for an option.
#include <functional>
#include <string>
#include <string_view>

#include "exec/name_parts.h"

enum class ExpandResult { Done, TooLong };

// Moves on to the next marked file for /+: true with its parts, false when there is none.
using NextParts = std::function<bool(NameParts&)>;

// The expansion of text for parts into out (emptied first). next is null outside a "+" run. Sets
// execState.quietRun (QUICKDOS, /Q, /L). TooLong when the
// result would not fit the command buffer; out then holds what fitted.
ExpandResult ExpandText(std::string_view text, NameParts parts, const NextParts& next, std::string& out);

// ExpandText for the entry at display position *position into execState.commandBuffer. multiple:
// a "+" run, where /+ advances *position to the next marked file (safe-marking it). TooLong leaves
// the buffer empty.
ExpandResult ExpandCommand(std::string_view text, int* position, int multiple);
