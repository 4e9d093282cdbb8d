// Dates and times as the user types them. The first byte picks the country's date order ('0'
// month-day-year, '1' day-month-year, anything else year-month-day); the rest is the typed text.
// Whatever the text: a date or time taken holds fields in range, a date taken reads back the same
// when written again in that order, the questions' answers agree with the checks, and a refused
// value is told on the screen and waits for exactly one key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "control/program_reset.h"
#include "ops/date_parse.h"
#include "platform/terminal/console.h"
#include "settings/country_values.h"
#include "tests/program_stop.h"

namespace {

void CheckDate(uint32_t date) {
    const uint32_t year = date >> 9, month = date >> 5 & 15, day = date & 31;
    if (year > 119 || month < 1 || month > 12 || day < 1 || day > 31) std::abort();
}

void CheckTime(uint32_t time) {
    const uint32_t hours = time >> 11, minutes = time >> 5 & 63, halves = time & 31;
    if (hours > 23 || minutes > 59 || halves < 1 || halves > 29) std::abort();
}

// The date written back in the given order with a full year, as a user could type it.
std::string Written(uint32_t date, char order) {
    const unsigned year = (date >> 9) + 1980, month = date >> 5 & 15, day = date & 31;
    char text[32];
    if (order == '0')
        std::snprintf(text, sizeof text, "%u/%u/%u", month, day, year);
    else if (order == '1')
        std::snprintf(text, sizeof text, "%u.%u.%u", day, month, year);
    else
        std::snprintf(text, sizeof text, "%u-%u-%u", year, month, day);
    return text;
}

constexpr uint16_t kAnyKey = 0x3920;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char order = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    for (const char o : {'0', '1', '2'}) {
        uint32_t date = 0xFFFFFFFF;
        if (!DecodeDate(text, o, date)) continue;
        CheckDate(date);
        uint32_t again = 0;
        if (!DecodeDate(Written(date, o), o, again) || again != date) std::abort();
    }
    uint32_t time = 0xFFFFFFFF;
    const bool timeOk = DecodeTime(text, time);
    if (timeOk) CheckTime(time);

    // The questions' answers on a headless screen, with the country's order.
    ResetProgramState();
    StopsThrow();
    if (host::ConsoleOpen(host::Backend::Headless, 25, 80) != 0) std::abort();
    ScreenInit();
    countryValues.dateFormatCode[0] = order;
    countryValues.dateFormatCode[1] = '\0';

    uint32_t expected = 0, date = 0;
    const bool dateOk = DecodeDate(text, order, expected);
    host::HeadlessPushKeys({kAnyKey});
    if (ParseDate(text, date) != (dateOk ? 1 : 0)) std::abort();
    if (dateOk && date != expected) std::abort();
    if (host::HeadlessPendingKeys() != (dateOk ? 1 : 0)) std::abort();
    if (!dateOk && host::HeadlessRowText(1).find("Incorrect date given") == std::string::npos) std::abort();

    uint32_t parsed = 0;
    host::HeadlessPushKeys({kAnyKey});
    const int before = host::HeadlessPendingKeys();
    if (ParseTime(text, parsed) != (timeOk ? 1 : 0)) std::abort();
    if (timeOk && parsed != time) std::abort();
    if (host::HeadlessPendingKeys() != before - (timeOk ? 0 : 1)) std::abort();

    host::ConsoleClose();
    ResetProgramState();
    return 0;
}
