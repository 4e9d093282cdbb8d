// Dates and times typed by the user, in the three country orders.
#include <gtest/gtest.h>

#include <string>

#include "ops/date_parse.h"

namespace {

// Packs a date as DOS does: years since 1980 from bit 9, month from bit 5, day in the low five
// bits. For 31 December 1986 that is 6 << 9 | 12 << 5 | 31 = 3072 + 384 + 31 = 3487.
uint32_t PackDate(int year, int month, int day) {
    return static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
}
// Seconds are stored in steps of two, so an odd second is lost: 59 / 2 = 29, which reads back as
// 58.
uint32_t PackTime(int hours, int minutes, int seconds) {
    return static_cast<uint32_t>(hours << 11 | minutes << 5 | seconds / 2);
}

TEST(BlankSeparators, EverySeparatorBecomesABlank) {
    std::string t = "12-31.86/1:2 x";
    BlankSeparators(t);
    EXPECT_EQ(t, "12 31 86 1 2 x");
}

// The order code '0' means month-day-year and '1' day-month-year. The numbers of an invalid case
// are placeholders and are not compared.
struct DateCase {
    const char* text;
    char order;
    bool valid;
    int year, month, day;
};

TEST(DecodeDate, CountryOrdersAndEdges) {
    // The years fit one rule: 1980 is taken off a year from 1980 up, 80 off a smaller one from 80
    // up, and anything below 80 counts from 1980 as it is. The result may be at most 119. So 5
    // gives 1985, 100 gives 20 and thus 2000, 199 gives 119 and thus 2099, while 200 gives 120 and
    // is refused.
    const DateCase cases[] = {
        {"12/31/86", '0', true, 1986, 12, 31},
        {"12-31-1986", '0', true, 1986, 12, 31},
        {"12.31.86", '0', true, 1986, 12, 31},
        {"2/30/97", '0', false, 0, 0, 0},  // days the month does not have
        {"2/29/97", '0', false, 0, 0, 0},
        {"4/31/90", '0', false, 0, 0, 0},
        {"31/6/90", '1', false, 0, 0, 0},
        {"97/2/29", '2', false, 0, 0, 0},
        {"2/29/96", '0', true, 1996, 2, 29},  // leap years
        {"2/29/2000", '0', true, 2000, 2, 29},
        {"2/28/97", '0', true, 1997, 2, 28},
        {"4/30/90", '0', true, 1990, 4, 30},
        {"13/1/97", '0', false, 0, 0, 0},
        {"1/1/2100", '0', false, 0, 0, 0},
        {"1/1/2099", '0', true, 2099, 1, 1},
        {"1/1/5", '0', true, 1985, 1, 1},
        {"1/1/100", '0', true, 2000, 1, 1},
        {"1/1/0", '0', true, 1980, 1, 1},
        {"1/1/1979", '0', false, 0, 0, 0},  // 1979 - 80 is far past 2099
        {"1/1/199", '0', true, 2099, 1, 1},
        {"1/1/200", '0', false, 0, 0, 0},
        {"0/1/86", '0', false, 0, 0, 0},
        {"1/0/86", '0', false, 0, 0, 0},
        {"1/32/86", '0', false, 0, 0, 0},
        {"12/31", '0', false, 0, 0, 0},       // two numbers
        {"1/2/3/4", '0', false, 0, 0, 0},     // four numbers
        {"12/31/86x", '0', false, 0, 0, 0},   // a letter
        {"+1/1/86", '0', false, 0, 0, 0},
        {"", '0', false, 0, 0, 0},
        {"99999999999/1/1", '0', false, 0, 0, 0},
        {" 7 4 1990 ", '0', true, 1990, 7, 4},
        {"31/12/86", '1', true, 1986, 12, 31},
        {"12/31/86", '1', false, 0, 0, 0},
        {"31-12-1986", '1', true, 1986, 12, 31},
        {"86/12/31", '2', true, 1986, 12, 31},
        {"1986.12.31", '2', true, 1986, 12, 31},
        {"12/31/86", '2', false, 0, 0, 0},
        {"86/12/31", '7', true, 1986, 12, 31},  // any other code is year-month-day
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " order " + c.order);
        // A start value that no case expects shows up a decoder that reports success without
        // storing a date.
        uint32_t date = 0xDEAD;
        EXPECT_EQ(DecodeDate(c.text, c.order, date), c.valid);
        if (c.valid) { EXPECT_EQ(date, PackDate(c.year, c.month, c.day)); }
    }
}

struct TimeCase {
    const char* text;
    bool valid;
    int hours, minutes, seconds;
};

TEST(DecodeTime, TwelveHourFormsAndTwoSecondSteps) {
    // A time typed without seconds gets 2 seconds, so "0" packs to 1 and not to 0. With a p, 8
    // becomes 20 but 12 stays 12; with an a, 12 becomes 0. An hour of 13 is valid alone but not
    // with pm.
    const TimeCase cases[] = {
        {"8:30pm", true, 20, 30, 2},
        {"8:30PM", true, 20, 30, 2},
        {"12:00am", true, 0, 0, 2},
        {"12pm", true, 12, 0, 2},
        {"13pm", false, 0, 0, 0},
        {"13:15", true, 13, 15, 2},
        {"8:30:59", true, 8, 30, 58},
        {"8:30:3", true, 8, 30, 2},
        {"8:30:4", true, 8, 30, 4},
        {"0", true, 0, 0, 2},
        {"11.45.30 a", true, 11, 45, 30},
        {"24:00", false, 0, 0, 0},
        {"8:60", false, 0, 0, 0},
        {"8:30:60", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"pm", false, 0, 0, 0},
        {"x8", false, 0, 0, 0},
        {"8 30 15 40", true, 8, 30, 14},  // only three numbers are read
        {"23:59:59", true, 23, 59, 58},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        // As with the dates, this value matches no expected time, so a result that was never
        // stored is noticed.
        uint32_t time = 0xBEEF;
        EXPECT_EQ(DecodeTime(c.text, time), c.valid);
        if (c.valid) { EXPECT_EQ(time, PackTime(c.hours, c.minutes, c.seconds)); }
    }
}

}  // namespace
