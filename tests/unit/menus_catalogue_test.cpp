/*
 * Checks the fixed texts behind the menus: a catalogue of items, each with a name and a help line,
 * and the lists of item indexes that the menus and buttons offer. The first tests go through the
 * catalogue by index and compare samples of it. The next walks the lists and collects the indexes
 * they use, so that lists and catalogue are held to each other in both directions. The last two
 * turn a list into its words through a small helper and compare them in order.
 */
#include "menus/menu_bar.h"
#include "menus/menu_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(MenuCatalogue, EveryItemHasANameAndAHelpLineThatFitTheHelpRow) {
    for (int i = 0; i < kMenuItemCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(MenuItemName(i).empty());
        EXPECT_FALSE(MenuItemHelp(i).empty());
        // The help row holds 77 characters from column 2.
        EXPECT_LE(MenuItemHelp(i).size(), 77u);
    }
    // An index just outside either end gives an empty text; kMenuItemCount itself is already one
    // past the last item.
    EXPECT_TRUE(MenuItemName(-1).empty());
    EXPECT_TRUE(MenuItemName(kMenuItemCount).empty());
    EXPECT_TRUE(MenuItemHelp(kMenuItemCount).empty());
}

TEST(MenuCatalogue, SampleTexts) {
    struct Case {
        int item;
        const char* name;
        const char* help;
    };
    // Items are known by index, not by name: 35 and 56 are both "Quit" with different help. An
    // entry inserted early would shift the later samples and fail here.
    const Case cases[] = {
        {0, "Archive", "Set or clear archive attribute for marked files."},
        {19, "Descend", "Sort produces list ordered high to low (reverse alphabetical order)."},
        {24, "Clear & More", "Clear current list of files, Get another list."},
        {28, "Change", "Copy marked files, changing the name (for SUBCOPY change path also)"},
        {35, "Quit", "Quit menu."},
        {37, "Don't erase files", "Abort this function."},
        {44, "Space", "Compute diskette space needed for marked files"},
        {56, "Quit", "Quit operation, return to VELTA"},
        {61, "Update", "Copy file if target doesn't exist, or is older."},
        {68, "W/o EAs", "Copy normally, but don't copy extended attributes"},
        {71, "Created", "Sort by creation date - HPFS only."},
        {80, "Hide", "Hide files/directories."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(MenuItemName(c.item), c.name);
        EXPECT_EQ(MenuItemHelp(c.item), c.help);
    }
}

TEST(MenuCatalogue, EveryListRefersToExistingItemsEndsWithQuitAndHasDistinctLetters) {
    std::set<int> used;
    for (const NamedItemList& l : AllItemLists()) {
        SCOPED_TRACE(std::string(l.name));
        // An assertion, because back() below needs a list that is not empty. The frame limit that
        // follows allows at most 18 items: 18 + 2 + 5 = 25.
        ASSERT_GE(l.items.size(), 2u);
        // Opened at row 5 the frame must end on a 25-row screen.
        EXPECT_LE(l.items.size() + 2 + 5, 25u);
        std::set<char> letters;
        for (int item : l.items) {
            // The bounds are asserted first, since an item outside the catalogue has an empty name
            // and no first letter to read below.
            ASSERT_GE(item, 0);
            ASSERT_LT(item, kMenuItemCount);
            used.insert(item);
            EXPECT_TRUE(letters.insert(MenuItemName(item)[0]).second)
                << "two items begin with " << MenuItemName(item)[0];
        }
        EXPECT_EQ(MenuItemName(l.items.back()), "Quit");
    }
    // Adding or removing a list means changing this count as well.
    EXPECT_EQ(AllItemLists().size(), 21u);
    // Every catalogue entry is offered by some menu.
    EXPECT_EQ(used.size(), static_cast<size_t>(kMenuItemCount));
}

std::vector<std::string> Names(ItemList list) {
    std::vector<std::string> out;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) out.emplace_back(ListItemName(list, i));
    return out;
}

TEST(MenuCatalogue, ButtonListsGiveTheItemWordsOfTheOperationCommands) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(ButtonItemList(0)),
              (V{"Normal", "Date", "Append", "Change", "Update", "W/o EAs", "Exist", "Missing", "Quit"}));
    EXPECT_EQ(Names(ButtonItemList(1)), (V{"Normal", "Secure", "Quit"}));
    EXPECT_EQ(Names(ButtonItemList(2)), (V{"Normal", "Replace", "Quit"}));
    EXPECT_EQ(Names(ButtonItemList(3)),
              (V{"Archive", "Hidden", "Readonly", "System", "Every", "Date", "Quit"}));
    EXPECT_EQ(Names(ButtonItemList(4)), (V{"Normal", "Filename", "Extension", "Quit"}));
    EXPECT_EQ(Names(ButtonItemList(5)),
              (V{"Normal", "Date", "Backup", "Restore", "Change", "Update", "Quit"}));
    // The seven buttons are numbered 0 to 6, so 7 is already past the bar; both cases give an
    // empty list.
    EXPECT_TRUE(ButtonItemList(6).empty());  // Quit opens no menu
    EXPECT_TRUE(ButtonItemList(7).empty());
    // List 1 has three items at positions 0 to 2, so position 3 gives empty text. The second
    // argument is a position in the list, not a catalogue index: position 1 is "Secure".
    EXPECT_TRUE(ListItemName(ButtonItemList(1), 3).empty());
    EXPECT_EQ(ListItemHelp(ButtonItemList(1), 1),
              "Permanently erase marked files (non-recoverable erase).");
}

TEST(MenuCatalogue, CommandMenusInMenuOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(menu_lists::kSortKeys),
              (V{"Fullname", "Name", "Extension", "Path", "Size", "Marked", "Attribute", "Date",
                 "Created", "LastRead", "Tree", "Unsort", "Restore", "Quit"}));
    EXPECT_EQ(Names(menu_lists::kLists),
              (V{"More files", "Clear & More", "Read list", "Write list", "Unlist", "Deldup", "Space",
                 "AddDir", "NewDir", "ExList", "Produce Dir", "Quit"}));
    EXPECT_EQ(Names(menu_lists::kCritErrorFormat), (V{"Continue", "Retry", "Format", "Quit"}));
}

}  // namespace
