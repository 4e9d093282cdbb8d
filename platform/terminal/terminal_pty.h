#pragma once
// Test support: runs a piece of the program on a pseudo-terminal, playing the terminal's part
// (answering the attribute and keyboard probes, typing bytes, resizing, signalling) from a script.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host::pty {

struct Step {
    std::string waitFor;   // text that must appear in the output (after the previous step's match)
    std::string send;      // bytes typed once it has appeared
    int resizeRows = 0;    // nonzero: the terminal takes this size
    int resizeCols = 0;
    int signal = 0;        // nonzero: sent to the program
};

struct Script {
    int rows = 25;
    int cols = 80;
    std::string term = "xterm-256color";
    bool silent = false;          // answer no probe at all
    bool kitty = false;           // answer the kitty keyboard query as a terminal that has it
    int cursorStyle = -1;         // answer the cursor style query with this style (-1: no answer)
    unsigned char erase = 0x7F;   // the terminal's erase character
    bool stdinNotTerminal = false;
    std::vector<std::pair<std::string, std::string>> environment;  // set in the program's process
    std::vector<Step> steps;
    int timeoutMs = 10000;
};

struct Result {
    bool finished = false;  // the program ended before the time limit
    bool signalled = false;
    int status = 0;         // exit status, or the signal number when signalled
    std::string output;     // every byte the program wrote to the terminal
    std::string report;     // what body answered
};

// Runs body in a child process whose standard input, output and error are a new pseudo-terminal.
Result Run(const Script& script, const std::function<std::string()>& body);

}  // namespace host::pty
