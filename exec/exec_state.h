#pragma once
// State of command execution: the expanded command line and the flags one run shares between its
// expansions, its children and the wait that follows.
#include <cstddef>
#include <string_view>

// The expanded command line holds at most kExecBufferSize - 1 characters and its terminator.
constexpr size_t kExecBufferSize = 780;

struct ExecState {
    char commandBuffer[kExecBufferSize] = {};
    // Set at the start of every expansion from QUICKDOS; /Q and /L set and clear it. While set the
    // command line is not echoed and no "Press any key" wait follows.
    int quietRun = 0;
    // Set when a child of a quiet run failed: the wait follows after all.
    int childFailed = 0;
};
extern ExecState execState;

// What the layers above plug in; each may stay null.
struct ExecHooks {
    // The selection mode before a "+" or "*" run: 0 go on, 1 cancel. Null: go on when anything is
    // marked.
    int (*select)(std::string_view kind) = nullptr;
};
extern ExecHooks execHooks;

// Puts a command line into the buffer, always followed by its terminator inside it: a longer text
// (which the callers refuse before) is cut, never run past the end. Answers false when it was cut.
bool SetCommandBuffer(std::string_view text);

// Tests: flags, buffer and hooks back to their start values.
void ResetExecState();
