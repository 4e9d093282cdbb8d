// Name matching, the 8.3 rule, packed dates, the stored attribute text and the errno table.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files/dos.h"

using namespace host;

TEST(PlatformNames, WildcardTable) {
    struct Case { const char* pattern; const char* name; bool match; } cases[] = {
        {"*", "anything.txt", true},
        {"*.*", "noext", true},
        {"*.*", ".", true},
        {"*.C", "main.c", true},
        {"*.C", "main.cpp", false},
        {"*.c*", "main.cpp", true},
        {"?AIN.C", "main.c", true},
        {"?AIN.C", "mmain.c", false},
        {"M*N.?", "MAIN.C", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"README.*", "README", true},   // no extension matches ".*"
        {"*.", "Makefile", true},       // "*." names without extension
        {"*.", "a.b", false},
        {"abc", "ABC", true},
        {"\xC3\x84*", "\xC3\xA4rger.txt", true},  // Ä* matches ärger.txt
        {"??", "\xC3\xA4x", true},                 // ? is one character, not one byte
        {"*\xFF", "bad\xFF", true},                // bytes that are not UTF-8 match themselves
    };
    for (const auto& c : cases) EXPECT_EQ(WildMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(PlatformNames, EqualityIgnoresCaseOnly) {
    EXPECT_TRUE(NamesEqualNoCase("Read.Me", "READ.ME"));
    EXPECT_TRUE(NamesEqualNoCase("\xD0\x96", "\xD0\xB6"));  // Ж ж
    EXPECT_FALSE(NamesEqualNoCase("a", "ab"));
    EXPECT_FALSE(NamesEqualNoCase("a\xFF", "a\xFE"));
}

TEST(PlatformNames, ShortNameRule) {
    for (const char* ok : {"A", "AUTOEXEC.BAT", "readme.txt", "12345678.123", ".", "..", "A-B_C.$$$"})
        EXPECT_TRUE(IsValid83Name(ok)) << ok;
    for (const char* bad : {"", "123456789", "A.1234", "A.B.C", "Pickle.Zit.Pickle", "A B", "A+B", "A;B", ".PROFILE",
                            "A.", "what?", "x*"})
        EXPECT_FALSE(IsValid83Name(bad)) << bad;
}

TEST(PlatformNames, PackedDatesRoundTripAndClamp) {
    uint16_t d = 0, t = 0;
    HostTimeToPacked(0, d, t);  // 1970 is before the range
    EXPECT_EQ(d, (1 << 5) | 1);
    EXPECT_EQ(t, 0);
    HostTimeToPacked(int64_t{7258118400} + 86400LL * 365 * 3, d, t);  // past 2200
    EXPECT_EQ(d, (127 << 9) | (12 << 5) | 31);
    EXPECT_EQ(t, (23 << 11) | (59 << 5) | 29);
    uint16_t date = (44 << 9) | (2 << 5) | 29;  // 2024-02-29
    uint16_t time = (13 << 11) | (45 << 5) | 17;  // 13:45:34
    int64_t s = PackedToHostTime(date, time);
    ASSERT_GT(s, 0);
    HostTimeToPacked(s, d, t);
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, time);
    HostTimeToPacked(s + 1, d, t);  // odd seconds round down to the 2-second step
    EXPECT_EQ(t, time);
    EXPECT_EQ(PackedToHostTime((43 << 9) | (2 << 5) | 29, 0), -1);  // 2023-02-29
    EXPECT_EQ(PackedToHostTime((44 << 9) | (13 << 5) | 1, 0), -1);
    EXPECT_EQ(PackedToHostTime(date, 24 << 11), -1);
}

namespace {
// A zone whose clocks go forward at 2:00 on the second Sunday of March (2025-03-09) and back at 2:00
// on the first Sunday of November (2025-11-02), for the length of one test.
struct ZoneWithClockChanges {
    std::string saved;
    bool had;
    ZoneWithClockChanges() {
        const char* tz = getenv("TZ");
        had = tz != nullptr;
        if (had) saved = tz;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        TimeZoneChanged();
    }
    ~ZoneWithClockChanges() {
        if (had) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        TimeZoneChanged();
    }
};
}  // namespace

TEST(PlatformNames, PackedTimesTheClockSkipsDoNotExist) {
    ZoneWithClockChanges zone;
    const uint16_t forward = (45 << 9) | (3 << 5) | 9, back = (45 << 9) | (11 << 5) | 2;
    struct Case { uint16_t date; int hours, minutes; bool exists; } cases[] = {
        {forward, 1, 59, true},
        {forward, 2, 0, false},   // the hour lost
        {forward, 2, 30, false},
        {forward, 3, 0, true},
        {back, 1, 30, true},      // the hour shown twice is still a time the clock shows
        {back, 2, 30, true},
        {(45 << 9) | (2 << 5) | 29, 12, 0, false},  // 2025-02-29
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes) + " on " + std::to_string(c.date));
        EXPECT_EQ(PackedTimeExists(c.date, static_cast<uint16_t>(c.hours << 11 | c.minutes << 5)), c.exists);
    }
}

TEST(PlatformNames, StoredAttributeText) {
    EXPECT_EQ(FormatDosAttrib(0x24), "0x24");
    uint32_t a = 0;
    EXPECT_TRUE(ParseDosAttrib("0x24", a));
    EXPECT_EQ(a, 0x24u);
    EXPECT_TRUE(ParseDosAttrib(std::string_view("0x2\0", 4), a));  // a trailing NUL as other programs write
    EXPECT_EQ(a, 2u);
    for (const char* bad : {"", "24", "0x", "0xZ", "garbage"}) EXPECT_FALSE(ParseDosAttrib(bad, a)) << bad;
}

TEST(PlatformNames, ErrnoTable) {
    struct Case { int err; ErrnoUse use; int rc; } cases[] = {
        {ENOENT, ErrnoUse::File, 2}, {ENOENT, ErrnoUse::Path, 3}, {ENOTDIR, ErrnoUse::File, 3},
        {EACCES, ErrnoUse::File, 5}, {EPERM, ErrnoUse::File, 5}, {EROFS, ErrnoUse::File, 19},
        {EBUSY, ErrnoUse::File, 32}, {ETXTBSY, ErrnoUse::File, 32}, {ENOSPC, ErrnoUse::File, 112},
        {EDQUOT, ErrnoUse::File, 112}, {EFBIG, ErrnoUse::File, 112}, {EXDEV, ErrnoUse::File, 17},
        {EEXIST, ErrnoUse::File, 80}, {EINVAL, ErrnoUse::Name, 123}, {EINVAL, ErrnoUse::File, 87},
        {ENAMETOOLONG, ErrnoUse::File, 206}, {EIO, ErrnoUse::File, 31}, {0, ErrnoUse::File, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RcFromErrno(c.err, c.use), c.rc) << c.err;
}
