// A ListSpec loaded against the private drives: tokens, options and every path a token expands to.
// The first byte picks the load mode, CHANGECURDIR, the subtree flag and the answer to media errors;
// the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "tests/fuzz/fuzz_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    fuzz::critAnswer = (flags & 16) ? -1 : -2;
    fuzz::MapDrives();
    ResetSettingsToDefaults();
    ResetSortState();
    ResetFileList();
    ResetLoadState();
    Settings().optionFlags[static_cast<int>(Opt::CHANGECURDIR)] = (flags & 4) ? 'Y' : 'N';
    loadState.subtreeSearch = (flags & 8) ? 1 : 0;
    // Media errors are skipped and list files are not read: nothing may wait for a user.
    loadErrorSink.report = [](int, std::string_view) { return fuzz::critAnswer; };
    loadHooks.readList = [](std::string_view) { return 0; };
    if (AllocList() != 1) std::abort();

    LoadSpec(text, flags % 3);

    if (loadState.refreshSpec.size() > kRefreshSpecMax + 1) std::abort();
    for (int i = 0; i < fileList.entryCount; ++i) {
        const std::string_view dir = Path(i);
        if (dir.size() < 2 || (dir[0] != 'C' && dir[0] != 'D') || dir[1] != ':') std::abort();
    }
    fuzz::CheckStillInsideAndLeave();
    ResetFileList();
    return 0;
}
