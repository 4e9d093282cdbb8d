#pragma once
// Where the running executable lives.
#include <string>

namespace host {

// The host directory of the running executable (the directory of /proc/self/exe), ending in '/'.
// Empty when the link cannot be read.
std::string ProgramDirectory();
// The full host name of the running executable; empty when it cannot be read.
std::string ProgramFile();

}  // namespace host
