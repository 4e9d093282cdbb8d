// The program's arguments: one per line of the input. A stop (usage, an error) is a normal outcome
// and is intercepted; "/PROFILE" with its two names would write a file, so it is only examined.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/command_line.h"
#include "control/program_reset.h"
#include "sort/sort_state.h"
#include "tests/program_stop.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The usage text goes to standard output on every refused line.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // argv strings stop at a zero byte, as the real ones do.
    for (std::string& a : args) a = a.c_str();

    ResetProgramState();
    StopsThrow();

    const CommandLineResult r = ExamineCommandLine(args, 0);
    if (r.action != CommandLineAction::Run && !r.listSpec.empty()) std::abort();
    if (r.action == CommandLineAction::Run && r.listSpec.size() > kListSpecMax) std::abort();
    if (r.sortSpec.size() > kSortSpecMax) std::abort();

    if (r.action != CommandLineAction::HardProfile) {
        std::vector<char*> argv;
        std::string program = "velta";
        argv.push_back(program.data());
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int argc = static_cast<int>(argv.size()) - 1;
        UserProfileArgument(argc, argv.data());
        std::string listSpec;
        int stopped = -1;
        try {
            CheckCommandLine(argc, argv.data());
            ParseCommandLine(argc, argv.data(), listSpec);
        } catch (const Stopped& s) {
            stopped = s.status;
        }
        if (stopped != -1 && stopped != 0 && stopped != 1) std::abort();
        if (stopped == -1 && listSpec != r.listSpec) std::abort();
        if (CurrentSortSpec().size() > kSortSpecMax) std::abort();
    }
    SetStopHook(nullptr);
    return 0;
}
