#include "control/startup.h"
#include "platform/terminal/exit_actions.h"
#include "platform/fault_env.h"

// Every way out runs the exit actions, so the terminal is always given back.
int main(int argc, char** argv) {
    host::HostFaultsFromEnv();
    ExitProgram(StartUp(argc, argv));
}
