#pragma once
// Tests turn every stop of the program (a fatal error, an exit) into an exception that carries the
// exit status and the text meant for standard error, so that the test goes on and looks at both.
#include <stdexcept>
#include <string>

#include "platform/terminal/exit_actions.h"

struct Stopped : std::runtime_error {
    Stopped(int s, const std::string& t) : std::runtime_error(t), status(s), text(t) {}
    int status;
    std::string text;
};

[[noreturn]] inline void ThrowOnStop(int status, const std::string& text) { throw Stopped(status, text); }

// From here on the program's stops throw Stopped; the program's reset puts the real exit back.
inline void StopsThrow() { SetStopHook(ThrowOnStop); }
