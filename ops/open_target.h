#pragma once
// Getting a target file ready for writing, and the free-space check before each file.
#include <cstdint>
#include <string>
#include <string_view>

#include "ops/step.h"
#include "platform/files/dos.h"

// Checks target path t for writing without creating or changing anything: an existing target is
// opened read-write into file (a device check for the caller); a missing one leaves file closed.
// Missing directories go to AskCreatePath (askCreate, longPath as there). Media errors go through
// CritError with its retries. A directory in the target's place is told and fails. GoOn the target
// can be written (file holds it when it exists); Skip it cannot (told where it helps); Again the
// target exists and may be read-only, or its directories were just made: ask ReadOnlyChoice and
// open again.
Step OpenTarget(const std::string& t, int& askCreate, std::string_view longPath, host::HostFile& file);

// freeBytes of the target drive (UINT64_MAX: not known, nothing is checked), the file's size, the
// target path and whether it exists (its room is counted as free). GoOn it fits; otherwise the
// target path with " will not fit, disk is near full!" and the menu Retry / Continue / Quit: Again,
// Skip, or Stop (Esc too).
Step CheckSpace(uint64_t freeBytes, uint64_t size, std::string_view target, bool existed);

struct ProgressRun;
// CheckSpace for the marked file entry of a run with its box: the file's data against the run's
// free space, and the box drawn again after the menu covered it.
Step CheckRoom(ProgressRun& run, int entry, std::string_view target, bool existed);
