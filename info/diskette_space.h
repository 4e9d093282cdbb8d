#pragma once
// How many diskettes of each common size the marked files need.
#include <cstdint>
#include <string>
#include <vector>

struct DisketteType {
    const char* name;   // stored name; the window shows its first five characters
    uint32_t capacity;  // in allocation units
    uint32_t unit;      // 1024 or 512 bytes
};
inline constexpr DisketteType kDisketteTypes[5] = {
    {"360 Kb", 354, 1024}, {"720 Kb", 714, 1024}, {"1.2 Mb", 2371, 512}, {"1.44Mb", 2847, 512}, {"2.88Mb", 2863, 1024},
};

// One line of the estimate.
struct DisketteLine {
    std::string min;       // FormatRatio of the total and the capacity
    uint32_t max = 1;      // diskettes when whole files are filled in one after another
    uint32_t tooBig = 0;   // files larger than one diskette
    std::string bytes;     // "98K"
};

// units / capacity as "%d.%1d": one decimal digit, never 0 when there is a remainder; 0 units give "0.1".
std::string FormatRatio(uint64_t units, uint64_t capacity);

// A number of kilobytes in at most width characters: "98K", or divided by 1,024 until it fits ("4768371M").
std::string FitKilobytes(uint64_t kilo, int width);
// A ratio (FormatRatio) in at most width characters: as it is, or the whole diskettes it needs as a count.
std::string FitRatio(const std::string& ratio, int width);

// The estimate for files of these sizes (in display order) spread over dirs directories.
std::vector<DisketteLine> EstimateDiskettes(const std::vector<uint64_t>& sizes, int dirs);

// The number of different directories that hold marked files.
int CountMarkedDirs();

// The window with its top-left corner at row, column; waits for a key. Nothing when the list is empty.
void DisketteSpace(int row, int column);
