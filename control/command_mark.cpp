// The MARK command: its menu or item word, then the group-marking action on the list.
#include "console/screen.h"
#include "control/command_handlers.h"
#include "control/command_table.h"
#include "filelist/marks_group.h"
#include "menus/pull_down.h"
#include "settings/settings_block.h"
#include "view/list_view.h"

namespace {
constexpr int kMenuRow = 5, kMenuColumn = 30;
}  // namespace

// An argument word runs one item and returns; without one the menu supplies the choice and may
// come back. The choice is cast straight to MarkItem, so the menu's lines must keep the order of
// that enum, with Quit last.
int MarkCommand(std::string_view argument) {
    const ItemList menu = menu_lists::kMark;
    const bool fromMenu = argument.empty();
    for (;;) {
        const int choice = fromMenu ? PullDown(Pos(kMenuRow, kMenuColumn), menu, 0)
                                    : MatchItemWord(argument, menu);
        if (choice < 0 || choice >= static_cast<int>(MarkItem::Quit)) break;
        RunMarkItem(static_cast<MarkItem>(choice));
        RedrawList(0, 1);
        if (!fromMenu || !OptionIs(Opt::MENUTOSTAY, 'Y')) break;
    }
    return 0;
}
