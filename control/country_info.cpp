/*
 * Asks the system for the country conventions and copies them into countryValues, printing a
 * message when the query reports an error.
 */
#include "control/country_info.h"

#include <cstdio>

#include "platform/files/country.h"
#include "settings/country_values.h"

void ReadCountryInfo() {
    host::CountryInfo info;
    int rc = host::DosQueryCtryInfo(info);
    if (rc != 0) std::printf("Error in GetCountry rc = %d\n", rc);
    // Just the first character of a separator is kept; an empty one falls back to a fixed
    // character.
    countryValues.dateSeparator = info.dateSeparator.empty() ? '/' : info.dateSeparator[0];
    countryValues.timeSeparator = info.timeSeparator.empty() ? ':' : info.timeSeparator[0];
    countryValues.thousandsSeparator = info.thousandsSeparator.empty() ? ',' : info.thousandsSeparator[0];
    std::snprintf(countryValues.dateFormatCode, kFormatCodeSize, "%d", info.dateFormat);
    std::snprintf(countryValues.timeFormatCode, kFormatCodeSize, "%d", info.timeFormat);
}
