#include "ops/read_only_choice.h"

#include <string>

#include "console/keyboard.h"
#include "console/messages.h"
#include "fs/fs_services.h"
#include "menus/pull_down.h"

Step ReadOnlyChoice(int attributes, std::string_view name, int position, ItemList items,
                   std::string_view message, bool askAlways) {
    int a = attributes == 0 ? GetAttrib(name) : attributes;
    // Asked anyway, a file whose attributes cannot be read is still asked about.
    if (!askAlways && (a == -1 || !(a & host::FILE_READONLY))) return Step::GoOn;
    Beep(1);
    ShowMessage(std::string(name) + std::string(message));
    const int choice = PullDown(position, items, 0);
    if (choice == 0) return Step::Skip;
    if (choice != 1) return Step::Stop;
    if (a == -1 || !(a & host::FILE_READONLY)) return Step::GoOn;  // nothing to lift: every other bit stays
    // Only the entry itself: forcing past a link must not unprotect the file it points to.
    const int rc = PutEntryAttrib(name, static_cast<uint32_t>(a) & ~uint32_t{host::FILE_READONLY});
    fsState.lastRc = 0;
    if (rc != 0) {
        // Going on would only fail on the still read-only file: this one is left as it is.
        ShowMessage(std::string(name));
        AskContinue("The Readonly attribute could not be removed");
        fsState.lastRc = 0;
        return Step::Skip;
    }
    return Step::GoOn;
}
