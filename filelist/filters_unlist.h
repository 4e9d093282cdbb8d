#pragma once
// Taking entries out of the visible list without removing them: Unlist and Deldup.

// Unlists every visible entry that is marked or erased (safe-marked ones stay). The entries still
// listed keep their order at the front, the newly unlisted follow in their former order, and the
// marks are counted again.
void UnlistMarked();

// Unlists every entry whose name and directory equal (without regard to case) those of the entry
// before it in full-name order, so only the first of a run of duplicates stays; then sorts again
// with the current sort keys and counts the marks again.
void Deldup();
