#pragma once
// The PROFILE command's link to the profile reader.
#include <string_view>

// Reads the named profile into the settings (soft mode, no start-up message). Answers 1 when the
// file was read, 0 when it could not be opened (the settings are then unchanged).
using ProfileReader = int (*)(std::string_view path);

// Tests put another reader in; null puts the real one (ReadTypedProfile) back.
void SetProfileReader(ProfileReader reader);
ProfileReader CurrentProfileReader();
