#pragma once
// Taking entries out of the visible list without removing them. (Deldup, which needs the sorter,
// lives with it.)
#include <cstdint>

// Takes entry e out of the visible list and counts it as unlisted: a directory as a directory,
// anything else as a file with its sizes. The caller restores the order (listed entries first).
void UnlistEntry(uint32_t e);

// Unlists every visible entry that is marked or erased (safe-marked ones stay). The entries still
// listed keep their order at the front, the newly unlisted follow in their former order, and the
// marks are counted again.
void UnlistMarked();
