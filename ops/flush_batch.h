#pragma once
// How much work waits for one flush of the target's file system (the sources a move deletes, the
// copies that replace old files).

#include <cstddef>
#include <cstdint>

// A few hundred small files or some tens of megabytes per flush: the flushes then cost little beside
// the copying, little is left to copy again after a kill, and the waiting copies hold little of the
// disk's free space.
constexpr size_t kFilesPerFlush = 512;
constexpr uint64_t kBytesPerFlush = uint64_t{64} << 20;
