#include "ops/date_parse.h"

#include <vector>

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "fs/fs_services.h"
#include "platform/ascii.h"
#include "settings/country_values.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading numbers of a text of blank-separated words, as a formatted read takes them: each
// number after blanks, the reading stops at the first word that does not begin with a digit or at
// a number followed directly by something else. Values are capped far above any valid field.
std::vector<long> LeadingNumbers(std::string_view t, size_t most) {
    std::vector<long> numbers;
    size_t i = 0;
    while (numbers.size() < most) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
        if (i >= t.size() || !IsDigit(t[i])) break;
        long v = 0;
        while (i < t.size() && IsDigit(t[i])) {
            if (v < 1000000) v = v * 10 + (t[i] - '0');
            ++i;
        }
        numbers.push_back(v);
    }
    return numbers;
}

char DateOrder() { return countryValues.dateFormatCode[0]; }

}  // namespace

void BlankSeparators(std::string& text) {
    for (char& c : text)
        if (c == '-' || c == '.' || c == '/' || c == ':') c = ' ';
}

bool DecodeDate(std::string_view text, char order, uint32_t& date) {
    std::string t(text);
    BlankSeparators(t);
    for (char c : t)
        if (c != ' ' && c != '\n' && !IsDigit(c)) return false;
    // Every character is a blank or a digit, so all numbers are read: exactly three are wanted.
    const std::vector<long> n = LeadingNumbers(t, 4);
    if (n.size() != 3) return false;
    long month, day, year;
    if (order == '0') {
        month = n[0], day = n[1], year = n[2];
    } else if (order == '1') {
        day = n[0], month = n[1], year = n[2];
    } else {
        year = n[0], month = n[1], day = n[2];
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (year > 1979) year -= 1980;
    else if (year > 79) year -= 80;
    if (year > 119) return false;
    // A day the month does not have would reach the file system as an impossible stamp.
    static constexpr long kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const long fullYear = year + 1980;
    const bool leap = (fullYear % 4 == 0 && fullYear % 100 != 0) || fullYear % 400 == 0;
    if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return false;
    date = static_cast<uint32_t>(year << 9 | month << 5 | day);
    return true;
}

bool DecodeTime(std::string_view text, uint32_t& time) {
    std::string t(text);
    for (char& c : t) c = AsciiUpper(c);
    BlankSeparators(t);
    const std::vector<long> n = LeadingNumbers(t, 3);
    if (n.empty()) return false;
    long hours = n[0];
    const long minutes = n.size() > 1 ? n[1] : 0;
    long seconds = n.size() > 2 ? n[2] : 0;
    if (seconds > 59 || minutes > 59 || hours > 23) return false;
    if (t.find('A') != std::string::npos) {
        if (hours == 12) hours = 0;
    } else if (t.find('P') != std::string::npos) {
        if (hours > 12) return false;
        if (hours < 12) hours += 12;
    }
    if (seconds < 3) seconds = 3;
    time = static_cast<uint32_t>(hours << 11 | minutes << 5 | seconds / 2);
    return true;
}

int ParseDate(std::string_view text, uint32_t& date) {
    if (DecodeDate(text, DateOrder(), date)) return 1;
    const uint8_t a = Attr(Role::INPUT);
    FillCells(' ', 78, a, Pos(1, 1));
    WriteText("Incorrect date given, type any key to continue", 78, a, Pos(1, 1), 0);
    GetKey();
    return 0;
}

int ParseTime(std::string_view text, uint32_t& time) {
    if (DecodeTime(text, time)) return 1;
    AskContinue("Incorrect time given");
    return 0;
}

int AskDate(std::string& text) {
    std::string_view question;
    switch (DateOrder()) {
    case '0':
        question = "enter USA date mm/dd/yy (12/31/86, 12/31/1986, 12-31-86), default is today";
        break;
    case '1':
        question = "EUROPEAN date dd/mm/yy (31/12/86, 31/12/1986, 31-12-86), default is today";
        break;
    default:
        question = "JAPANESE date yy/mm/dd (86/12/31, 1986/12/31, 86-12-31), default is today";
        break;
    }
    const int r = Prompt(text, question, 12, true);
    if (r != 1) text.clear();
    return r;
}

int DateTimeChange(uint32_t& date, uint32_t& time) {
    std::string buffer;
    uint32_t nowTime = 0, today = 0;
    AskDate(buffer);
    if (buffer.empty()) {
        GetSysTD(nowTime, today);
        date = today;
    } else if (!ParseDate(buffer, date)) {
        return 0;
    }
    buffer.clear();
    if (Prompt(buffer, "Enter time (ex: 8:30pm), defaults to current time!", 12, true) != 1) buffer.clear();
    if (buffer.empty()) {
        GetSysTD(nowTime, today);
        time = nowTime;
        return 1;
    }
    if (!ParseTime(buffer, time)) return 0;
    // A time the clocks skip that day would be stored as another one: the list and the file would differ.
    if (!host::PackedTimeExists(static_cast<uint16_t>(date), static_cast<uint16_t>(time))) {
        AskContinue("Incorrect time: the clocks skip it that day");
        return 0;
    }
    return 1;
}
