#pragma once
// Reading a profile at start, by the PROFILE command, and for hard profiling.
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_reader.h"

// A profile is a small text; anything past this much is not read.
constexpr size_t kProfileFileMax = 1 << 20;

// Reads the profile named by a host path into the settings: 1 when it was opened and read, 0 when it
// could not be opened (a missing file, a folder, anything but a regular file). refused, when given,
// receives the lines the reader refused.
int ReadProfile(std::string_view hostPath, std::vector<ProfileRefusal>* refused = nullptr);

// Reads the profile at profilePath (a host path) into the settings.
// Soft (hard false): answers 0 after reading. When the file cannot be opened: without a target (the
// PROFILE command) answers 1 at once; with one (start-up, which passes the program's name) prints
// "Profile file %s not found", then "Press any key to continue...", waits for a key and answers 0.
// A profile read with refused lines names each on the standard output (soft: then waits for a key).
// Hard: after reading, writes the settings into target and answers the exit status; a profile that
// cannot be opened is told and answers -1.
int LoadProfile(const char* target, std::string_view profilePath, bool hard);

// Start-up's read of the chosen profile (soft, with the program's name as target).
void ReadStartProfile(const std::string& path);
// "/PROFILE" profile target: answers the exit status.
int RunHardProfiling(const std::string& profile, const std::string& target);

// The PROFILE command's reader: the typed name as a path of the program's drives, or, when nothing is
// found there, as a host path ("/..." or "~/..."). Answers 1 when a profile was read, else 0. Lines
// the reader refused are named on the message row, each waiting for a key.
int ReadTypedProfile(std::string_view typed);
