#pragma once
// The SORT command: keys and directions from argument words ("SORT NAME A", "SORT REST") or from
// the two pull-down menus, one sort per choice, each recorded so that REFRESH sorts the same way.
#include <string_view>

// Answers 0. With MENUTOSTAY or SORTMENUSTAY "Y" the key menu comes back after every sort until
// Quit or Esc. Restore replays the pairs of DEFAULTSORT, one sort per pair.
int SortCommand(std::string_view argument);

// Lines of the SORT key menu beyond the twelve keys.
constexpr int kSortMenuRestore = 12;
constexpr int kSortMenuQuit = 13;
