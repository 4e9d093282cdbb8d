#pragma once
// The count of a long load on the banner lines, the same for start-up, REFRESH and LISTS.
#include <string_view>

// The loader's progress hook: row 4 "Loading files...... 12,345 found", row 5 the folder searched.
void ShowLoadProgress(int entriesFound, std::string_view folder);
