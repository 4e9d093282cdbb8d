#pragma once
// The command line: paths, "@" list names, /D, /T, /S options, "/userprof=", "/PROFILE" and "?".
#include <array>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kListSpecMax = 249;      // characters of the ListSpec text built from the arguments
constexpr size_t kProfilePathMax = 4095;  // a profile name is a host path

extern const std::array<const char*, 20> kUsageText;

enum class CommandLineAction {
    Run,          // start with the ListSpec
    ShowUsage,    // "?": usage, status 0
    UsageError,   // messages, then usage, status 1
    HardProfile,  // "/PROFILE" profile target
};

struct CommandLineResult {
    CommandLineAction action = CommandLineAction::Run;
    std::string listSpec;         // blank-terminated tokens; paths in double quotes
    std::string messages;         // complete lines printed before the usage text
    int subtreeFlag = 0;          // the start value, changed by the first /D or /T
    bool sortSpecGiven = false;   // a "/S" option replaces currentSortSpec
    std::string sortSpec;
    std::string hardProfile;      // "/PROFILE": the profile and the target, as typed
    std::string hardTarget;
};

// Examines the arguments (without the program name) and answers what to do; prints nothing and
// changes no state. startSubtree is the default load mode from STARTUP.
CommandLineResult ExamineCommandLine(const std::vector<std::string>& args, int startSubtree);

// The profile path of "/userprof=" when the first argument begins with it (any case); null otherwise.
// The path keeps the case it was typed in.
const char* UserProfileArgument(int argc, char** argv);

// Ends the program when the command line asks for usage or is wrong, printing on the standard
// output; returns when the program should go on. Needs no terminal.
void CheckCommandLine(int argc, char** argv);

// Sets the subtree flag from STARTUP and currentSortSpec from DEFAULTSORT, then applies the command
// line: fills listSpec, and /D, /T, /S change the flag and the sort keys. Prints the usage
// and ends the program when asked or on errors; runs hard profiling and ends the program for
// "/PROFILE".
void ParseCommandLine(int argc, char** argv, std::string& listSpec);

// Prints the messages and the usage text, sets the fatal-exit flag and ends with status.
[[noreturn]] void ShowUsageAndExit(const std::string& messages, int status);
