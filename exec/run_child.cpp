#include "exec/run_child.h"

#include "console/messages.h"
#include "console/screen.h"
#include "exec/exec_state.h"
#include "platform/child.h"
#include "platform/console.h"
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

}  // namespace

void HandConsoleToUser() { host::ConsoleToUser(); }

int RunChild(const std::string& command) {
    host::ConsoleToUser();
    const host::ChildFailure failure = host::RunCommandProcessor(command);
    host::ConsoleAfterChild();
    if (failure == host::ChildFailure::None) return 1;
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
    if (host::ConsoleWithUser() && !execState.quietRun) {
        host::UserScreenWrite("\nPress any key to continue...\n");
        // A terminal that is gone is reported by the program's next key read.
        host::UserScreenKey();
    }
    RetakeScreen();
}
