#pragma once
// Marking the current entry: Space and the power-mark keys.

// Power-mark modes (the footer shows them as *Toggle, *Mark, *Unmark).
constexpr int kMarkToggle = 0;
constexpr int kMarkSet = 1;
constexpr int kMarkClear = 2;

// Applies mode to the current entry: toggle marks an unmarked or safe-marked entry and unmarks a
// marked one; mark only marks; unmark unmarks a marked entry and clears a safe mark. Nothing on an
// empty list, on "..", or on an entry with any other mark byte (an erased file).
void MarkCurrent(int mode);
