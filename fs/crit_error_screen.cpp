#include "fs/crit_error_screen.h"

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "fs/fs_state.h"
#include "menus/menu_catalogue.h"
#include "menus/pull_down.h"
#include "settings/settings_block.h"

namespace {

FormatRunner formatRunner = nullptr;

constexpr int kMenuRow = 12;
constexpr int kMenuCol = 35;

// Answers 1 (retry after formatting) or -1.
int AskAndFormat(char driveLetter) {
    const char drive[4] = {' ', driveLetter, ':', 0};
    std::string options;
    std::string question = "Formatting options maybe added, press enter to format ";
    question += drive;
    // Enter alone formats without options; only Esc gives up.
    if (PromptLine(options, question, 65, false) < 0) return -1;
    if (!formatRunner) {
        AskContinue("Formatting is not available");
        return -1;
    }
    std::string command(StringOption(StrOpt::FORMAT));
    command += drive;
    command += options;
    ClearScreen();
    formatRunner(command);
    HideCursor();
    return 1;
}

}  // namespace

void SetFormatRunner(FormatRunner runner) { formatRunner = runner; }

int ScreenCritErrorHandler(int rc, char driveLetter) {
    const uint8_t input = Attr(Role::INPUT);
    FillCells(' ', 79, input, Pos(2, 1));
    DrawBox(0, 0, 3, 79, input);
    // The file the error is about goes with the message: the answer line under it is the menu's help.
    std::string message = CritErrorMessage(rc, driveLetter);
    if (!fsState.critPath.empty()) message += ": " + fsState.critPath;
    ShowMessage(message);
    // Formatting can only help a removable medium, and only the drive the failing path is on.
    const bool format = CritOffersFormat(rc) && driveLetter != 0 && IsRemove(driveLetter - 'A') == 1;
    const ItemList items = format ? ItemList(menu_lists::kCritErrorFormat) : ItemList(menu_lists::kCritError);
    const int choice = PullDown(Pos(kMenuRow, kMenuCol), items, 0);
    if (choice < 0) return -1;
    switch (items[choice]) {
    case 60: return -2;  // Continue
    case 55:             // Retry
        if (CritRetryRefused(rc)) {
            Beep(1);
            AskContinue("RETRY won't work with this error condition");
            return -1;
        }
        return 1;
    case 58: return AskAndFormat(driveLetter);
    default: return -1;  // Quit
    }
}

void InstallScreenCritError() { SetCritErrorHandler(ScreenCritErrorHandler); }
