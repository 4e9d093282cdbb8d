#pragma once
// Process-wide state that start-up creates and the rest of the program reads.
#include <cstddef>
#include <string>

constexpr size_t kCommandBufferSize = 780;

struct ControlState {
    // Default load mode for the run: 1 = paths are searched with their subdirectories (as /T).
    int subtreeFlag = 0;
    // ALPHASCAN at start; Ctrl-A toggles it. (The show switches live with the file list, the
    // country conventions with the settings.)
    int alphaScan = 0;

    // The profile chosen at start; empty and unchosen when the built-in settings stay as they are.
    bool profileChosen = false;
    std::string profilePath;

    // The program the command line belongs to: vlist tells its own name in the usage text.
    bool listPrinter = false;

    // The current directory read at start when the command line names no path.
    std::string startDirectory;

    char commandBuffer[kCommandBufferSize] = {};
};
extern ControlState controlState;

// Tests: back to the state before start-up.
void ResetControlState();
