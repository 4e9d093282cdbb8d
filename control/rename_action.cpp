// The Rename button: a new name for each entry, or one name or extension for all of them.
#include "control/file_actions.h"
#include "ops/rename_files.h"

void RenameAction(int option, std::string_view argument) {
    switch (option) {
    case 0: RenameEach(); break;  // asks for each entry; the argument is not used
    case 1: RenameAll(RenameKind::Filename, argument); break;
    case 2: RenameAll(RenameKind::Extension, argument); break;
    default: break;
    }
}
