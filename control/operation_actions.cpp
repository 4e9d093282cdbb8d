#include "control/operation_actions.h"

#include <string_view>

#include "control/main_loop.h"
#include "menus/menu_bar.h"
#include "ops/copy_files.h"
#include "ops/move_files.h"
#include "ops/ops_state.h"

namespace {

// The key that closed an operation's completion message becomes the main loop's next key.
void HandBackKey() {
    const KeyCode k = TakeOpsPendingKey();
    if (k != 0) mainLoopState.pendingKey = k;
}

void CopyButton(int item, std::string_view argument) {
    CopyAction(item, argument);
    HandBackKey();
}
void SubcopyButton(int item, std::string_view argument) {
    SubcopyAction(item, argument);
    HandBackKey();
}
void MoveButton(int item, std::string_view argument) {
    MoveAction(item, argument);
    HandBackKey();
}

}  // namespace

void InstallOperationActions() {
    // A button that already has an operation (a test's stand-in) keeps it.
    const auto plug = [](MenuRecord record, MenuAction action) {
        if (!MenuBar()[static_cast<int>(record)].action) SetMenuAction(record, action);
    };
    plug(MenuRecord::Copy, CopyButton);
    plug(MenuRecord::Subcopy, SubcopyButton);
    plug(MenuRecord::Move, MoveButton);
}
