#pragma once
// The command line: paths, "@" list names, /D, /T, /S options, "/userprof=", "/PROFILE" and "?".
#include <array>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kListSpecMax = 249;      // characters of the ListSpec text built from the arguments
constexpr size_t kProfilePathMax = 4095;  // a profile name is a host path

// The usage text of velta; vlist's differs in its name and leaves out the profiles.
extern const std::array<const char*, 23> kUsageText;
extern const std::array<const char*, 20> kVlistUsageText;
constexpr const char* kVersionLine = "VELTA 1.13";

struct HostPathProbe;

enum class CommandLineAction {
    Run,          // start with the ListSpec
    ShowUsage,    // "?", "--help", "-h": usage, status 0
    ShowVersion,  // "--version": the version line, status 0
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
// changes no state. startSubtree is the default load mode from STARTUP. Host paths are looked up
// through probe (null: the host layer and its drive table).
CommandLineResult ExamineCommandLine(const std::vector<std::string>& args, int startSubtree,
                                     const HostPathProbe* probe = nullptr);

// The profile path of "/userprof=" when the first argument begins with it (any case); null otherwise.
// The path keeps the case it was typed in.
const char* UserProfileArgument(int argc, char** argv);

// Ends the program with the usage text or the version line when the arguments ask for either by
// "--help", "-h" or "--version"; looks at nothing else, so it works whatever the environment holds.
void AnswerHelpRequest(int argc, char** argv);

// Ends the program when the command line asks for usage or is wrong, printing on the standard
// output; returns when the program should go on. Needs no terminal.
void CheckCommandLine(int argc, char** argv);

// Sets the subtree flag from STARTUP and currentSortSpec from DEFAULTSORT, then applies the command
// line: fills listSpec, and /D, /T, /S change the flag and the sort keys. Prints the usage
// and ends the program when asked or on errors; runs hard profiling and ends the program for
// "/PROFILE".
void ParseCommandLine(int argc, char** argv, std::string& listSpec);

// Prints the messages and the usage text (velta's or vlist's), sets the fatal-exit flag and ends
// with status.
[[noreturn]] void ShowUsageAndExit(const std::string& messages, int status);
