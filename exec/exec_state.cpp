/*
 * Holds the one execution state and hook set that the program shares, and fits a command line into
 * the fixed buffer.
 */
#include "exec/exec_state.h"

#include <cstring>

ExecState execState;
ExecHooks execHooks;

void ResetExecState() {
    execState = ExecState{};
    execHooks = ExecHooks{};
}

bool SetCommandBuffer(std::string_view text) {
    const size_t n = text.size() < kExecBufferSize ? text.size() : kExecBufferSize - 1;
    // Zeroing the whole array first is what puts the terminator behind the copied text.
    std::memset(execState.commandBuffer, 0, sizeof execState.commandBuffer);
    if (n != 0) std::memcpy(execState.commandBuffer, text.data(), n);  // an empty view may hold no pointer
    return n == text.size();
}
