// The SHOWHIDE command: its words or menus, the switch changed on the list, then the list sorted and
// drawn again.
#include "console/screen.h"
#include "control/command_handlers.h"
#include "control/command_table.h"
#include "filelist/filters_showhide.h"
#include "menus/pull_down.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

constexpr int kMenuRow = 5, kMenuColumn = 30;
constexpr int kShowLine = 0;  // "Show"; the line after it is "Hide"

// One choice: from the argument words while there are any, else from a menu. -1 for Quit or Esc.
int Choose(std::string_view& words, bool& fromWords, ItemList menu, int menuRow, int menuColumn) {
    int choice;
    if (fromWords && !words.empty()) {
        choice = MatchItemWord(words, menu);
    } else {
        fromWords = false;
        choice = PullDown(Pos(menuRow, menuColumn), menu, 0);
    }
    const int quit = static_cast<int>(menu.size()) - 1;
    return (choice < 0 || choice >= quit) ? -1 : choice;
}

}  // namespace

int ShowHideCommand(std::string_view argument) {
    bool fromWords = !argument.empty();
    for (;;) {
        const int kind = Choose(argument, fromWords, menu_lists::kShowHideKinds, kMenuRow, kMenuColumn);
        if (kind < 0) break;
        // The second menu opens beside the chosen kind's line.
        const int action = Choose(argument, fromWords, menu_lists::kShowHideAction, kMenuRow + kind + 2,
                                  kMenuColumn + 2);
        if (action < 0) break;
        ApplyShowHide(static_cast<ShowKind>(kind), action == kShowLine);
        // Shown entries come back in sort order; the window starts again at the top.
        DefaultSort();
        InvalidateTailCache();
        FitUsedLast();
        GoTop();
        RedrawList(0, 1);
        if (fromWords && !argument.empty()) continue;  // another pair of words
        if (!OptionIs(Opt::MENUTOSTAY, 'Y')) break;
        fromWords = false;
    }
    return 0;
}
