#pragma once
// Hard profiling: the settings block written into an executable right after its marker, so that the
// program started from that file has these settings built in.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/files/dos.h"

enum class MarkerSearch { Found, NotFound, SeekStartFailed, SeekOverlapFailed };

// Searches the open file from offset `from` on for the marker text, reading through buffer; a marker
// cut by the end of one read is found in the next, which starts marker.size() bytes earlier. Found:
// position is the offset of the first byte after the marker and its zero byte.
MarkerSearch FindMarker(std::span<char> buffer, std::string_view marker, host::HostFile& file, uint64_t from,
                        uint64_t& position);

// Writes the settings block into target (a host path) and prints what happens on standard output.
// profilePath is only named in the messages: the profile has been read. Answers the exit status:
// 0 written (or a seek failed), 1 when the target cannot be opened for writing (missing, read-only,
// not a regular file; no other file is tried), -1 when it holds no single marker or the write failed
// (the file is then as it was).
int HardProfile(std::string_view target, std::string_view profilePath, std::span<char> workBuffer);
