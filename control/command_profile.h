#pragma once
// The PROFILE command's link to the profile reader, which plugs itself in here.
#include <string_view>

// Reads the named profile into the settings (soft mode, no start-up message). Answers 1 when the
// file was read, 0 when it could not be opened (the settings are then unchanged).
using ProfileReader = int (*)(std::string_view path);

// Null takes the reader out: PROFILE then asks for the name and reads nothing.
void SetProfileReader(ProfileReader reader);
ProfileReader CurrentProfileReader();
