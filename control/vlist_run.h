#pragma once
// vlist: loads what the arguments name exactly as the full-screen program does at start, sorts it
// with the default sort, and prints one ExList line per visible entry (tail, blank, full name).
// No terminal is needed and nothing is ever asked: a media error is told on the error stream and
// the entry (or directory) is skipped.
#include <cstdio>

// The whole run; answers the exit status (0, or 1 when anything was told on err). out and err take
// the list and the messages; the program passes stdout and stderr.
int VlistRun(int argc, char** argv, std::FILE* out, std::FILE* err);
