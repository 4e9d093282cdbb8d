#pragma once
// Exit actions and the fatal stop shared by every subsystem.
//
// Exit actions run in reverse order of registration, exactly once, on every way out: a normal end
// (RunExitActions then std::exit), a fatal service error (FatalError) and a terminating signal. The
// stop sits at the bottom of the stack so that any layer can stop the program; the layers above hook
// their clean-up in as exit actions (the terminal given back, the screen restored).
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

// The message of a fatal stop: a printf format with at most one conversion, %d, for the return
// code. Checked while compiling, so a format that would read an argument it is not given cannot
// be written.
struct RcFormat {
    consteval RcFormat(const char* format) : text(format) {  // NOLINT: formats are written as literals
        int conversions = 0;
        for (const char* p = format; *p; ++p) {
            if (*p != '%') continue;
            if (*++p == '%') continue;
            if (*p != 'd' || ++conversions > 1) throw "a fatal-error format takes one %d and nothing else";
        }
    }
    const char* text;
};

// Writes message (with rc in place of its %d) to standard error after the exit actions have given
// the terminal back, sets fatalExit and ends the program with rc as exit status.
[[noreturn]] void FatalError(RcFormat format, int rc);
// Ends the program after the exit actions with the given status and an optional message for stderr.
[[noreturn]] void ExitProgram(int status, const std::string& stderrText = {});

// Tests may intercept every stop: the hook receives the status and the text that would have gone to
// standard error, and must not return (a test throws from it). Null restores the real exit.
using StopHook = void (*)(int status, const std::string& text);
void SetStopHook(StopHook hook);
