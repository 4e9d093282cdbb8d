#include "control/startup_pending.h"

// PENDING(shell): the DOSMARK prompt prefix.
void PrepareChildPrompt() {}
