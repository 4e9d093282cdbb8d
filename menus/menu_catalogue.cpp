/*
 * Turns item numbers and menu lines into the texts shown on screen. A menu line is resolved in two
 * steps: its index picks a number from an ItemList, and that number picks the name and help from
 * MenuItemCatalogue. The lists hold bare numbers, so an entry's position in the table is its
 * identity: inserting or reordering entries would silently change what the lists show, while a new
 * one can go at the end with kMenuItemCount raised. Both steps check their range and answer an
 * empty text instead of reading outside. AllItemLists exposes the lists themselves to code that
 * walks them.
 */
#include "menus/menu_catalogue.h"

// The same name may stand for several items ("Date", "Normal", "Force", "Bypass", "Quit"): an item
// is known by its number, never by its name.
const MenuItem MenuItemCatalogue[kMenuItemCount] = {
    /*  0 */ {"Archive", "Set or clear archive attribute for marked files."},
    /*  1 */ {"Hidden", "Set or clear hidden attribute for marked files."},
    /*  2 */ {"Readonly", "Set or clear read only attribute for marked files."},
    /*  3 */ {"System", "Set or clear system attribute for marked files."},
    /*  4 */ {"Date", "Change date and/or time for marked files."},
    /*  5 */ {"Set", "Turn attribute on for marked files."},
    /*  6 */ {"Clear", "Turn attribute off for marked files."},
    /*  7 */ {"Normal", "Perform the function with no special options."},
    /*  8 */ {"Date", "Copy all files updated on or after a specified date."},
    /*  9 */ {"Backup", "Backup marked files, turning off archive attribute."},
    /* 10 */ {"Restore", "Restore marked files without setting archive attribute."},
    /* 11 */ {"Append", "Append marked files to a specified file."},
    /* 12 */ {"Name", "Sort by filename."},
    /* 13 */ {"Extension", "Sort by file extension."},
    /* 14 */ {"Path", "Sort by file path."},
    /* 15 */ {"Size", "Sort by file size."},
    /* 16 */ {"Marked", "Sort by marked files."},
    /* 17 */ {"Attribute", "Sort by attribute."},
    /* 18 */ {"Ascend", "Sort produces list ordered low to high (alphabetical order)."},
    /* 19 */ {"Descend", "Sort produces list ordered high to low (reverse alphabetical order)."},
    /* 20 */ {"Mark all", "Mark all files in the list."},
    /* 21 */ {"Clear", "Clear all marks in the list (unmark)."},
    /* 22 */ {"Inverse", "Mark unmarked files and unmark marked files."},
    /* 23 */ {"More files", "Add files to the list given a specified drive or path."},
    /* 24 */ {"Clear & More", "Clear current list of files, Get another list."},
    /* 25 */ {"Read list", "Get a list of files specified in an existing file."},
    /* 26 */ {"Write list", "Write a list of marked files to a specified file."},
    /* 27 */ {"Secure", "Permanently erase marked files (non-recoverable erase)."},
    /* 28 */ {"Change", "Copy marked files, changing the name (for SUBCOPY change path also)"},
    /* 29 */ {"Date", "Sort by date."},
    /* 30 */ {"Archive", "Mark files which have the archive attribute."},
    /* 31 */ {"Hidden", "Mark files which are hidden."},
    /* 32 */ {"Readonly", "Mark files which are read only."},
    /* 33 */ {"System", "Mark files which are system files."},
    /* 34 */ {"Unlist", "Unlist the files that have been deleted or marked in the list."},
    /* 35 */ {"Quit", "Quit menu."},
    /* 36 */ {"Deldup", "Delete duplicate filenames in the list."},
    /* 37 */ {"Don't erase files", "Abort this function."},
    /* 38 */ {"Erase the files", "Continue and erase the marked files."},
    /* 39 */ {"Normal", "Ask for a filename for each file marked."},
    /* 40 */ {"Filename", "Ask for a name and change all marked files to this name."},
    /* 41 */ {"Extension", "Ask for an extension and change all marked files to this extension."},
    /* 42 */ {"Normal", "Move the file and do not replace existing files."},
    /* 43 */ {"Replace", "Move the file and replace the destination file if it exists."},
    /* 44 */ {"Space", "Compute diskette space needed for marked files"},
    /* 45 */ {"Bypass", "Marked file is READONLY, Bypass and continue with next marked file"},
    /* 46 */ {"Force", "Force an erase of marked READONLY file"},
    /* 47 */ {"Quit", "Quit menu, don't continue operation"},
    /* 48 */ {"Put SAFEMARK", "Put marked files aside, for later use"},
    /* 49 */ {"Get SAFEMARK", "Mark files that are SAFEMARKed"},
    /* 50 */ {"Force", "Force Move of READONLY file"},
    /* 51 */ {"Bypass", "Target exists and is READONLY, Bypass and continue with next marked file"},
    /* 52 */ {"Force", "Force Move or Copy to READONLY target"},
    /* 53 */ {"Bypass", "Target for Move Normal exists, Bypass and continue with next marked file"},
    /* 54 */ {"Force", "Move file to target, overlaying existing file"},
    /* 55 */ {"Retry", "Retry operation on CURRENT file."},
    /* 56 */ {"Quit", "Quit operation, return to VELTA"},
    /* 57 */ {"Retry", "Change diskettes, and RETRY operation on CURRENT file."},
    /* 58 */ {"Format", "Press enter to format drive"},
    /* 59 */ {"Every", "Set or clear every attribute for marked files."},
    /* 60 */ {"Continue", "IGNORE this file, and Continue with NEXT MARKED file."},
    /* 61 */ {"Update", "Copy file if target doesn't exist, or is older."},
    /* 62 */ {"AddDir", "Add files in directory to list."},
    /* 63 */ {"NewDir", "Clear list and get files in this directory."},
    /* 64 */ {"Unsort", "Display by order in directory"},
    /* 65 */ {"Fullname", "Sort by filename and extension together"},
    /* 66 */ {"Tree", "Sort out directory entries from regular files"},
    /* 67 */ {"ExList", "Write list with date and size"},
    /* 68 */ {"W/o EAs", "Copy normally, but don't copy extended attributes"},
    /* 69 */ {"Produce Dir", "Create a new subdirectory."},
    /* 70 */ {"Restore", "Restore startup sorting parameters."},
    /* 71 */ {"Created", "Sort by creation date - HPFS only."},
    /* 72 */ {"LastRead", "Sort by last read date - HPFS only."},
    /* 73 */ {"Exist", "Copy file if target exists, and is older."},
    /* 74 */ {"Missing", "Copy file if target doesn't exist."},
    /* 75 */ {"Hidden", "Show/Hide files which are hidden."},
    /* 76 */ {"Readonly", "Show/Hide files which are read only."},
    /* 77 */ {"System", "Show/Hide files which are system files."},
    /* 78 */ {"Directory", "Show/Hide directories."},
    /* 79 */ {"Show", "Show files/directories."},
    /* 80 */ {"Hide", "Hide files/directories."},
};

// Takes a catalogue number, not a menu line. Valid numbers run from 0 to 80, and 81 or -1 gives an
// empty view. The view points at a string literal, so it stays valid for the whole run and nobody
// frees it.
std::string_view MenuItemName(int item) {
    if (item < 0 || item >= kMenuItemCount) return {};
    return MenuItemCatalogue[item].name;
}

// Same range rule as MenuItemName. Help is what tells apart items sharing a name: 8 and 29 are
// both "Date", but one copies files by date and the other sorts by it.
std::string_view MenuItemHelp(int item) {
    if (item < 0 || item >= kMenuItemCount) return {};
    return MenuItemCatalogue[item].help;
}

std::string_view ListItemName(ItemList list, int index) {
    // The size is cast to int so that the comparison stays signed; the negative test comes first
    // and keeps -1, the quit answer of PullDown, from reaching the list.
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return MenuItemName(list[index]);
}

std::string_view ListItemHelp(ItemList list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    // The number found is checked again by MenuItemHelp, so a list entry outside the catalogue
    // shows as an empty text.
    return MenuItemHelp(list[index]);
}

namespace {
using namespace menu_lists;
// The registry is kept by hand: a list added to menu_lists is not walked until it gets a row here.
// The spans refer to the constexpr arrays of the header, which live for the whole run, so nothing
// is copied. The names label whole lists and are not catalogue items. The Quit button has no row
// because it has no list.
constexpr NamedItemList kAll[] = {
    {"Copy", kCopy},
    {"Erase", kErase},
    {"Move", kMove},
    {"Attribute", kAttribute},
    {"Rename", kRename},
    {"Subcopy", kSubcopy},
    {"attribute on or off", kAttributeSetClear},
    {"erase confirmation", kEraseConfirm},
    {"erasing a read-only file", kEraseReadOnly},
    {"moving a read-only file", kMoveReadOnly},
    {"target of Move Normal exists", kMoveTargetExists},
    {"target is read-only", kTargetReadOnly},
    {"target diskette full", kTargetFull},
    {"critical error with format", kCritErrorFormat},
    {"critical error", kCritError},
    {"SORT keys", kSortKeys},
    {"SORT direction", kSortDirection},
    {"SHOWHIDE kinds", kShowHideKinds},
    {"SHOWHIDE action", kShowHideAction},
    {"MARK", kMark},
    {"LISTS", kLists},
};
}  // namespace

// The view covers constant data that needs no set-up call and stays valid for the whole run. Its
// length follows the number of rows in kAll.
std::span<const NamedItemList> AllItemLists() { return kAll; }
