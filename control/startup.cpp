#include "control/startup.h"

#include <cstdio>
#include <string>

#include "console/history.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "control/command_handlers.h"
#include "control/command_line.h"
#include "control/control_state.h"
#include "control/country_info.h"
#include "control/file_actions.h"
#include "control/list_read_screen.h"
#include "control/load_progress_screen.h"
#include "control/main_loop.h"
#include "control/operation_actions.h"
#include "control/profile_choice.h"
#include "control/load_profile.h"
#include "control/startup_screen.h"
#include "exec/child_environment.h"
#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "filelist/startup_load.h"
#include "fs/crit_error_screen.h"
#include "menus/menu_bar.h"
#include "menus/top_area.h"
#include "platform/files/dos.h"
#include "platform/terminal/exit_actions.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

void AddToHistory(std::string_view text) { HistoryAdd(text); }
void TellAndWait(std::string_view message) { AskContinue(message); }

// The drive table comes from VELTA_DRIVES; a wrong one is told before the screen is taken.
void InitDrives() {
    std::string error;
    if (host::HostDrivesInitFromEnv(&error) != 0) {
        std::printf("%s\n", error.c_str());  // the text names the variable it is about
        std::fflush(stdout);
        exitState.fatalExit = true;
        ExitProgram(1);
    }
}

// A typed path that names nothing is told, with the path, rather than skipped without a word.
void TellUnresolved(std::string_view path) {
    ShowMessageWait(std::string(UnresolvedReason(path)) + ": " + std::string(path));
    RedrawMenuBar();
}
void TellRefused(std::string_view path, std::string_view reason) {
    ShowMessageWait(std::string(reason) + ": " + std::string(path));
    RedrawMenuBar();
}

// Entries came in: the window fits them and starts at the top.
void EntriesAdded() {
    FitUsedLast();
    GoTop();
}

// Nothing was found: the pattern in a box and a key. At start Esc ends the program.
void NoFilesBox(std::string_view pattern, int atStart) {
    ClearScreen();
    const std::string shown(pattern);
    auto draw = [shown, atStart] {
        const uint8_t a = Attr(Role::INPUT);
        DrawBox(0, 0, 3, 79, a);
        FillCells(' ', 78, a, Pos(1, 1));
        WritePadded(shown, 78, a, Pos(2, 1));
        ShowMessage(atStart ? "No files!! press <ESC> to quit VELTA, any other key to continue."
                            : "No files!! press any key to continue");
    };
    draw();
    ScopedOverlay overlay(draw);
    const KeyCode k = GetKey();
    if (k == key::Esc && atStart) {
        ClearScreen();
        ExitProgram(-1);
    }
    RedrawMenuBar();
}

}  // namespace

int StartUp(int argc, char** argv) {
    // Usage and command-line errors are told before anything else: they need neither the terminal
    // nor a profile, so they work piped and in scripts. Host paths on the line need the drive table.
    AnswerHelpRequest(argc, argv);
    InitDrives();
    CheckCommandLine(argc, argv);

    // Actions registered first run last: the terminal is given back after everything else.
    RegisterScreenExitActions();

    // The profile: "/userprof=", VL_PRO or VLDFLT.PRO beside the program.
    ChooseStartProfile(argc, argv);
    if (controlState.profileChosen) ReadStartProfile(controlState.profilePath);
    SetCurrentSortSpec(StringOption(StrOpt::DEFAULTSORT));

    controlState.subtreeFlag = OptionIs(Opt::STARTUP, 'T') ? 1 : 0;
    ReadCountryInfo();
    PrepareChildEnvironment();

    // Hard profiling ends the program here, before the screen is taken.
    std::string listSpec;
    ParseCommandLine(argc, argv, listSpec);

    allocateTailCache = ResizeTailCache;
    StartScreen();
    InstallScreenCritError();
    InstallCommandRunner();
    InstallViewHooks();
    InstallSortDisplay();
    ShowStartBanner();

    controlState.commandBuffer[0] = '\0';
    loadState.refreshSpec.clear();
    if (!AllocList()) return -1;

    LoadShowSwitches();
    controlState.alphaScan = OptionIs(Opt::ALPHASCAN, 'Y') ? 1 : 0;

    InstallListReadScreen();
    loadHooks.historyAdd = AddToHistory;
    loadHooks.askContinue = TellAndWait;
    loadHooks.entriesAdded = EntriesAdded;
    loadHooks.noFiles = NoFilesBox;
    loadHooks.progress = ShowLoadProgress;
    loadHooks.pathUnresolved = TellUnresolved;
    loadHooks.pathRefused = TellRefused;
    const int loadStatus = LoadAtStartUp(listSpec, controlState.subtreeFlag);
    if (loadStatus == 2) DefaultSort();

    LayoutMenuBar(MenuBar());
    InstallFileActions();
    InstallOperationActions();

    MainLoop(MenuBar(), loadStatus);
    ClearScreen();
    return 0;
}
