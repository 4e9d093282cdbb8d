#pragma once
// Files named by host paths rather than by drive-letter paths: the profile files that start-up finds
// through the environment and the program directory, and the executable that hard profiling patches.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dos.h"

namespace host {

// Reads a regular file named by a host path, at most maxBytes of it. Answers 0, 2 (missing), 5
// (denied, a directory, or anything but a regular file: a FIFO or device could block or never end).
int ReadHostRegularFile(std::string_view hostPath, std::string& contents, size_t maxBytes);

// Opens a regular file named by a host path for reading (OpenMode::Read) or for reading and writing
// without truncation (OpenMode::ReadWrite). As with DosOpen, a file whose owner write bit is clear is
// read-only and refused for writing (5) even to a user the host would let through; so is a running
// program (32).
int OpenHostPath(std::string_view hostPath, OpenMode mode, HostFile& file);

// Replaces n bytes at offset of a file opened for writing, and proves it: the old bytes are read
// first, the new ones written and synced, then read back. Answers 0 when the file holds exactly the new
// bytes; on any failure the old bytes are written back and the code is answered, with *damaged set
// when even that failed. The region must lie inside the file (87 otherwise, nothing written).
int PatchHostFile(HostFile& file, uint64_t offset, const void* data, size_t n, bool* damaged);

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty when neither is known.
std::string UserConfigDirectory();
// $HOME, or empty.
std::string HomeDirectory();

}  // namespace host
