#pragma once
// Deldup: duplicates taken out of the visible list, found by sorting on the full name.

// Unlists every entry whose name and directory equal (without regard to case) those of the entry
// before it in full-name order, so only the first of a run of duplicates stays; then sorts again
// with the current sort keys and counts the marks again.
void Deldup();
