/*
 * Loads the given list specification first and falls back to the current directory when that ends
 * with status 0. The refresh text is built alongside, and the fallback path joins it only after it
 * has loaded something.
 */
#include "filelist/startup_load.h"

#include "filelist/load_services.h"
#include "filelist/loader.h"

int LoadAtStartUp(const std::string& listSpec, int subtreeFlag) {
    loadState.refreshSpec.clear();
    loadState.subtreeSearch = subtreeFlag;
    int status = 0;
    if (!listSpec.empty()) {
        AppendRefresh(listSpec);
        // AppendRefresh adds a blank of its own; the ListSpec already ends with one.
        if (loadState.refreshSpec.size() >= 2 && loadState.refreshSpec.ends_with("  "))
            loadState.refreshSpec.pop_back();
        status = LoadSpec(listSpec, kLoadStartUp);
    }
    if (status == 0) {
        const char drive = CurrentDriveLetter();
        std::string start;
        if (!drive || !DriveCurrentDir(drive, start)) return 0;
        // "C:\SRC" becomes "C:\SRC\*", while "C:\" stays as it is.
        if (start.back() != '\\') start += "\\*";
        if (LoadStartDirectory(start, 1)) {
            if (loadHooks.historyAdd) loadHooks.historyAdd(start);
            status = 2;
            AppendRefresh(start);
        }
    }
    return status;
}
