#pragma once
// Safe marks: marks put aside, not counted and not acted on, until they are taken back.
#include <cstdint>

// Every marked visible entry becomes safe-marked; the marked counters become 0.
void PutSafeMarks();
// Every safe-marked visible entry becomes marked (and counted) again.
void GetSafeMarks();
// After an operation processed entry: with SAFEMARK "Y" a marked entry becomes safe-marked and
// leaves the marked counters; with any other value it stays marked.
void SafeMarkAfterRun(int entry);
// The SAFECHAR character of the settings (0xF1 by default).
uint8_t SafeMarkChar();
// The SETMARK and SAFECHAR characters have changed from oldSet and oldSafe: every entry marked or
// safe-marked with the old characters gets the new ones, so that it keeps its state and its count.
void TranslateMarkCharacters(uint8_t oldSet, uint8_t oldSafe);
