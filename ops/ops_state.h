#pragma once
// State the operations on marked files keep between calls: the key their completion message
// handed back, and the pacing of the progress box.
#include <cstdint>

#include "console/keys.h"

class PendingReplaces;
class SourceDeletes;

struct OpsState {
    // The key that closed the last completion message; the main loop takes it as its next key
    // (the control layer moves it there after each operation).
    KeyCode pendingKey = 0;
    // Progress-box pacing: when the bar was last drawn (steady clock, milliseconds) and how often.
    int64_t lastDrawMs = INT64_MIN;
    uint64_t progressDrawings = 0;
    // The move run whose sources wait for the flush of their copies (flushed before any wait for
    // the user); null outside a move.
    SourceDeletes* sourceDeletes = nullptr;
    // The copy run whose replacing copies wait for their flush (placed before any wait for the
    // user); null outside a copy.
    PendingReplaces* pendingReplaces = nullptr;
    // The user stopped the current run with Esc (its completion message says so).
    bool runStopped = false;
};
extern OpsState opsState;

// Tests and the program-wide reset: back to the start values.
void ResetOpsState();

// Takes the handed-back key (0 when there is none) and clears it.
KeyCode TakeOpsPendingKey();
