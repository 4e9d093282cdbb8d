/*
 * Draws the top four screen rows on a headless console in several styles and compares their text
 * and colours with expected strings. Open puts the program in a known state, gives each colour
 * role its own attribute and lays out the menu bar, so a test calls it before any drawing. The
 * tests then draw the area, move the highlight or restore rows, and read the console back through
 * Text and Roles. The remembered highlight is shared state, so a later call builds on an earlier
 * one.
 */
#include "console/keyboard.h"
#include "console/screen.h"
#include "control/program_reset.h"
#include "menus/menu_bar.h"
#include "menus/top_area.h"
#include "platform/terminal/console.h"
#include "settings/settings_block.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each role gets its own attribute so a row's colours read back as role letters:
// M MENUBARS, A BUTTONACTIVE, C BUTTONCURRENT, . DEFAULT, W WINDA (the rest as listed).
constexpr char kRoleLetters[] = "MAC.hfkpFIWBbHtmTPi";

class MenusTopArea : public ::testing::Test {
protected:
    void Open(char window, int cols = 80) {
        ResetProgramState();
        // Role i gets attribute 0x20 + i, which Roles undoes by subtraction: 0x21 is role 1,
        // letter A. The values have to stay distinct, or two roles could not be told apart.
        for (int i = 0; i < kRoleCount; ++i)
            Settings().colourColours[i] = static_cast<uint8_t>(0x20 + i);
        Settings().optionFlags[static_cast<int>(Opt::WINDOW)] = window;
        ASSERT_EQ(host::ConsoleOpen(host::Backend::Headless, 25, cols), 0);
        ScreenInit();
        ClearScreen();
        LayoutMenuBar(MenuBar());
    }
    static std::string Roles(int row, int from = 0, int n = 80) {
        std::string out;
        for (int c = from; c < from + n; ++c) {
            const uint8_t a = host::HeadlessCell(row, c).attr;
            const int role = a - 0x20;
            // An attribute outside the roles reads as ?, so a stray colour shows up as a mismatch
            // instead of an index past the letters.
            out += role >= 0 && role < kRoleCount ? kRoleLetters[role] : '?';
        }
        return out;
    }
    // Box-drawing characters fold to =, | and +, so that each column is one byte and rows compare
    // as plain strings; other non-ASCII characters become ?.
    static std::string Text(int row, int from = 0, int n = 80) {
        std::string out;
        for (int c = from; c < from + n; ++c) {
            char32_t ch = host::HeadlessCell(row, c).ch;
            switch (ch) {
            case U'═': out += '='; break;
            case U'║': out += '|'; break;
            case U'╔': case U'╗': case U'╚': case U'╝': out += '+'; break;
            default: out += ch < 0x80 ? static_cast<char>(ch) : '?';
            }
        }
        return out;
    }
};

const std::string kButtons = "     Copy     Erase     Move     Attribute     Rename     Subcopy     Quit      ";
const std::string kCopyHelp = "Copy marked files to a specified drive and/or path.";

// Takes columns 1 to 78 of an 80-column row and puts the frame in columns 0 and 79, so the text
// keeps its columns.
std::string Framed(const std::string& inside) { return "|" + inside.substr(1, 78) + "|"; }
std::string HelpAt(int col, const std::string& help) {
    std::string s = std::string(col, ' ') + help;
    return s + std::string(80 - s.size(), ' ');
}

TEST_F(MenusTopArea, StyleBIsAFramedBarWithTheHelpInside) {
    Open('B');
    DrawTopArea(MenuBar());
    HighlightButton(MenuBar(), 0, 0, 1);
    EXPECT_EQ(Text(0), "+" + std::string(78, '=') + "+");
    EXPECT_EQ(Text(1), Framed(kButtons));
    EXPECT_EQ(Text(2), Framed(HelpAt(2, kCopyHelp)));
    EXPECT_EQ(Text(3), "+" + std::string(78, '=') + "+");
    EXPECT_EQ(Roles(0), std::string(80, 'W'));
    // A button's colour covers its label and one space on each side: Copy, at columns 5 to 8, is
    // coloured from 4 to 9. The three cells between buttons have the frame's colour here, and the
    // default colour in styles A and C.
    EXPECT_EQ(Roles(1), "WWWWAAAAAAWWWCCCCCCCWWWCCCCCCWWWCCCCCCCCCCCWWWCCCCCCCCWWWCCCCCCCCCWWWCCCCCCWWWWW");
    EXPECT_EQ(Roles(2), "W" + std::string(78, 'M') + "W");
    EXPECT_EQ(Roles(3), std::string(80, 'W'));
    EXPECT_EQ(menusState.currentButton, 0);
}

TEST_F(MenusTopArea, StyleAIsPlain) {
    Open('A');
    DrawTopArea(MenuBar());
    HighlightButton(MenuBar(), 0, 0, 1);
    EXPECT_EQ(Text(0), std::string(80, ' '));
    EXPECT_EQ(Text(1), kButtons);
    EXPECT_EQ(Text(2), HelpAt(2, kCopyHelp));
    EXPECT_EQ(Text(3), std::string(80, ' '));
    EXPECT_EQ(Roles(0), std::string(80, '.'));
    EXPECT_EQ(Roles(1), "....AAAAAA...CCCCCCC...CCCCCC...CCCCCCCCCCC...CCCCCCCC...CCCCCCCCC...CCCCCC.....");
    EXPECT_EQ(Roles(2), "." + std::string(78, 'M') + ".");
    EXPECT_EQ(Roles(3), std::string(80, '.'));
}

TEST_F(MenusTopArea, StyleCHasBarsAndCentresTheHelp) {
    Open('C');
    DrawTopArea(MenuBar());
    HighlightButton(MenuBar(), 0, 0, 1);
    EXPECT_EQ(Text(1), kButtons);
    // 51 characters of help: offset (77 - 51) / 2 = 13, so from column 15.
    EXPECT_EQ(Text(2), HelpAt(15, kCopyHelp));
    EXPECT_EQ(Roles(0), std::string(80, 'M'));
    EXPECT_EQ(Roles(1), "....AAAAAA...CCCCCCC...CCCCCC...CCCCCCCCCCC...CCCCCCCC...CCCCCCCCC...CCCCCC.....");
    EXPECT_EQ(Roles(2), std::string(80, 'M'));
    EXPECT_EQ(Roles(3), std::string(80, 'M'));
}

TEST_F(MenusTopArea, AnUnknownStyleDrawsTheDefaultFrame) {
    Open('X');
    EXPECT_EQ(TopAreaStyle(), 'B');
    DrawTopArea(MenuBar());
    EXPECT_EQ(Text(0), "+" + std::string(78, '=') + "+");
}

TEST_F(MenusTopArea, WideScreenRowsAreBlankedBeyondTheBar) {
    Open('B', 132);
    DrawTopArea(MenuBar());
    HighlightButton(MenuBar(), 0, 3, 1);
    EXPECT_EQ(Text(0, 0, 80), "+" + std::string(78, '=') + "+");
    EXPECT_EQ(Text(1, 0, 80), Framed(kButtons));
    EXPECT_EQ(Text(2, 0, 80), Framed(HelpAt(2, "Set attributes of marked files.")));
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Text(row, 80, 52), std::string(52, ' ')) << row;
    EXPECT_EQ(Roles(0, 80, 52), std::string(52, 'W'));
    // Past column 80 the button row takes the colour of an idle button, not that of the frame or
    // of the gaps between buttons.
    EXPECT_EQ(Roles(1, 80, 52), std::string(52, 'C'));
    EXPECT_EQ(Roles(2, 80, 52), std::string(52, 'M'));
    EXPECT_EQ(Roles(3, 80, 52), std::string(52, 'W'));
    EXPECT_EQ(Roles(1, 32, 11), std::string(11, 'A'));  // " Attribute "
    EXPECT_EQ(Roles(1, 4, 6), std::string(6, 'C'));
}

TEST_F(MenusTopArea, WideScreenStyleCUsesBarsBeyondTheBar) {
    Open('C', 132);
    DrawTopArea(MenuBar());
    EXPECT_EQ(Roles(0, 80, 52), std::string(52, 'M'));
    EXPECT_EQ(Roles(3, 80, 52), std::string(52, 'M'));
}

TEST_F(MenusTopArea, HighlightMovesAndHelpCanBeLeftOut) {
    Open('B');
    DrawTopArea(MenuBar());
    HighlightButton(MenuBar(), 0, 0, 1);
    // The second argument is the button that loses the highlight, the third the one that gains it;
    // Subcopy's coloured cells are columns 57 to 65.
    HighlightButton(MenuBar(), 0, 5, 1);
    EXPECT_EQ(Roles(1, 4, 6), std::string(6, 'C'));
    EXPECT_EQ(Roles(1, 57, 9), std::string(9, 'A'));
    EXPECT_EQ(Text(2), Framed(HelpAt(2, "Copy marked files, preserving their path (Subdirectories).")));
    EXPECT_EQ(menusState.previousButton, 0);
    EXPECT_EQ(menusState.currentButton, 5);
    // A last argument of 0 leaves the help text blank, but its row keeps its colour and the
    // highlight still moves.
    HighlightButton(MenuBar(), 5, 6, 0);
    EXPECT_EQ(Text(2), Framed(std::string(80, ' ')));
    EXPECT_EQ(Roles(2), "W" + std::string(78, 'M') + "W");
    EXPECT_EQ(Roles(1, 69, 6), std::string(6, 'A'));
}

TEST_F(MenusTopArea, RedrawMenuBarKeepsTheRememberedHighlight) {
    Open('B');
    DrawTopArea(MenuBar());
    HighlightButton(MenuBar(), 0, 2, 1);
    ClearScreen();
    // No button is passed here: the highlight and its help come back from what the last
    // HighlightButton call remembered.
    RedrawMenuBar();
    EXPECT_EQ(Text(1), Framed(kButtons));
    EXPECT_EQ(Roles(1, 23, 6), std::string(6, 'A'));
    EXPECT_EQ(Text(2), Framed(HelpAt(2, "Move marked files to a specified drive and/or path.")));
}

TEST_F(MenusTopArea, RestoreRepairsTheLowerRowsByStyle) {
    struct Case {
        char style;
        int flag;
        std::string row1Roles;
        std::string row3Text;
        std::string row3Roles;
    };
    const std::string frame = "+" + std::string(78, '=') + "+";
    // Row 1 starts wholly in INPUT, letter I. Styles A and C leave it so; style B repaints its two
    // frame cells, and with flag 1 also the 78 cells between them. Row 3 gets the style's own look
    // back in each case.
    const Case cases[] = {
        {'A', 1, std::string(80, 'I'), std::string(80, ' '), std::string(80, '.')},
        {'B', 0, std::string(80, 'I').replace(0, 1, "W").replace(79, 1, "W"), frame, std::string(80, 'W')},
        {'B', 1, "W" + std::string(78, '.') + "W", frame, std::string(80, 'W')},
        {'C', 1, std::string(80, 'I'), std::string(80, ' '), std::string(80, 'M')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.style) + " flag " + std::to_string(c.flag));
        Open(c.style);
        // Something in INPUT over all four rows, as a message box leaves them.
        for (int row = 0; row < 4; ++row) FillCells('x', 80, Attr(Role::INPUT), Pos(row, 0));
        RestoreTopArea(c.flag);
        EXPECT_EQ(Roles(1), c.row1Roles);
        EXPECT_EQ(Text(3), c.row3Text);
        EXPECT_EQ(Roles(3), c.row3Roles);
        TearDown();
    }
}

}  // namespace
