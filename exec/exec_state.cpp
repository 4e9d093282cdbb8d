#include "exec/exec_state.h"

ExecState execState;
ExecHooks execHooks;

void ResetExecState() {
    execState = ExecState{};
    execHooks = ExecHooks{};
}
