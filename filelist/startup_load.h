#pragma once
// The first load of a run, shared by the full-screen program and vlist.
#include <string>

// Empties the refresh text, sets the load mode from subtreeFlag, loads listSpec in start-up mode and,
// when it named no path, the current directory ("\*" appended unless it ends in a backslash).
// Answers the load status: 0 nothing named, 1 paths named but nothing loaded, 2 something loaded
// (the caller then runs the default sort).
int LoadAtStartUp(const std::string& listSpec, int subtreeFlag);
