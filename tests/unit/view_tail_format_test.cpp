/*
 * Checks the text shown behind a file name: size, date, time and attributes in a fixed width, and
 * the number helpers with their grouping and scaling. The fixture adds entries to a real file list
 * and formats them by entry number under a TailStyle, then compares the text character by
 * character, so each blank in the expected strings counts. The number helpers need no list and are
 * tested from tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "filelist/file_list.h"
#include "filelist/show_switches.h"
#include "settings/settings_block.h"
#include "view/entry_format.h"

namespace {

// The year has seven bits above month and day, so 2107 (127 << 9) is the last one that fits.
uint16_t Date(int y, int m, int d) { return static_cast<uint16_t>(((y - 1980) << 9) | (m << 5) | d); }
uint16_t Time(int h, int m, int s = 0) { return static_cast<uint16_t>((h << 11) | (m << 5) | (s / 2)); }

class TailFormat : public ::testing::Test {
protected:
    // A fatal failure here makes Google Test skip the test body, so no entry is added to a list
    // that was not allocated.
    void SetUp() override { ASSERT_EQ(AllocList(), 1); }

    int Add(const char* name, uint64_t size, uint32_t attr, uint16_t date, uint16_t time) {
        EntryData e;
        e.name = name;
        e.size = size;
        // Rounds up to whole blocks of 4096: 1234 becomes 4096 and 0 stays 0.
        e.allocSize = (size + 4095) / 4096 * 4096;
        e.attributes = attr;
        e.writeDate = date;
        e.writeTime = time;
        // Fixed dates that differ from the write dates used below, so the tail tells which of the
        // three it shows.
        e.createDate = Date(2001, 2, 3);
        e.createTime = Time(4, 5);
        e.accessDate = Date(2024, 12, 31);
        e.accessTime = Time(23, 59);
        TextRef shared = 0;
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
        // returning int does not allow.
        EXPECT_EQ(AddEntry("C:\\WORK", e, shared), 1);
        return fileList.entryCount - 1;
    }
    static std::string Tail(int e, const TailStyle& s) {
        // One more than the width for the closing zero.
        char out[kTailWidth + 1];
        FormatTailText(e, s, out);
        EXPECT_EQ(std::string(out).size(), size_t(kTailWidth));
        return out;
    }
};

TEST_F(TailFormat, GoldenTails) {
    // Each style starts as a copy of this one and changes a single aspect, so a failing row points
    // to that aspect.
    TailStyle mdy24;  // month-day-year, '-' and ':', 24-hour clock
    TailStyle mdy12 = mdy24;
    // The hour 0 has to read 12 with am, and 12 stays 12 with pm: 0:05 becomes 12:05am, 12:30
    // becomes 12:30pm.
    mdy12.clock24 = false;
    TailStyle dmy = mdy24;
    dmy.dateOrder = 1;
    dmy.dateSeparator = '.';
    TailStyle ymd = mdy24;
    ymd.dateOrder = 2;
    ymd.dateSeparator = '/';
    TailStyle alloc = mdy24;
    alloc.showSize = 0;
    TailStyle created = mdy24;
    created.dateShown = 1;
    TailStyle accessed = mdy24;
    accessed.dateShown = 2;

    const int file = Add("README.TXT", 1234, kAttrArchive, Date(1997, 3, 5), Time(14, 7));
    const int parent = Add("..", 0, kAttrDirectory, Date(2000, 1, 1), Time(0, 5));
    const int dir = Add("SRC", 0, kAttrDirectory | kAttrHidden, Date(1999, 12, 31), Time(12, 30));
    const int all = Add("X", 999999999, 0x27, Date(2107, 12, 31), Time(13, 0));
    // Divided by 1024 twice this is 1177375.7, shown as 1177375M: the rest is cut off, not
    // rounded. In K it would still need ten digits and the letter.
    const int huge = Add("HUGE", 1234567890123ull, kAttrReadOnly, Date(1980, 1, 1), Time(9, 9));
    const int empty = Add("EMPTY", 0, 0, Date(2010, 10, 10), Time(10, 10));
    const int tenDigits = Add("TEN", 1000000000, 0, Date(2010, 10, 10), Time(10, 10));
    struct {
        int e;
        // Refers to the styles above, which therefore have to outlive the table.
        const TailStyle& s;
        const char* tail;
    } cases[] = {
        {file, mdy24, "     1234  3-05-97 14:07   A---"},
        {file, mdy12, "     1234  3-05-97  2:07pm A---"},
        {file, dmy, "     1234  5.03.97 14:07   A---"},
        {file, ymd, "     1234 97/03/05 14:07   A---"},
        {file, alloc, "     4096  3-05-97 14:07   A---"},
        {file, created, "     1234  2-03-01  4:05   A---"},
        {file, accessed, "     1234 12-31-24 23:59   A---"},
        {parent, mdy24, " <PARENT>  1-01-00  0:05   ----"},
        {parent, mdy12, " <PARENT>  1-01-00 12:05am ----"},
        {dir, mdy12, "  <-DIR-> 12-31-99 12:30pm --H-"},
        // 2107 keeps two digits; every attribute letter.
        {all, mdy12, "999999999 12-31-07  1:00pm ASHR"},
        // Too wide for nine places: scaled by 1024, never wrapped.
        {huge, mdy24, " 1177375M  1-01-80  9:09   ---R"},
        {tenDigits, mdy24, "  976562K 10-10-10 10:10   ----"},
        {empty, mdy24, "        0 10-10-10 10:10   ----"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tail(c.e, c.s), c.tail) << c.tail;
}

TEST_F(TailFormat, ErasedEntryAndTheCacheSlot) {
    const int e = Add("GONE.TXT", 10, kAttrArchive, Date(1997, 3, 5), Time(14, 7));
    // The mark alone replaces the whole tail, although size and date are still stored in the
    // entry.
    fileList.marks[e] = kMarkErased;
    EXPECT_EQ(Tail(e, TailStyle{}), "           has been erased     ");
    // Zeroed, so that a row nobody wrote to is still an empty string.
    char cache[3][kTailWidth + 1] = {};
    // The text must go to row 2 only; the check of row 1 shows that the neighbour stays untouched.
    FormatEntryTail(2, 0, cache, TailStyle{});
    EXPECT_STREQ(cache[2], "           has been erased     ");
    EXPECT_EQ(cache[1][0], '\0');
}

TEST_F(TailFormat, ExListLineAndNames) {
    const int e = Add("A.TXT", 1234, kAttrArchive, Date(1997, 3, 5), Time(14, 7));
    std::string line;
    AppendExListLine(line, e, TailStyle{});
    EXPECT_EQ(line, "     1234  3-05-97 14:07   A--- C:\\WORK\\A.TXT");
    // Used again for each call: the expected values hold only if the earlier content is replaced,
    // not added to.
    std::string s;
    EntryName(s, e);
    EXPECT_EQ(s, "A.TXT");
    EntryFullPath(s, e);
    EXPECT_EQ(s, "C:\\WORK\\A.TXT");
    // Blanks at the end belong to the name: without them it would name another file.
    const int blanks = Add("TRAIL  ", 1, 0, 0, 0);
    EntryName(s, blanks);
    EXPECT_EQ(s, "TRAIL  ");
    EntryFullPath(s, blanks);
    EXPECT_EQ(s, "C:\\WORK\\TRAIL  ");
}

TEST(GroupDigitsTest, Table) {
    const struct {
        const char* in;
        char sep;
        const char* out;
    } cases[] = {
        {"1234567", ',', "1,234,567"}, {"123", ',', "123"},       {"0", ',', "0"},
        {"", ',', ""},                 {"1000", '.', "1.000"},    {"123456", ',', "123,456"},
        {"18446744073709551615", ',', "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that the result replaces the old content, even for empty
        // input.
        std::string out = "junk";
        GroupDigits(c.in, out, c.sep);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(FitNumberTest, ScalesOnlyWhatDoesNotFit) {
    // Nine digits just fit; with a tenth the value is divided by 1024 until it fits, and the
    // fraction is dropped. Separators count towards the width: 99,999,999,999 would take 14 places
    // of 13, so it becomes 97,656,249K.
    EXPECT_EQ(FitNumber(999999999, 9), "999999999");
    EXPECT_EQ(FitNumber(1000000000, 9), "976562K");
    EXPECT_EQ(FitNumber(18446744073709551615ull, 9), "16777215T");
    EXPECT_EQ(FitNumber(9999999999ull, 13, ','), "9,999,999,999");
    EXPECT_EQ(FitNumber(99999999999ull, 13, ','), "97,656,249K");
    EXPECT_EQ(FitNumber(0, 5), "0");
}

// Counts read as counts: whole wherever the digits fit, and thousands, not multiples of 1,024.
TEST(FitCountTest, WholeWhereItFitsScaledByAThousandWhereNot) {
    // The separators go first, then the digits: 12,345 needs six places, so width 5 gives 12345,
    // and only 100000 turns into 100K. 99999999 would be 99999K, still six wide, so it becomes
    // 99M. A separator of 0 means none.
    struct Case {
        uint64_t value;
        int width;
        char separator;
        const char* text;
    } cases[] = {
        {0, 5, ',', "0"},         {9999, 5, ',', "9,999"},    {12345, 5, ',', "12345"},
        {99999, 5, ',', "99999"}, {100000, 5, ',', "100K"},   {1002001, 5, ',', "1002K"},
        {99999999, 5, 0, "99M"},  {1234567, 9, ',', "1,234,567"}, {1234567, 7, 0, "1234567"},
        {18446744073709551615ull, 5, ',', "18E"},
    };
    for (const Case& c : cases) EXPECT_EQ(FitCount(c.value, c.width, c.separator), c.text) << c.value;
}

}  // namespace
