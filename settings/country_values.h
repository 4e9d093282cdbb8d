#pragma once
// The country conventions the program formats with: date order and separator, time format and
// separator, thousands separator. Start-up reads them from the environment's locale; the list view,
// the information screens and the date questions read them. They sit at the bottom of the stack so
// that every layer can.
#include <cstddef>

constexpr size_t kFormatCodeSize = 11;  // up to 10 digits and the terminator

struct CountryValues {
    char dateSeparator = '/';
    char timeSeparator = ':';
    char thousandsSeparator = ',';
    char dateFormatCode[kFormatCodeSize] = "0";  // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char timeFormatCode[kFormatCodeSize] = "0";  // 0 12-hour, 1 24-hour
};
extern CountryValues countryValues;

// Tests: back to the values before start-up.
void ResetCountryValues();
