#pragma once
// Group marking: the actions behind the lines of the MARK menu. Every action walks the visible
// display positions only.
#include <cstdint>

// Lines of the MARK menu, in menu order.
enum class MarkItem : int { MarkAll, Clear, Inverse, Archive, Hidden, Readonly, System, PutSafe, GetSafe, Quit };
// Runs one line of the MARK menu on the list (Quit does nothing).
void RunMarkItem(MarkItem item);

// True for the names group marking never touches (compared exactly): "..", "EA DATA. SF" and
// "WP ROOT. SF".
bool IsUntouchedName(const char* name);

// Marks every visible entry except the untouched names and erased ones (safe marks included).
void MarkAll();
// Blanks the marks of the same entries (safe marks included).
void ClearMarks();
// Marked entries become unmarked and unmarked ones marked; safe-marked and erased ones stay.
void InverseMarks();
// Marks the visible entries with the attribute bit that are neither marked nor erased.
void MarkByAttribute(uint8_t bit);
