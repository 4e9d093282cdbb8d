// Runs the program's real copy on a headless screen: marks everything in a folder and copies it with
// a COPY or SUBCOPY command bound to F12, the progress box on. Prints the seconds the command took.
//
//   copy_bench DRIVE_ROOT START_DIR "COMMAND" [/T]
//
// DRIVE_ROOT becomes drive C (or, when it holds '=', it is the whole drive table, "C=/a;D=/b");
// START_DIR (on drive C) is loaded, with its subfolders for /T.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "control/startup.h"
#include "platform/terminal/console.h"
#include "platform/files/dos.h"
#include "platform/terminal/exit_actions.h"
#include "settings/settings_block.h"
#include "sort/thermometer.h"
#include "ops/ops_state.h"

namespace {

using Clock = std::chrono::steady_clock;
struct Done {};
int keysSeen = 0;
Clock::time_point started, finished;

void AfterKey() {
    // Key 1 marks everything; key 2 runs the command.
    ++keysSeen;
    if (keysSeen == 1) started = Clock::now();
    if (keysSeen == 2) finished = Clock::now();
}

void StopThrows(int, const std::string&) { throw Done{}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: copy_bench DRIVE_ROOT START_DIR COMMAND [/T]\n");
        return 2;
    }
    const std::string drives = argv[1];
    setenv("VELTA_DRIVES", (drives.find('=') == std::string::npos ? "C=" + drives : drives).c_str(), 1);
    std::error_code ec;
    std::filesystem::current_path(argv[2], ec);
    if (ec) return 2;
    std::snprintf(Settings().keyCommands[41], 64, "%s", argv[3]);
    Settings().optionFlags[static_cast<int>(Opt::MARKBEFORE)] = 'Y';
    Settings().optionFlags[static_cast<int>(Opt::THERMO)] = 'Y';
    // Subcopy makes the tree's folders under the target without asking, as cp -r does.
    Settings().optionFlags[static_cast<int>(Opt::CREATEDIRS)] = 'Y';
    host::ConsoleOpen(host::Backend::Headless, 25, 80);
    host::HeadlessPushKeys({0x6800, 0x8600});  // Alt-F1 MARK MARK, F12 the command
    mainLoopHooks.afterKey = AfterKey;
    SetStopHook(StopThrows);
    std::vector<std::string> args = {"velta"};
    if (argc > 4) args.push_back(argv[4]);
    std::vector<char*> av;
    for (auto& a : args) av.push_back(a.data());
    av.push_back(nullptr);
    try {
        StartUp(static_cast<int>(args.size()), av.data());
    } catch (const Done&) {
    }
    if (keysSeen < 2) {
        std::fprintf(stderr, "the copy did not run; the screen showed:\n");
        for (int r = 0; r < 25; ++r) std::fprintf(stderr, "%s\n", host::HeadlessRowText(r).c_str());
        return 1;
    }
    std::printf("%.3f %llu\n", std::chrono::duration<double>(finished - started).count(),
                static_cast<unsigned long long>(opsState.progressDrawings));
    return 0;
}
