#include "control/startup.h"

#include <string>

#include "control/command_line.h"
#include "control/control_state.h"
#include "control/country_info.h"
#include "control/profile_choice.h"
#include "control/startup_pending.h"
#include "filelist/file_list.h"
#include "filelist/show_switches.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"

int StartUp(int argc, char** argv) {
    // Usage and command-line errors are told before anything else: they need neither the terminal
    // nor a profile, so they work piped and in scripts.
    CheckCommandLine(argc, argv);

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

    // PENDING(screen start): exit actions, ScreenInit, hard errors off, tail cache, SaveCursor,
    // SaveUserAttr, SaveKbd, SetKbd, HideCursor, name extra, ClearScreen, banner.

    controlState.commandBuffer[0] = '\0';
    if (!AllocList()) return -1;

    LoadShowSwitches();
    controlState.alphaScan = OptionIs(Opt::ALPHASCAN, 'Y') ? 1 : 0;

    // PENDING(loading): refresh string, LoadSpec of listSpec, the current directory when nothing
    // was named, the default sort; then the menu bar and the main loop.
    return 0;
}
