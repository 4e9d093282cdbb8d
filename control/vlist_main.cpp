// vlist: the list of what the arguments name, printed as ExList lines (control/vlist_run.h).
#include <cstdio>

#include "control/vlist_run.h"
#include "platform/fault_env.h"

int main(int argc, char** argv) {
    host::HostFaultsFromEnv();  // test switch, as in velta
    return VlistRun(argc, argv, stdout, stderr);
}
