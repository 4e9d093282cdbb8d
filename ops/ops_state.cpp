/*
 * Keeps the shared state; a pending key is handed out once.
 */
#include "ops/ops_state.h"

OpsState opsState;

void ResetOpsState() { opsState = OpsState{}; }

KeyCode TakeOpsPendingKey() {
    const KeyCode k = opsState.pendingKey;
    opsState.pendingKey = 0;
    return k;
}
