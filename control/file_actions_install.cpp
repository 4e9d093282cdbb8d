#include "control/file_actions.h"
#include "menus/menu_bar.h"

void InstallFileActions() {
    // A button that already has an operation (a test's stand-in) keeps it.
    const auto plug = [](MenuRecord record, MenuAction action) {
        if (!MenuBar()[static_cast<int>(record)].action) SetMenuAction(record, action);
    };
    plug(MenuRecord::Erase, EraseAction);
    plug(MenuRecord::Attribute, AttributeAction);
    plug(MenuRecord::Rename, RenameAction);
}
