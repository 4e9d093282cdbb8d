/*
 * Holds the one controlState object and resets it by assigning a default-built one.
 */
#include "control/control_state.h"

ControlState controlState;

void ResetControlState() { controlState = ControlState{}; }
