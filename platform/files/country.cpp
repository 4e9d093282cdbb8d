#include "platform/files/country.h"

#include <langinfo.h>
#include <locale.h>

namespace host {

namespace {

// A separator must be one plain character; multibyte ones (a narrow no-break space, say) become a
// blank, which is what they look like.
std::string OneCharacter(const char* text, const char* fallback) {
    if (!text || !*text) return fallback;
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (c >= 0x80) return " ";
    return std::string(1, static_cast<char>(c));
}

// Expands the composite conversions that stand for a whole date or time.
std::string Expand(const std::string& fmt) {
    std::string out;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            char c = fmt[i + 1];
            // Skip the glibc E and O modifiers.
            size_t j = i + 1;
            if ((c == 'E' || c == 'O') && j + 1 < fmt.size()) c = fmt[++j];
            switch (c) {
            case 'D': out += "%m/%d/%y"; break;
            case 'F': out += "%Y-%m-%d"; break;
            case 'T': out += "%H:%M:%S"; break;
            case 'R': out += "%H:%M"; break;
            case 'r': out += "%I:%M:%S %p"; break;
            default: out += '%'; out += c; break;
            }
            i = j;
        } else {
            out += fmt[i];
        }
    }
    return out;
}

}  // namespace

void CountryFromFormats(const std::string& dateFmtIn, const std::string& timeFmtIn, CountryInfo& info) {
    const std::string dateFmt = Expand(dateFmtIn);
    const std::string timeFmt = Expand(timeFmtIn);

    // Date order from the positions of day, month and year; the separator is the first plain
    // character that follows the first of them.
    size_t day = std::string::npos, month = std::string::npos, year = std::string::npos;
    std::string dateSep;
    for (size_t i = 0; i + 1 < dateFmt.size(); ++i) {
        if (dateFmt[i] != '%') continue;
        char c = dateFmt[i + 1];
        size_t* slot = nullptr;
        if (c == 'd' || c == 'e') slot = &day;
        else if (c == 'm' || c == 'b' || c == 'B' || c == 'h') slot = &month;
        else if (c == 'y' || c == 'Y' || c == 'C' || c == 'G') slot = &year;
        if (slot && *slot == std::string::npos) *slot = i;
        if (slot && dateSep.empty() && i + 2 < dateFmt.size() && dateFmt[i + 2] != '%')
            dateSep = OneCharacter(dateFmt.c_str() + i + 2, "/");
        ++i;
    }
    if (year != std::string::npos && (day == std::string::npos || year < day) &&
        (month == std::string::npos || year < month))
        info.dateFormat = 2;
    else if (day != std::string::npos && month != std::string::npos && day < month)
        info.dateFormat = 1;
    else
        info.dateFormat = 0;
    info.dateSeparator = dateSep.empty() ? "/" : dateSep;

    // 12-hour clock when the hour is written with %I or %l; the separator follows the hour.
    info.timeFormat = 1;
    std::string timeSep;
    for (size_t i = 0; i + 1 < timeFmt.size(); ++i) {
        if (timeFmt[i] != '%') continue;
        char c = timeFmt[i + 1];
        if (c == 'I' || c == 'l') info.timeFormat = 0;
        if ((c == 'H' || c == 'k' || c == 'I' || c == 'l') && timeSep.empty() && i + 2 < timeFmt.size() &&
            timeFmt[i + 2] != '%')
            timeSep = OneCharacter(timeFmt.c_str() + i + 2, ":");
        ++i;
    }
    info.timeSeparator = timeSep.empty() ? ":" : timeSep;
}

int DosQueryCtryInfo(CountryInfo& info) {
    info = CountryInfo{};
    locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return 0;
    CountryFromFormats(nl_langinfo_l(D_FMT, loc), nl_langinfo_l(T_FMT, loc), info);
    info.thousandsSeparator = OneCharacter(nl_langinfo_l(THOUSEP, loc), ",");
    info.decimalSeparator = OneCharacter(nl_langinfo_l(RADIXCHAR, loc), ".");
    freelocale(loc);
    return 0;
}

}  // namespace host
