#include "control/file_actions.h"
#include "menus/menu_bar.h"

void InstallFileActions() {
    // PENDING(erase action): the Erase button, once the shared progress box is there.
    SetMenuAction(MenuRecord::Attribute, AttributeAction);
    SetMenuAction(MenuRecord::Rename, RenameAction);
}
