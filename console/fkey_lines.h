#pragma once
// The two function-key label lines at the bottom of the screen.

// Draws label lines pair and pair + 1 (0 plain, 2 Shift, 4 Ctrl, 6 Alt) in role PFKEYS on the last
// two rows; on screens wider than 80 columns the rest of both rows is blank.
void DrawFKeyLines(int pair);
