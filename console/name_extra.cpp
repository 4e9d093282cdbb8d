/*
 * Gives file names a share of the columns beyond 80.
 */
#include "console/name_extra.h"

#include "settings/settings_block.h"

int ComputeNameExtra(int screenCols) {
    const char* flags = Settings().optionFlags;
    int tenths = 4;
    int p = static_cast<int>(Opt::NAMEPERCENT);
    if (flags[p] >= '0' && flags[p] <= '9') {
        int n = 0;
        // Digits in the flags that follow join in: '1' then '2' reads as 12, which leaves 4
        // tenths.
        for (; p < kOptionCount && flags[p] >= '0' && flags[p] <= '9'; ++p) n = n * 10 + (flags[p] - '0');
        if (n <= 9) tenths = n;
    }
    int extra = screenCols - 80;
    if (extra <= 0) return 0;
    return extra * tenths / 10;
}
