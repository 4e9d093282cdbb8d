#pragma once
// The process environment and host files named by host paths (profiles, not drive-letter paths).
#include <string>

namespace host {

constexpr int ERROR_ENVVAR_NOT_FOUND = 203;

// value: the text of the environment variable name. Answers 0, or ERROR_ENVVAR_NOT_FOUND (value
// null) when it is not set.
int DosScanEnv(const char* name, const char*& value);

// True when the host file can be opened for reading now.
bool HostFileReadable(const std::string& hostPath);

}  // namespace host
