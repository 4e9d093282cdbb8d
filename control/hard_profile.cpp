/*
 * Writes the current settings block into a program file at the place its marker shows. HardProfile
 * opens the file, has FindMarker locate the marker, searches again to be sure there is no second
 * one, checks the zero byte and the room behind it, and only then patches. The marker text comes
 * from this program's own settings image, so both sides agree on it.
 */
#include "control/hard_profile.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/files/host_path_files.h"
#include "settings/settings_block.h"

namespace {

std::string_view MarkerText() {
    // From the settings object itself: a second literal would put the marker twice into the program.
    const char* image = reinterpret_cast<const char*>(SettingsImage());
    // kMarkerSize includes the closing zero, which is not part of the text searched for.
    return {image, kMarkerSize - 1};
}

void MarkerMessage(const char* first) {
    const std::string marker(MarkerText());
    std::printf("%s", first);
    std::printf("the marker is =>%s\n", marker.c_str());
}

}  // namespace

MarkerSearch FindMarker(std::span<char> buffer, std::string_view marker, host::HostFile& file, uint64_t from,
                        uint64_t& position) {
    uint64_t at = 0;
    if (file.Seek(static_cast<int64_t>(from), 0, at) != 0 || at != from) return MarkerSearch::SeekStartFailed;
    // The buffer must be larger than the marker: with equal sizes the overlap step below would go
    // back to the same offset for ever.
    if (marker.empty() || buffer.size() <= marker.size()) return MarkerSearch::NotFound;
    uint64_t base = from;
    for (;;) {
        size_t got = 0;
        if (file.Read(buffer.data(), buffer.size(), got) != 0 || got == 0) return MarkerSearch::NotFound;
        const std::string_view read(buffer.data(), got);
        const size_t d = read.find(marker);
        if (d != std::string_view::npos) {
            // A 10-byte marker found at offset 100 ends at 109, its zero byte is at 110, and
            // position becomes 111.
            position = base + d + marker.size() + 1;
            return MarkerSearch::Found;
        }
        // A read that does not fill the buffer is taken as the end of the file.
        if (got < buffer.size()) return MarkerSearch::NotFound;
        // With a 1000-byte buffer and a 10-byte marker the second read starts at 990, so a marker
        // at 995, cut by the first read, is found whole.
        base = base + got - marker.size();
        if (file.Seek(static_cast<int64_t>(base), 0, at) != 0 || at != base) return MarkerSearch::SeekOverlapFailed;
    }
}

int HardProfile(std::string_view target, std::string_view profilePath, std::span<char> workBuffer) {
    const std::string name(target);
    host::HostFile file;
    // Only the file the user named is ever written: another one of a similar name would be changed
    // without being asked for.
    if (const int rc = host::OpenHostPath(name, host::OpenMode::ReadWrite, file); rc != 0) {
        if (rc == host::ERROR_FILE_NOT_FOUND || rc == host::ERROR_PATH_NOT_FOUND)
            std::printf("Program File %s not found\n", name.c_str());
        else
            std::printf("Program File %s cannot be written, rc = %d\n", name.c_str(), rc);
        return 1;
    }
    const std::string profile(profilePath);
    std::printf("I am profiling %s with %s ... \n", name.c_str(), profile.c_str());

    const std::string_view marker = MarkerText();
    uint64_t position = 0;
    switch (FindMarker(workBuffer, marker, file, 0, position)) {
    case MarkerSearch::SeekStartFailed: std::printf("Seek failed to start of file\n"); return 0;
    case MarkerSearch::SeekOverlapFailed: std::printf("Seek failed to 'countr' of file\n"); return 0;
    case MarkerSearch::NotFound: MarkerMessage("Marker not found translation process canceled\n"); return -1;
    case MarkerSearch::Found: break;
    }

    // Only an image of this program is written: the marker once, its zero byte, and a whole block
    // after it. Anything else would have bytes of some other file overwritten.
    uint64_t second = 0;
    // This starts one byte after the first marker's beginning (101 in the example of 100), so the
    // first is not found again but one overlapping it would be.
    const MarkerSearch again = FindMarker(workBuffer, marker, file, position - marker.size(), second);
    if (again == MarkerSearch::Found) {
        MarkerMessage("Marker found more than once translation process canceled\n");
        return -1;
    }
    char zero = 1;
    size_t got = 0;
    uint64_t at = 0;
    uint64_t end = 0;
    // The steps run in order: read the byte before position, which must be zero, then seek to the
    // end for the file size. Testing end >= position first keeps the unsigned subtraction from
    // wrapping.
    const bool whole = file.Seek(static_cast<int64_t>(position - 1), 0, at) == 0 && file.Read(&zero, 1, got) == 0 &&
                       got == 1 && zero == '\0' && file.Seek(0, 2, end) == 0 &&
                       end >= position && end - position >= sizeof(SettingsBlock);
    if (!whole) {
        MarkerMessage("Marker not found translation process canceled\n");
        return -1;
    }

    bool damaged = false;
    // The damaged flag separates a failure that left the file as it was from one whose old bytes
    // could not be restored.
    if (host::PatchHostFile(file, position, &Settings(), sizeof(SettingsBlock), &damaged) != 0) {
        if (damaged)
            std::printf("Write failed to %s, and its old settings could not be put back\n", name.c_str());
        else
            std::printf("Write failed to %s, the file is unchanged\n", name.c_str());
        return -1;
    }
    // Closing can fail on its own, so success is answered only after it.
    if (file.Close() != 0) {
        std::printf("Write failed to %s\n", name.c_str());
        return -1;
    }
    return 0;
}
