/*
 * Puts the program's global state back layer by layer, from the control code down through
 * operations, sorting, view, list, file system and menus to the screen, settings and host console.
 * The order of the calls matters: an upper layer may hold hooks that reach into a lower one, so it
 * is put back first.
 */
#include "control/program_reset.h"

#include "console/history.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "control/command_table.h"
#include "control/control_state.h"
#include "control/main_loop.h"
#include "control/startup_screen.h"
#include "exec/exec_state.h"
#include "filelist/file_list.h"
#include "filelist/list_read.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "filelist/sort_order.h"
#include "fs/crit_error.h"
#include "fs/crit_error_screen.h"
#include "fs/fs_state.h"
#include "menus/menu_bar.h"
#include "ops/ops_state.h"
#include "platform/terminal/console.h"
#include "platform/terminal/console_state.h"
#include "platform/files/dos.h"
#include "platform/terminal/exit_actions.h"
#include "platform/fault_env.h"
#include "settings/country_values.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view/list_view.h"

void ResetProgramState() {
    // Top down, so that nothing still installed above can reach into a layer already put back.
    SetStopHook(nullptr);
    ResetExitActions();
    ResetControlState();
    ResetMainLoopState();
    ResetCommandState();
    // This pointer is a lone global, so it needs its own line; StartScreen skips the cache step
    // while it is null.
    allocateTailCache = nullptr;

    ResetOpsState();
    ResetExecState();

    ResetSortState();
    ResetThermometerState();
    ResetViewState();

    ResetFileList();
    FailAllocationsAfter(-1);
    ResetSortSpec();
    // Assigning a freshly built struct gives every field its initial value, including fields added
    // later.
    showSwitches = ShowSwitches{};
    ResetLoadState();
    ResetListReadHooks();
    loadErrorSink = LoadErrorSink{};

    ResetFsState();
    // A handler such as vlist's CritToStream writes to the streams of its own run, so it must not
    // stay installed for the next one.
    SetCritErrorHandler(nullptr);
    SetFormatRunner(nullptr);

    ResetMenusState();

    ResetScreenState();
    ResetKeyboardState();
    consoleHooks = ConsoleHooks{};
    ResetHistory();

    ResetSettingsToDefaults();
    ResetCountryValues();

    // The console is closed before its state is reset, and the host layer beneath it comes last.
    host::ConsoleClose();
    host::ResetConsoleState();
    host::HostClearKeyFault();
    host::HostResetForTests();
}
