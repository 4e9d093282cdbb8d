// The Attribute button: one attribute (or all four) set or cleared, or a new date and time.
#include "console/screen.h"
#include "control/command_table.h"
#include "control/file_actions.h"
#include "menus/menu_bar.h"
#include "menus/pull_down.h"
#include "menus/top_area.h"
#include "ops/attributes.h"
#include "ops/date_parse.h"
#include "view/list_view.h"

namespace {

constexpr int kDateOption = 5;
constexpr int kSet = 0, kClear = 1;

// Every change shows in the list at once: the tails hold attributes and dates.
void ShowChanges() {
    InvalidateTailCache();
    RedrawList(0, 0);
}

}  // namespace

void AttributeAction(int option, std::string_view argument) {
    if (option >= 0 && option < kDateOption) {
        int choice = -1;
        std::string_view words = argument;
        if (!words.empty()) choice = MatchItemWord(words, menu_lists::kAttributeSetClear);
        if (choice < 0) {
            RestoreTopArea(1);
            const int pos = MenuColumn(MenuRecord::Attribute) + (option + 5) * screenState.screenCols;
            choice = PullDown(pos, menu_lists::kAttributeSetClear, 0);
        }
        if (choice != kSet && choice != kClear) return;
        ChangeAttributes(kAttributeOptionBits[option], choice == kSet);
        ShowChanges();
        return;
    }
    if (option == kDateOption) {
        uint32_t date = 0, time = 0;
        if (!DateTimeChange(date, time)) return;
        ChangeDates(date, time);
        ShowChanges();
    }
}
