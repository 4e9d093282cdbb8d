#pragma once
// Start-up steps whose work belongs to pieces that are not built yet. Each is called from its place
// in the start-up order; fill the body in when the piece arrives.

// Puts the DOSMARK text in front of the prompt of later child shells.
void PrepareChildPrompt();
