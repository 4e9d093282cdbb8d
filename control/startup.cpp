#include "control/startup.h"

#include <cstdio>
#include <string>

#include "console/history.h"
#include "console/screen.h"
#include "control/command_line.h"
#include "control/control_state.h"
#include "control/country_info.h"
#include "control/exit_actions.h"
#include "control/profile_choice.h"
#include "control/startup_pending.h"
#include "control/startup_screen.h"
#include "filelist/file_list.h"
#include "filelist/load_spec.h"
#include "filelist/show_switches.h"
#include "filelist/startup_load.h"
#include "menus/menu_bar.h"
#include "platform/dos.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view/window.h"

namespace {

void AddToHistory(std::string_view text) { HistoryAdd(text); }

// The drive table comes from VELTA_DRIVES; a wrong one is told before the screen is taken.
void InitDrives() {
    std::string error;
    if (host::HostDrivesInitFromEnv(&error) != 0) {
        std::printf("VELTA_DRIVES: %s\n", error.c_str());
        std::fflush(stdout);
        exitState.fatalExit = true;
        ExitProgram(1);
    }
}

}  // namespace

int StartUp(int argc, char** argv) {
    // Usage and command-line errors are told before anything else: they need neither the terminal
    // nor a profile, so they work piped and in scripts.
    CheckCommandLine(argc, argv);
    InitDrives();

    // Actions registered first run last: the terminal is given back after everything else.
    RegisterScreenExitActions();

    // The profile: "/userprof=", VL_PRO or VLDFLT.PRO beside the program.
    ChooseStartProfile(argc, argv);
    if (controlState.profileChosen) ReadStartProfile(controlState.profilePath);
    SetCurrentSortSpec(StringOption(StrOpt::DEFAULTSORT));

    controlState.subtreeFlag = OptionIs(Opt::STARTUP, 'T') ? 1 : 0;
    ReadCountryInfo();
    PrepareChildPrompt();

    // Hard profiling ends the program here, before the screen is taken.
    std::string listSpec;
    ParseCommandLine(argc, argv, listSpec);

    StartScreen();
    InstallViewHooks();
    InstallSortDisplay();
    ShowStartBanner();

    controlState.commandBuffer[0] = '\0';
    loadState.refreshSpec.clear();
    if (!AllocList()) return -1;

    LoadShowSwitches();
    controlState.alphaScan = OptionIs(Opt::ALPHASCAN, 'Y') ? 1 : 0;

    // PENDING(loading): readList, the "No files!!" box and askContinue hooks of the loader.
    loadHooks.historyAdd = AddToHistory;
    const int loadStatus = LoadAtStartUp(listSpec, controlState.subtreeFlag);
    if (loadStatus == 2) DefaultSort();

    LayoutMenuBar(MenuBar());

    // PENDING(main loop): MainLoop(menu bar, loadStatus); then ClearScreen and 0.
    (void)loadStatus;
    ClearScreen();
    return 0;
}
