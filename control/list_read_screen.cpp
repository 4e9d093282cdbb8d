/*
 * Puts trouble met while reading a list file to the user, as a yes/no question or a boxed message
 * that waits for a key. Both functions are reached only through the hook tables, so
 * InstallListReadScreen must run before a list is read.
 */
#include "control/list_read_screen.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "filelist/list_read.h"
#include "filelist/loader.h"

namespace {

char AskOpenFailed(std::string_view) {
    std::string answer;
    Prompt(answer, "Cannot open list to read, continue y/n?", kPromptYesNo, true);
    // Only an answer beginning with N stops; an empty one counts as Y.
    if (!answer.empty() && answer[0] == 'N') {
        ClearScreen();
        return 'N';
    }
    return 'Y';
}

void TellMissing(std::string_view line, int lineNumber) {
    char text[64];
    std::snprintf(text, sizeof text, "Line#%d, File in list does not exist", lineNumber);
    // The lambda keeps copies, so redrawing never depends on the caller's view.
    const std::string shown(line), told(text);
    auto draw = [shown, told] {
        const uint8_t a = Attr(Role::INPUT);
        FillCells(' ', 79, a, Pos(1, 1));
        FillCells(' ', 79, a, Pos(2, 1));
        DrawBox(0, 0, 3, 79, a);
        ShowMessage(shown);
        WriteText(told, static_cast<int>(told.size()), a, Pos(2, 2), 0);
    };
    ScopedOverlay overlay(draw);
    draw();
    GetKey();
}

}  // namespace

void InstallListReadScreen() {
    loadHooks.readList = ReadList;
    listReadHooks.askOpenFailed = AskOpenFailed;
    listReadHooks.tellMissing = TellMissing;
}
