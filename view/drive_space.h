#pragma once
// The current drive as the footer shows it.
#include <cstdint>

// The current drive's letter and its free bytes. False (letter '?', 0 bytes) when the current drive
// is not a lettered drive or its free space cannot be read.
bool CurrentDriveSpace(char& letter, uint64_t& freeBytes);
