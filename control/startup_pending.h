#pragma once
// Start-up steps whose work belongs to pieces that are not built yet. Each is called from its place
// in the start-up order; fill the body in when the piece arrives.
#include <string>

// Reads the start profile into the settings (soft mode). Not found: the message and a key.
void ReadStartProfile(const std::string& path);
// "/PROFILE" profile target: writes the settings block into the target. Answers the exit status.
int RunHardProfiling(const std::string& profile, const std::string& target);
