#pragma once
// Reads the country conventions into countryValues: date order and separator, time format and
// separator, thousands separator.
void ReadCountryInfo();
