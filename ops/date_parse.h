#pragma once
// Dates and times typed by the user: the questions, the checks and the packed values they give
// (date = (year - 1980) << 9 | month << 5 | day; time = hours << 11 | minutes << 5 | seconds / 2).
#include <cstdint>
#include <string>
#include <string_view>

// Every "-", ".", "/" and ":" becomes a blank.
void BlankSeparators(std::string& text);

// The checks alone, without a word to the user. order is the first character of the country's
// date format code: '0' month-day-year, '1' day-month-year, anything else year-month-day. A year
// above 1979 is a full year, one above 79 counts from 1900 (86 is 1986, 100 is 2000), a smaller one
// from 1980 (5 is 1985); the last year taken is 2099. A day the month does not have (2/30, 2/29 of a common
// year, 4/31) is refused.
bool DecodeDate(std::string_view text, char order, uint32_t& date);
// Up to three numbers (hours, minutes, seconds); an "A" makes 12 midnight, a "P" adds 12 to the
// hours 1 to 11 and refuses 13 and above. Seconds below 3 count as 3, so a time is never 00 seconds
// on the two-second grid.
bool DecodeTime(std::string_view text, uint32_t& time);

// The same with the country's date order; a wrong date is told on the message line and waits for
// a key. 1 valid, 0 not.
int ParseDate(std::string_view text, uint32_t& date);
// A wrong time is told with "Incorrect time given" and waits for a key. 1 valid, 0 not.
int ParseTime(std::string_view text, uint32_t& time);

// Asks for a date in the country's order (at most 12 characters, upper-cased). Answers what the
// prompt answers: 1 with a text, 0 (text empty) when it was left with Esc or empty.
int AskDate(std::string& text);

// Asks for a date and then a time; an empty answer or Esc takes today's date or the current time.
// 1 when both are set, 0 when a typed value was wrong (after its message); a typed time that the
// local clock skips on that date (the hour lost when the clocks go forward) is wrong.
int DateTimeChange(uint32_t& date, uint32_t& time);
