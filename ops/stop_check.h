#pragma once
// Stopping a long run with Esc: copy, move, erase and secure erase look for it between files and,
// inside one large file, at its progress steps. Keys typed meanwhile other than Esc are dropped.
#include <cstdint>
#include <string_view>

// A file from this size on is looked at for Esc while it is worked on.
inline constexpr uint64_t kStopInsideFrom = 64ull << 20;

// Between two files of a run: when Esc was typed meanwhile, asks "Stop after this file?" (Stop /
// Go on). True when the run is to stop; the run is then taken as stopped (opsState.runStopped).
bool StopBetweenFiles();
// Inside one file of size bytes: the same question, told what stopping now does to the file
// (consequence), for files of kStopInsideFrom and up; true to stop.
bool StopInsideFile(uint64_t size, std::string_view consequence);
// A copy's progress: shows how far the file has come; false when the user stopped it.
bool CopyProgress(uint64_t done, uint64_t total);
