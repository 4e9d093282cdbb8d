// The values of the file information screen that are pure arithmetic: the date and time text in the
// country's forms, and the space extended attributes take.
#include "info/file_info.h"

#include <gtest/gtest.h>

#include <cstring>

#include "settings/country_values.h"
#include "view/list_view.h"

namespace {

// Packed dates and times are turned into the text of the information screen, and the size of
// extended attributes into the disk space shown for them. Date and Time build the packed input:
// Date(1997, 3, 5) is 17 << 9 | 3 << 5 | 5 = 8805. Country then fills the shared countryValues,
// which must happen before InfoDateTime is called. EaAllocation gets all it needs as arguments.
uint16_t Date(int y, int m, int d) { return static_cast<uint16_t>(((y - 1980) << 9) | (m << 5) | d); }
// The low five bits, the two-second units, stay 0 because the screen text has no seconds. Time(14,
// 7) is 28672 + 224 = 28896.
uint16_t Time(int h, int m) { return static_cast<uint16_t>((h << 11) | (m << 5)); }

// countryValues is shared by the whole test program, so it is reset before each test and again
// after it.
class InfoValues : public ::testing::Test {
protected:
    void SetUp() override { ResetCountryValues(); }
    void TearDown() override { ResetCountryValues(); }
    // Both codes are one-digit strings, copied with their closing zero.
    static void Country(const char* dateOrder, const char* clock, char dsep, char tsep) {
        std::strcpy(countryValues.dateFormatCode, dateOrder);
        std::strcpy(countryValues.timeFormatCode, clock);
        countryValues.dateSeparator = dsep;
        countryValues.timeSeparator = tsep;
    }
};

TEST_F(InfoValues, DateAndTimeFollowTheCountry) {
    struct Case {
        const char* order;
        const char* clock;
        uint16_t date, time;
        const char* text;
    };
    // Order "0" puts the month first, "1" the day and "2" the year; clock "0" is the 12-hour form
    // and "1" the 24-hour one. The first date part and the hour are padded with a blank, the
    // others with a zero. Midnight and noon both show 12, with am and pm.
    const Case cases[] = {
        {"1", "1", Date(1997, 3, 5), Time(14, 7), " 5-03-97 14:07"},
        {"0", "1", Date(1997, 3, 5), Time(9, 30), " 3-05-97  9:30"},
        {"2", "1", Date(2024, 12, 31), Time(23, 59), "24-12-31 23:59"},
        {"1", "0", Date(2001, 2, 3), Time(0, 5), " 3-02-01 12:05am"},
        {"1", "0", Date(2001, 2, 3), Time(11, 0), " 3-02-01 11:00am"},
        {"1", "0", Date(2001, 2, 3), Time(12, 0), " 3-02-01 12:00pm"},
        {"1", "0", Date(2001, 2, 3), Time(13, 45), " 3-02-01  1:45pm"},
        {"1", "0", Date(2001, 2, 3), Time(23, 1), " 3-02-01 11:01pm"},
    };
    for (const Case& c : cases) {
        Country(c.order, c.clock, '-', ':');
        EXPECT_EQ(InfoDateTime(c.date, c.time), c.text) << c.text;
    }
    Country("1", "1", '.', '.');
    EXPECT_EQ(InfoDateTime(Date(1980, 1, 1), Time(0, 0)), " 1.01.80  0.00");
}

TEST_F(InfoValues, ExtendedAttributeAllocation) {
    struct Case {
        uint64_t eaSize;
        bool longNames;
        uint32_t unit;
        uint64_t shown;
    };
    // With long names, 307 bytes are taken off first and the rest is rounded up to whole units. A
    // rest of up to 8 bytes costs nothing: 315 leaves 8 and shows 0, 316 leaves 9 and takes a
    // unit. Without long names the full size is rounded, so 513 takes two units of 512.
    const Case cases[] = {
        {500, true, 4096, 4096},  // 500 - 307 = 193: one unit
        {300, true, 4096, 0},     // small ones live in the file's record
        {315, true, 512, 0},
        {316, true, 512, 512},
        {0, false, 512, 0},
        {500, false, 512, 512},
        {513, false, 512, 1024},
        {4096 + 307, true, 4096, 4096},
        {4097 + 307, true, 4096, 8192},
        {500, true, 0, 0},        // unit unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(EaAllocation(c.eaSize, c.longNames, c.unit), c.shown) << c.eaSize << " " << c.longNames << " " << c.unit;
}

}  // namespace
