#pragma once
// The part of the columns beyond 80 that the file-name column of the list gets: NAMEPERCENT tenths
// of them (read with any digits that follow it in the option flag string; a number outside 0..9 or
// no digit means 4 tenths), truncated toward zero.
int ComputeNameExtra(int screenCols);
