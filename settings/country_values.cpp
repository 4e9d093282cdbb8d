/*
 * Holds the program's one shared set of country conventions and restores its defaults.
 */
#include "settings/country_values.h"

CountryValues countryValues;

void ResetCountryValues() { countryValues = CountryValues{}; }
