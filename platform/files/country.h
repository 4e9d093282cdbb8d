#pragma once
// Country conventions, from the locale of the environment (LC_ALL, LC_TIME, LC_NUMERIC, LANG).
#include <string>

namespace host {

struct CountryInfo {
    int dateFormat = 0;              // 0 month-day-year, 1 day-month-year, 2 year-month-day
    int timeFormat = 0;              // 0 12-hour clock, 1 24-hour clock
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string thousandsSeparator = ",";
    std::string decimalSeparator = ".";
};

// Fills info from the environment's locale without changing the process's locale. Answers 0; a
// locale that cannot be loaded falls back to the "C" conventions and still answers 0.
int DosQueryCtryInfo(CountryInfo& info);

// The same analysis of a date format and a time format in strftime notation (tests).
void CountryFromFormats(const std::string& dateFmt, const std::string& timeFmt, CountryInfo& info);

}  // namespace host
