/*
 * Takes the terminal at start and registers the steps that give it back at exit.
 * RegisterScreenExitActions comes first, StartScreen then opens the console and saves the user's
 * settings for those steps to restore, and ShowStartBanner draws on the screen that is ready by
 * then.
 */
#include "control/startup_screen.h"

#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/terminal/console.h"
#include "platform/terminal/exit_actions.h"

void (*allocateTailCache)(int screenRows) = nullptr;

namespace {
void CloseConsole() { host::ConsoleClose(); }
}  // namespace

void RegisterScreenExitActions() {
    RegisterExitAction(CloseConsole);
    RegisterExitAction(RestoreKbd);
    RegisterExitAction(ClearUserScreen);
    RegisterExitAction(RestoreCursorShape);
}

int StartScreen() {
    if (!host::ConsoleIsOpen()) {
        std::string reason;
        if (host::ConsoleOpen(host::Backend::Terminal, 0, 0, &reason) != 0) {
            // Set before ExitProgram, because the exit actions run inside it and blanking the
            // screen would wipe the reason.
            exitState.fatalExit = true;
            if (reason.empty()) reason = "VELTA needs a terminal";
            ExitProgram(1, reason + "\n");
        }
    }
    ScreenInit();
    if (allocateTailCache) allocateTailCache(screenState.screenRows);
    // The three saves must come before SetKbd and HideCursor, or exit would restore the program's
    // own modes instead of the user's.
    SaveCursor();
    SaveUserAttr();
    SaveKbd();
    SetKbd();
    HideCursor();
    return 0;
}

void ShowStartBanner() {
    ClearScreen();
    if (Option(Opt::LOGO) != 'Y') return;
    SetCursor(0, NormalCursorShape(), 0, 0);
    constexpr std::string_view kBanner[] = {
        "VELTA 1.13",
        "A text-mode file manager: mark files, then act on all of them at once.",
        "Provided as is, without warranty of any kind.",
        "Loading files......",
    };
    uint8_t a = Attr(Role::DEFAULT);
    int row = 1;  // each line follows a line break
    for (std::string_view line : kBanner) {
        WriteText(line, static_cast<int>(line.size()), a, Pos(row++, 0), 0);
    }
    // The four lines fill rows 1 to 4, so row is 5 here and the cursor lands below the text.
    SetCursor(Pos(row, 0), NormalCursorShape(), 0, 0);
    host::VioPresent();
    HideCursor();
}
