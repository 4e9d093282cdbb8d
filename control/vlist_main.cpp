// vlist: the list of what the arguments name, printed as ExList lines (control/vlist_run.h).
#include <cstdio>

#include "control/vlist_run.h"

int main(int argc, char** argv) { return VlistRun(argc, argv, stdout, stderr); }
