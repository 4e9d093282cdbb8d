#pragma once
// A key awaited on the terminal before the screen is taken (start-up messages).

namespace host {

// Waits for one key press on standard input (the bytes of one key, an escape sequence included) with
// echo and line editing off, then gives the terminal its modes back. Answers at once when standard
// input is no terminal, so that a run with redirected input never hangs here.
void WaitKeyBeforeScreen();

}  // namespace host
