#include "control/exit_actions.h"
#include "control/startup.h"

// Every way out runs the exit actions, so the terminal is always given back.
int main(int argc, char** argv) { ExitProgram(StartUp(argc, argv)); }
