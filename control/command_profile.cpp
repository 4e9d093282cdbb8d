/*
 * Asks for a profile name, has it read into the settings through a replaceable reader, and carries
 * the list's existing marks over to the new mark characters.
 */
#include "control/command_profile.h"

#include <string>

#include "console/messages.h"
#include "control/command_handlers.h"
#include "control/load_profile.h"
#include "filelist/file_list.h"
#include "filelist/marks_safe.h"

namespace {
ProfileReader profileReader = nullptr;
constexpr int kProfileNameMax = 75;
}  // namespace

void SetProfileReader(ProfileReader reader) { profileReader = reader; }
ProfileReader CurrentProfileReader() { return profileReader ? profileReader : ReadTypedProfile; }

int ProfileCommand(std::string_view) {
    std::string name;
    if (!Prompt(name, "Enter customization profile (e.g. d:\\path\\file.ext).", kProfileNameMax, false))
        return 0;
    // Marks made with the old characters keep their meaning under the new ones.
    const uint8_t oldSet = SetMarkChar(), oldSafe = SafeMarkChar();
    if (!CurrentProfileReader()(name)) {
        ShowMessage(name);
        AskContinue("Profile not found");
    }
    // Runs after a failed read too; the settings are then unchanged, so old and new characters are
    // the same.
    TranslateMarkCharacters(oldSet, oldSafe);
    return 0;
}
