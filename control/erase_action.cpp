// The Erase button: the confirmation, then every marked file and directory deleted.
#include "console/screen.h"
#include "control/command_table.h"
#include "control/file_actions.h"
#include "control/main_loop.h"
#include "filelist/file_list.h"
#include "fs/fs_services.h"
#include "menus/menu_bar.h"
#include "menus/pull_down.h"
#include "menus/top_area.h"
#include "ops/erase_marked.h"
#include "ops/ops_state.h"
#include "settings/settings_block.h"
#include "view/list_view.h"

namespace {
constexpr int kNormal = 0, kSecure = 1;
constexpr int kEraseTheFiles = 1;  // the confirmation menu's "Erase the files"
}  // namespace

// Without a matching confirmation word the menu asks; a word that picks another line of the menu
// cancels without asking.
void EraseAction(int option, std::string_view argument) {
    if (option != kNormal && option != kSecure) return;
    const int cols = screenState.screenCols;
    std::string_view rest = argument;
    // A match moves rest past the confirmation word, so the later test of rest sees just the text
    // after it.
    int choice = rest.empty() ? -1 : MatchItemWord(rest, menu_lists::kEraseConfirm);
    if (choice < 0) {
        RestoreTopArea(1);
        // Screen positions count cells row by row: on 80 columns Normal adds 400 and Secure 480 to
        // the button's column.
        choice = PullDown(MenuColumn(MenuRecord::Erase) + (option + 5) * cols, menu_lists::kEraseConfirm, 0);
    }
    if (choice != kEraseTheFiles) return;

    ProgressRun run;
    run.thermometer = OptionIs(Opt::THERMO, 'Y');
    run.diskFigures = OptionIs(Opt::DISKSPACE, 'Y');
    if (run.thermometer) {
        // Taking 64 from a capital letter's code numbers the drives from 1, so 'C' (67) gives 3.
        run.drive = CurDrive() - 64;
        run.FrameIfPending();
        run.total = static_cast<uint32_t>(fileList.markedDirs + fileList.markedFiles);
    }
    const int readOnlyPosition = MenuColumn(MenuRecord::Erase) + 1 + 8 * cols;
    // On -1 neither the drive space nor the completion message is drawn.
    if (EraseMarked(option == kSecure, readOnlyPosition, run) == -1) return;
    DrawDriveSpace();
    run.Finish("-----  Erase operation is complete  -----", !rest.empty());
    // The key that closed the completion message is the main loop's next key.
    if (const KeyCode k = TakeOpsPendingKey()) mainLoopState.pendingKey = k;
}
