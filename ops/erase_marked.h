#pragma once
// The erase of every marked entry in display order.
#include "ops/progress_box.h"

// Files are deleted (secure: overwritten first), each marked directory after the question "Do you
// want to erase ...? Press 'C' to continue." with everything below it. An erased entry keeps its
// place in the list with the mark "*", its size leaves the totals; so do the entries below an
// erased directory, which are not asked about again. A read-only file is asked about
// with the read-only menu at readOnlyPosition. Answers -1 when that question was answered Quit
// (the operation ends at once), 0 otherwise: the loop ran through, or stopped at a Quit of the
// error report, a directory not confirmed or not deleted completely; every entry not reached is
// untouched and keeps its mark.
int EraseMarked(bool secure, int readOnlyPosition, ProgressRun& run);
