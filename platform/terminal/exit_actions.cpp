/*
 * Keeps a stack of clean-up functions and ends the process through it: the actions run, then any
 * message is printed, then the process exits.
 */
#include "platform/terminal/exit_actions.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

ExitState exitState;

namespace {
// Built on first use, so static initializers in other files can already register actions.
std::vector<ExitAction>& Actions() {
    static std::vector<ExitAction> actions;
    return actions;
}
bool ran = false;
StopHook stopHook = nullptr;
}  // namespace

void RegisterExitAction(ExitAction action) { Actions().push_back(action); }

void RunExitActions() {
    if (ran) return;
    // Set before the loop, so an action that itself calls ExitProgram does not re-enter it.
    ran = true;
    auto& a = Actions();
    while (!a.empty()) {
        ExitAction act = a.back();
        a.pop_back();
        act();
    }
}

void ResetExitActions() {
    Actions().clear();
    ran = false;
    exitState = ExitState{};
}

void SetStopHook(StopHook hook) { stopHook = hook; }

void ExitProgram(int status, const std::string& stderrText) {
    // An intercepted stop runs no actions; they stay registered.
    if (stopHook) {
        stopHook(status, stderrText);
        std::abort();  // a hook that returns breaks the contract
    }
    RunExitActions();
    if (!stderrText.empty()) {
        std::fputs(stderrText.c_str(), stderr);
        std::fflush(stderr);
    }
    std::exit(status);
}

void FatalError(RcFormat format, int rc) {
    exitState.fatalExit = true;
    char text[512];
    // Text past 511 characters is cut off.
    std::snprintf(text, sizeof text, format.text, rc);
    ExitProgram(rc, text);
}
