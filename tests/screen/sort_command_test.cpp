// The SORT command, its menus and records, the progress box, the thermometer and the notice of a
// long default sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command_handlers.h"
#include "control/command_table.h"
#include "filelist/loader.h"
#include "menus/menu_bar.h"
#include "platform/terminal/exit_actions.h"
#include "sort/default_sort.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view_fixture.h"

namespace {

// A key code holds the scan code in its high byte and the character in its low byte, here 0x01 and
// 0x1B.
constexpr KeyCode kEsc = 0x011B;
// Builds a key with scan code 0. The cast through unsigned char keeps a character above 0x7F from
// being sign-extended into the high byte.
KeyCode Letter(char c) { return static_cast<KeyCode>(static_cast<unsigned char>(c)); }
char32_t Ch(int row, int col) { return host::HeadlessCell(row, col).ch; }
uint8_t AttrAt(int row, int col) { return host::HeadlessCell(row, col).attr; }
// Headless cells hold Unicode, so expected CP437 frame and block characters are converted before
// comparing.
char32_t Cp(uint8_t c) { return host::Cp437ToUnicode(c); }

int boxes = 0;
std::string lastBoxKey;
// Stands in the sortState.box hook. One call comes for each sort that really runs, so the tests
// use the count to tell a sort from a skipped or refused one. It still draws the box.
void CountBox(std::string_view key, bool showSorting) {
    ++boxes;
    lastBoxKey = std::string(key);
    DrawSortBox(key, showSorting);
}

// Fixture that runs SortCommand on a small list and checks three results: the displayed order
// through Full, the recorded sort specification, and the number of boxes drawn. Menu keys must be
// pushed before the command, which reads them while it runs.
class SortScreenTest : public ViewScreen {
protected:
    // The counter and the last key are globals of this file, so they are cleared here to keep one
    // test's sorts out of the next.
    void SetUp() override {
        OpenForCommands();
        sortState.box = CountBox;
        boxes = 0;
        lastBoxKey.clear();
    }
    // The load order matches neither name nor size order in either direction, so such a sort
    // visibly moves entries. ABC and ABC.TXT differ only by extension, and two directories give
    // path sorts something to do.
    void Files() {
        Add("D:\\B", "ABC.TXT", 5);
        Add("D:\\B", "AB.X", 9);
        Add("D:\\A", "ABC", 1);
        Add("D:\\A", "ZED.TXT", 7);
        Add("D:\\A", "MID.C", 3);
        Loaded();
    }
    // Returns the full paths in display order: fileList.order maps a screen position to the index
    // of a loaded entry.
    static std::vector<std::string> Full() {
        std::vector<std::string> out;
        for (int p = 0; p < fileList.visibleCount(); ++p) {
            const int e = static_cast<int>(fileList.order[p]);
            out.push_back(std::string(Path(e)) + Name(e));
        }
        return out;
    }
    // The slot is zeroed first and at most 31 characters are copied, so its 32nd byte stays zero
    // and ends the string.
    static void SetDefaultSort(const char* text) {
        char* slot = Settings().stringOptions[static_cast<int>(StrOpt::DEFAULTSORT)];
        std::memset(slot, 0, 32);
        std::strncpy(slot, text, 31);
    }
};

TEST_F(SortScreenTest, ArgumentWordsSortAndAreRecorded) {
    Files();
    // The specification ends in a blank, and each sort command appends its own record with another
    // one: "/SNA " is Name, ascending.
    loadState.refreshSpec = "D:\\* ";
    SortCommand("NAME A");
    EXPECT_EQ(Full(), (std::vector<std::string>{"D:\\B\\AB.X", "D:\\A\\ABC", "D:\\B\\ABC.TXT", "D:\\A\\MID.C",
                                                "D:\\A\\ZED.TXT"}));
    EXPECT_EQ(CurrentSortSpec(), "NA");
    EXPECT_EQ(loadState.refreshSpec, "D:\\* /SNA ");
    EXPECT_EQ(sortState.lastSortKey, static_cast<int>(SortKey::Name));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(lastBoxKey, "Name");

    SortCommand("size d");  // a second command starts a second record
    EXPECT_EQ(CurrentSortSpec(), "SD");
    EXPECT_EQ(loadState.refreshSpec, "D:\\* /SNA /SSD ");
    // Descending is stored as -1; the restore test below uses 1 for ascending.
    EXPECT_EQ(sortState.sortDirection, -1);
}

TEST_F(SortScreenTest, WordsThatChooseNothingSortNothing) {
    Files();
    // A specification set without sorting serves as a marker: if a refused word were recorded, PA
    // would change.
    SetCurrentSortSpec("PA");
    const auto before = Full();
    // In turn: a key without a direction, an unknown direction, an unknown key, and the quit word
    // alone and before a direction.
    for (const char* words : {"NAME", "NAME X", "BOGUS A", "QUIT", "Q A"}) {
        SortCommand(words);
        EXPECT_EQ(Full(), before) << words;
        EXPECT_EQ(CurrentSortSpec(), "PA") << words;
    }
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

TEST_F(SortScreenTest, SeveralPairsCombineThenTheMenuFollows) {
    Files();
    // Words with several pairs are followed by the key menu, which needs this Esc to close.
    host::HeadlessPushKeys({kEsc});
    SortCommand("N A E A");
    // Extension order, names ascending within one extension.
    EXPECT_EQ(Full(), (std::vector<std::string>{"D:\\A\\ABC", "D:\\A\\MID.C", "D:\\B\\ABC.TXT", "D:\\A\\ZED.TXT",
                                                "D:\\B\\AB.X"}));
    EXPECT_EQ(CurrentSortSpec(), "NAEA");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);  // the key menu opened after the words
}

TEST_F(SortScreenTest, RestoreReplaysDefaultSortPairs) {
    Files();
    // Two pairs run as two sorts, so two boxes are drawn. Path descending comes last and is the
    // main order: D:\B before D:\A, with names still ascending inside each directory. The earlier
    // SA record is replaced, not extended.
    SetDefaultSort("NAPD");
    SetCurrentSortSpec("SA");
    SortCommand("REST");
    EXPECT_EQ(Full(), (std::vector<std::string>{"D:\\B\\AB.X", "D:\\B\\ABC.TXT", "D:\\A\\ABC", "D:\\A\\MID.C",
                                                "D:\\A\\ZED.TXT"}));
    EXPECT_EQ(CurrentSortSpec(), "NAPD");
    EXPECT_EQ(boxes, 2);
}

TEST_F(SortScreenTest, RestoreNeverSortsWithAnUndefinedKey) {
    Files();
    struct Case {
        const char* defaultSort;
        const char* keys;
    } cases[] = {
        {"", "UA"},          // nothing given: load order
        {"X1", "UA"},        // an invalid first letter counts as Unsort
        {"NAX1PD", "NA"},    // a later invalid letter ends the walk
        {"N", "NA"},         // a key without its direction keeps the direction
        {"nd", "ND"},
    };
    for (const Case& c : cases) {
        SetDefaultSort(c.defaultSort);
        // Set before each case because a key without a direction keeps the current one: with 1,
        // "N" is recorded as NA.
        sortState.sortDirection = 1;
        SortCommand("R");
        EXPECT_EQ(CurrentSortSpec(), c.keys) << c.defaultSort;
    }
}

TEST_F(SortScreenTest, AStayingMenuSkipsARepeatedSortButNotMarked) {
    Files();
    SetOption(Opt::SORTMENUSTAY, 'Y');
    // Size descending is chosen twice but sorted once; the repeat adds neither a box nor a record.
    host::HeadlessPushKeys({Letter('s'), Letter('d'), Letter('s'), Letter('d'), kEsc});
    SortCommand("");
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(CurrentSortSpec(), "SD");

    boxes = 0;
    // Marked is sorted again on the repeat and recorded twice, as MAMA. The menu is left with q
    // this time, and the new command has replaced the SD record.
    host::HeadlessPushKeys({Letter('m'), Letter('a'), Letter('m'), Letter('a'), Letter('q')});
    SortCommand("");
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(CurrentSortSpec(), "MAMA");
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

TEST_F(SortScreenTest, WithoutStayingTheMenuSortsOnce) {
    Files();
    // No Esc is needed, since the menu closes after one sort. Unsort descending is the load order
    // reversed, so MID.C, loaded last, comes first.
    host::HeadlessPushKeys({Letter('u'), Letter('d')});
    SortCommand("");
    EXPECT_EQ(Full(), (std::vector<std::string>{"D:\\A\\MID.C", "D:\\A\\ZED.TXT", "D:\\A\\ABC", "D:\\B\\AB.X",
                                                "D:\\B\\ABC.TXT"}));
    EXPECT_EQ(CurrentSortSpec(), "UD");
    EXPECT_EQ(boxes, 1);
    // The direction menu is left with Esc: nothing sorts.
    host::HeadlessPushKeys({Letter('n'), kEsc});
    SortCommand("");
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(host::HeadlessPendingKeys(), 0);
}

TEST_F(SortScreenTest, DirectionMenuOpensBesideTheKeyLine) {
    Files();
    // Esc leaves the direction menu without sorting, and its frame is still on the screen for the
    // checks below.
    host::HeadlessPushKeys({Letter('s'), kEsc});
    SortCommand("");
    // Size is line 4 of the key menu (row 10); its direction menu's frame starts at row 11.
    EXPECT_EQ(Ch(11, 32), Cp(0xC9));
    // The first choice stands one row below and one column right of the frame's corner at row 11,
    // column 32.
    EXPECT_EQ(Text(12, 33, 6), "Ascend");
}

TEST_F(SortScreenTest, RecordsNeverPassTheirLimits) {
    Files();
    // The specification starts with 251 characters, so that six more pairs press against its limit
    // as well as that of the sort record.
    loadState.refreshSpec.assign(250, 'X');
    loadState.refreshSpec += ' ';
    host::HeadlessPushKeys({kEsc});
    SortCommand("N A E A P A S D D D T A");
    EXPECT_LE(CurrentSortSpec().size(), static_cast<size_t>(kSortSpecMax));
    EXPECT_LE(loadState.refreshSpec.size(), kRefreshSpecMax + 1);
    // The newest pair is the primary order and is kept.
    EXPECT_EQ(CurrentSortSpec().substr(CurrentSortSpec().size() - 2), "TA");
}

TEST_F(SortScreenTest, ProgressBoxShowsKeyAndSorting) {
    DrawSortBox("Extension", true);
    EXPECT_EQ(Text(6, 18, 10), " Sorting  ");
    EXPECT_EQ(Text(20, 18, 10), " Extension");
    // In these tests an attribute is 0x20 plus the role's number, so a cell's colour shows which
    // role drew it.
    EXPECT_EQ(AttrAt(6, 27), 0x20 + static_cast<int>(Role::THERMB));
    // The empty thermometer stands in the box from the start.
    EXPECT_EQ(Ch(7, 20), Cp(0xDA));
    // Column 21 is the inside of the tube whose left edge is column 20; a blank in its lowest row
    // means no filling.
    EXPECT_EQ(Ch(18, 21), U' ');
    ClearScreen();
    DrawSortBox("Name", false);
    EXPECT_EQ(Text(6, 18, 10), "          ");
    // With the thermometer switched off the word Sorting is left out even though it is asked for.
    Settings().optionFlags[static_cast<int>(Opt::THERMO)] = 'N';
    ClearScreen();
    DrawSortBox("Name", true);
    EXPECT_EQ(Text(6, 18, 10), "          ");
}

TEST_F(SortScreenTest, ThermometerCells) {
    const uint8_t therm = 0x20 + static_cast<int>(Role::THERM);
    const uint8_t mercury = 0x20 + static_cast<int>(Role::MERCURY);
    // The tube has 11 rows of two halves, so the filling is steps * 22 / total, rounded down and
    // capped at 22. For 999 of 1000 that is 21 halves: 10 full rows and a half. A total of 0
    // leaves it empty.
    struct Case {
        uint64_t steps, total;
        int fullRows;
        bool half;
    } cases[] = {
        {0, 100, 0, false}, {11, 22, 5, true}, {1, 22, 0, true}, {2, 22, 1, false},
        {22, 22, 11, false}, {500, 22, 11, false}, {5, 0, 0, false}, {999, 1000, 10, true},
    };
    for (const Case& c : cases) {
        ClearScreen();
        DrawThermometer(c.steps, c.total, 40);
        SCOPED_TRACE(std::to_string(c.steps) + "/" + std::to_string(c.total));
        EXPECT_EQ(Ch(7, 40), Cp(0xDA));
        EXPECT_EQ(Ch(7, 41), Cp(0xC4));
        EXPECT_EQ(Ch(7, 42), Cp(0xBF));
        EXPECT_EQ(AttrAt(7, 41), therm);
        EXPECT_EQ(Ch(19, 40), Cp(0xC0));
        EXPECT_EQ(Ch(19, 41), Cp(0xDF));
        EXPECT_EQ(Ch(19, 42), Cp(0xD9));
        EXPECT_EQ(AttrAt(19, 41), mercury);
        // Walks up from the lowest tube row, with k counting rows from the bottom. Rows below
        // fullRows hold a full block, the next one a lower half block if there is an odd half, and
        // the rest are blank.
        for (int row = 18, k = 0; row >= 8; --row, ++k) {
            EXPECT_EQ(Ch(row, 40), Cp(0xC3)) << row;
            EXPECT_EQ(Ch(row, 42), Cp(0xB3)) << row;
            EXPECT_EQ(AttrAt(row, 40), therm) << row;
            const char32_t want = k < c.fullRows ? Cp(0xDB) : (k == c.fullRows && c.half) ? Cp(0xDC) : U' ';
            EXPECT_EQ(Ch(row, 41), want) << row;
            // Blank cells take the colour of the tube, filled ones that of the mercury.
            EXPECT_EQ(AttrAt(row, 41), want == U' ' ? therm : mercury) << row;
        }
        EXPECT_EQ(Ch(7, 39), U' ');  // nothing outside its three columns
        EXPECT_EQ(Ch(13, 43), U' ');
    }
}

TEST_F(SortScreenTest, ProgressDrawsOnlyWhenTheFillingChanges) {
    DrawSortBox("Name", true);
    // The reset must follow DrawSortBox, which already draws the empty thermometer. Setting the
    // last filling to 0 marks that state as shown, so only later changes are counted.
    ResetThermometerState();
    thermometerState.lastFill = 0;
    const uint32_t total = 1000000;
    // 62,500 calls end exactly at the total and pass through 22 half-row steps, so just 22 of them
    // draw.
    for (uint32_t s = 16; s <= total; s += 16) ShowSortProgress(s, total);
    EXPECT_EQ(thermometerState.drawings, 22u);
    EXPECT_EQ(Ch(8, 21), Cp(0xDB));
}

TEST_F(SortScreenTest, DefaultSortNoticeAboveTwoHundredFifty) {
    // The two sizes stand on either side of the limit: 250 files sort without a notice, 251 show
    // it.
    for (int n : {250, 251}) {
        ResetFileList();
        ASSERT_EQ(AllocList(), 1);
        AddMany(n);
        Loaded();
        // Clears row 1, so that any notice found there comes from this round's sort.
        ClearScreen();
        SetCurrentSortSpec("ND");
        DefaultSort();
        const bool shown = Text(1).find("Default sorting in progress") != std::string::npos;
        EXPECT_EQ(shown, n > 250) << n;
    }
    // These checks see the last round, with 251 files. The highest name, F000250.DAT, comes first
    // under Name descending.
    EXPECT_EQ(Ch(0, 0), Cp(0xC9));
    EXPECT_EQ(Name(static_cast<int>(fileList.order[0])), std::string("F000250.DAT"));
}

}  // namespace
