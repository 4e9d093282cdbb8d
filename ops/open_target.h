#pragma once
// Getting a target file ready for writing, and the free-space check before each file.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dos.h"

// Answers of OpenTarget besides a usable target.
constexpr int kOpenReady = 0;        // the target can be written (file holds it when it exists)
constexpr int OpenFailed = 0x8000;   // the file cannot be written: skip it (told where it helps)
constexpr int OpenAgain = 0x8001;    // the target exists and may be read-only, or its directories
                                     // were just made: ask ReadOnlyChoice and open again

// Checks target path t for writing without creating or changing anything: an existing target is
// opened read-write into file (a device check for the caller); a missing one leaves file closed.
// Missing directories go to AskCreatePath (askCreate, longPath as there). Media errors go through
// CritError with its retries. A directory in the target's place is told and fails.
int OpenTarget(const std::string& t, int& askCreate, std::string_view longPath, host::HostFile& file);

// freeBytes of the target drive (UINT64_MAX: not known, nothing is checked), the file's size, the
// target path and whether it exists (its room is counted as free). 3 it fits; otherwise the target
// path with " will not fit, disk is near full!" and the menu Retry / Continue / Quit: 0, 1, 2, or -1
// for Esc.
int CheckSpace(uint64_t freeBytes, uint64_t size, std::string_view target, bool existed);
