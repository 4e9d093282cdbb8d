#pragma once
// The program's start: everything the main loop needs, in a fixed order. Answers the exit status of
// the program (it may also end the program itself: usage, hard profiling, fatal errors).
int StartUp(int argc, char** argv);
