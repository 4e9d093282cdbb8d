#include "ops/read_only_choice.h"

#include <string>

#include "console/keyboard.h"
#include "console/messages.h"
#include "fs/fs_services.h"
#include "menus/pull_down.h"

int ReadOnlyChoice(int attributes, std::string_view name, int position, ItemList items,
                   std::string_view message) {
    int a = attributes == 0 ? GetAttrib(name) : attributes;
    if (a == -1 || !(a & host::FILE_READONLY)) return 0;
    Beep(1);
    ShowMessage(std::string(name) + std::string(message));
    const int choice = PullDown(position, items, 0);
    if (choice == 0) return 1;
    if (choice != 1) return -1;
    // Only the entry itself: forcing past a link must not unprotect the file it points to.
    PutEntryAttrib(name, static_cast<uint32_t>(a) ^ host::FILE_READONLY);
    fsState.lastRc = 0;
    return 0;
}
