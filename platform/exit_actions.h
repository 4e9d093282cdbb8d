#pragma once
// Exit actions and the fatal stop shared by every subsystem.
//
// Exit actions run in reverse order of registration, exactly once, on every way out: a normal end
// (RunExitActions then std::exit), a fatal service error (FatalError) and a terminating signal.
#include <string>

using ExitAction = void (*)();

struct ExitState {
    bool fatalExit = false;        // set before a fatal stop: exit actions leave the screen alone
    std::string pendingMessage;    // printed after the exit actions so it stays readable
};
extern ExitState exitState;

void RegisterExitAction(ExitAction action);
// Runs the registered actions (newest first) once; later calls do nothing until ResetExitActions.
void RunExitActions();
// Tests: forget every action and the fatal flag.
void ResetExitActions();

// Writes message (a printf format with one %d for rc) to standard error after the exit actions have
// given the terminal back, sets fatalExit and ends the program with rc as exit status.
[[noreturn]] void FatalError(const char* format, int rc);
// Ends the program after the exit actions with the given status and an optional message for stderr.
[[noreturn]] void ExitProgram(int status, const std::string& stderrText = {});

// Tests may intercept every stop: the hook receives the status and the text that would have gone to
// standard error, and must not return (a test throws from it). Null restores the real exit.
using StopHook = void (*)(int status, const std::string& text);
void SetStopHook(StopHook hook);
