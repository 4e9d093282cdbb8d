#include "exec/run_child.h"

#include <string>

#include "console/messages.h"
#include "console/screen.h"
#include "platform/files/dos.h"
#include "exec/child_environment.h"
#include "exec/exec_state.h"
#include "platform/terminal/child.h"
#include "platform/terminal/console.h"
#include "view/window.h"

namespace {

const char* FailureMessage(host::ChildFailure failure) {
    switch (failure) {
    case host::ChildFailure::NoProcessor: return "ERROR, /bin/sh can not be started                        ";
    case host::ChildFailure::NoMemory: return "ERROR, not enough memory is available for syscall         ";
    case host::ChildFailure::SystemError: return "ERROR, a system error occurred                            ";
    default: return nullptr;
    }
}

// The helpers the built-in bindings call.
constexpr const char* kHelperCommands[] = {"XVU", "X", "START", "VIEW"};

// A helper command the shell could not find, and no helper folder anywhere: said plainly on the
// user's screen, with the places looked in.
void TellMissingHelpers(const std::string& command) {
    if (host::LastChildStatus() != 127) return;
    const size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) return;
    const std::string word = command.substr(start, command.find_first_of(" ;|&<>", start) - start);
    bool helper = false;
    for (const char* name : kHelperCommands) helper = helper || host::NamesEqualNoCase(word, name);
    if (!helper || !HelperFolder().empty()) return;
    std::string places = "beside the program";
    if (!InstalledHelperFolder().empty()) places += " or in " + InstalledHelperFolder();
    host::UserScreenWrite("\nThe helper programs (XVU, X, START, VIEW) were not found " + places + ".\n");
}

// "Press any key to continue..." on the line the child left free, and a key. The notice is taken
// away again, so that the child's output and the command above it are never pushed out of view.
void WaitForKeyOnUserScreen() {
    host::UserScreenWrite("Press any key to continue...");
    // A terminal that is gone is reported by the program's next key read.
    host::UserScreenKey();
    host::UserScreenEndNotice();
}

std::string FailureText(int status) {
    switch (status) {
    case -1: return "killed by a signal";
    case 126: return "exit status 126, not executable";
    case 127: return "exit status 127, command not found";
    default: return "exit status " + std::to_string(status);
    }
}

}  // namespace

void TellFailedChild(const std::string& command) {
    if (host::LastChildStatus() == 0) return;
    const size_t start = command.find_first_not_of(' ');
    const std::string shown = start == std::string::npos ? command : command.substr(start);
    host::UserScreenWrite("Command failed (" + FailureText(host::LastChildStatus()) + "): " + shown + "\n");
    execState.childFailed = 1;
}

void HandConsoleToUser() { host::ConsoleToUser(); }

int RunChild(const std::string& command) {
    host::ConsoleToUser();
    const host::ChildFailure failure = host::RunCommandProcessor(command);
    host::ConsoleAfterChild();
    if (failure == host::ChildFailure::None) {
        TellMissingHelpers(command);
        return 1;
    }
    const char* message = FailureMessage(failure);
    if (message == nullptr) return 1;
    // The box needs the program's screen; the caller redraws it afterwards.
    host::ConsoleToProgram();
    ShowMessageWait(message);
    return 0;
}

void RetakeScreen() {
    host::ConsoleToProgram();
    RefitWindow();
}

void WaitAndRetake() {
    if (host::ConsoleWithUser() && (!execState.quietRun || execState.childFailed)) WaitForKeyOnUserScreen();
    execState.childFailed = 0;
    RetakeScreen();
}

void RetakeAfterShell(const std::string& shell) {
    const int status = host::LastChildStatus();
    // Any other status is the last command's the user typed in the shell.
    if (status == 126 || status == 127) TellFailedChild(shell);
    if (host::ConsoleWithUser() && execState.childFailed) WaitForKeyOnUserScreen();
    execState.childFailed = 0;
    RetakeScreen();
}
