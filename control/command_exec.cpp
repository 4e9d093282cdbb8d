// The COMMAND and SHELL commands, and the command runner the rest of the program reaches: Alt-letter
// macros, Enter on a file, and the format of the critical-error menu.
#include <algorithm>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "control/command_handlers.h"
#include "control/command_table.h"
#include "control/main_loop.h"
#include "exec/child_environment.h"
#include "exec/exec_state.h"
#include "exec/marked_runs.h"
#include "exec/run_child.h"
#include "fs/crit_error_screen.h"
#include "settings/settings_block.h"

namespace {

constexpr KeyCode kEsc = 0x011B;

// "/Q" or "/L" (either case) at the start of the SHELL argument.
bool Begins(std::string_view argument, char letter) {
    return argument.size() >= 2 && argument[0] == '/' && (argument[1] == letter || argument[1] == letter + 32);
}

bool RunFormat(const std::string& commandLine) {
    const int ran = RunChild(commandLine);
    RetakeScreen();
    return ran == 1;
}

}  // namespace

int CommandCommand(std::string_view argument) {
    std::string text(argument);
    if (text.empty() &&
        Prompt(text, "Command to execute against marked files (/o /e /n /f /p /s /d /q /l /+ / //)", 75, false) == 0)
        return 0;
    RunCommandText(text);
    WaitAndRetake();
    return 0;
}

int ShellCommand(std::string_view argument) {
    const bool quiet = Begins(argument, 'Q');
    const bool loud = Begins(argument, 'L');
    if (loud || (!OptionIs(Opt::QUICKDOS, 'Y') && !quiet)) {
        const uint8_t input = Attr(Role::INPUT);
        FillCells(' ', 78, input, Pos(1, 1));
        // The shell by its program's name: "bash" for "/bin/bash -l".
        std::string shell = ShellProgram();
        shell.resize(std::min(shell.size(), shell.find(' ')));
        const std::string enter = "Press any key to enter " + shell.substr(shell.rfind('/') + 1) + ".";
        const std::string leave = "Type exit any time you want to reenter VELTA.";
        WriteText(enter, 78, input, Pos(1, std::max(1, 40 - static_cast<int>(enter.size()) / 2)), 0);
        FillCells(' ', 78, input, Pos(2, 1));
        WriteText(leave, 78, input, Pos(2, 40 - static_cast<int>(leave.size()) / 2), 0);
        DrawBox(0, 0, 3, 79, input);
        if (GetKey() == kEsc) {
            mainLoopState.menuRedraw = 1;
            return 0;
        }
    }
    HandConsoleToUser();
    const std::string shell = ShellProgram();
    RunChild(shell);
    RetakeAfterShell(shell);
    return 0;
}

void InstallCommandRunner() {
    execHooks.select = Select;
    SetFormatRunner(RunFormat);
}
