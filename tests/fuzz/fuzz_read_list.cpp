// A list file read against the private drives: whatever its bytes, every entry is a file of a mapped
// drive that exists, and nothing waits for a user.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filelist/file_list.h"
#include "filelist/list_read.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "settings/settings_block.h"
#include "tests/fuzz/fuzz_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::critAnswer = -2;
    fuzz::MapDrives();
    ResetSettingsToDefaults();
    ResetFileList();
    ResetLoadState();
    ResetListReadHooks();
    Settings().optionFlags[static_cast<int>(Opt::LISTCHECK)] = 'Y';
    static int missing = 0;
    listReadHooks.tellMissing = [](std::string_view, int n) {
        if (n < 1) std::abort();
        ++missing;
    };
    loadErrorSink.report = [](int, std::string_view) { return fuzz::critAnswer; };
    fuzz::WriteFile(fuzz::DrivesRoot() / "c/fuzz.lst",
                    std::string(reinterpret_cast<const char*>(data), size));
    if (AllocList() != 1) std::abort();

    if (ReadList("C:\\fuzz.lst") != 1) std::abort();

    for (int i = 0; i < fileList.entryCount; ++i) {
        const std::string_view dir = Path(i);
        if (dir.size() < 3 || (dir[0] != 'C' && dir[0] != 'D') || dir[1] != ':' || dir[2] != '\\') std::abort();
    }
    fuzz::CheckStillInsideAndLeave();
    ResetFileList();
    return 0;
}
