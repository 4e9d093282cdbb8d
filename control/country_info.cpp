#include "control/country_info.h"

#include <cstdio>

#include "control/control_state.h"
#include "platform/country.h"

void ReadCountryInfo() {
    host::CountryInfo info;
    int rc = host::DosQueryCtryInfo(info);
    if (rc != 0) std::printf("Error in GetCountry rc = %d\n", rc);
    controlState.dateSeparator = info.dateSeparator.empty() ? '/' : info.dateSeparator[0];
    controlState.timeSeparator = info.timeSeparator.empty() ? ':' : info.timeSeparator[0];
    controlState.thousandsSeparator = info.thousandsSeparator.empty() ? ',' : info.thousandsSeparator[0];
    std::snprintf(controlState.dateFormatCode, kFormatCodeSize, "%d", info.dateFormat);
    std::snprintf(controlState.timeFormatCode, kFormatCodeSize, "%d", info.timeFormat);
}
