// Selection mode: the user confirms or changes the marks before an operation runs.
#include <string_view>

#include "console/keyboard.h"
#include "console/messages.h"
#include "control/command_table.h"
#include "control/main_loop.h"
#include "control/mark_current.h"
#include "filelist/file_list.h"
#include "settings/settings_block.h"
#include "view/list_view.h"

namespace {

enum class Step { Continue, Cancel };

// Kind "C" (any case, blanks around it allowed) stands for the copy-like operations.
bool CopyLike(std::string_view kind) {
    while (!kind.empty() && kind.front() == ' ') kind.remove_prefix(1);
    while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
    return kind == "C" || kind == "c";
}

bool AnythingMarked() { return fileList.markedFiles > 0 || fileList.markedDirs > 0; }

void SetMarkMode(int mode) {
    listView.markMode = mode;
    DrawMarkModeField();
}

Step SelectionKey(KeyCode key) {
    if (DispatchListKey(key, 0)) {
        // A list key that covered the top rows (the locate box) leaves the help to be shown again.
        if (mainLoopState.menuRedraw) {
            mainLoopState.menuRedraw = 0;
            ShowMarkHelp();
        }
        return Step::Continue;
    }
    switch (key) {
    case key::Esc:
    case 0x1051:  // Q
    case 0x1071:  // q
    case 0x3D00:  // F3
        return Step::Cancel;
    case key::Left:
    case 0x4BE0:
    case key::PowerLeft:
        StepMarkMode(0);
        return Step::Continue;
    case key::Right:
    case 0x4DE0:
    case key::PowerRight:
        StepMarkMode(1);
        return Step::Continue;
    default:
        break;
    }
    if (FunctionKeySlot(key) >= 0) {
        // A QUIT in the binding does not end selection mode: only its own keys do.
        if (RunFunctionKey(key) != 0) {
            RedrawList(0, 1);
            ShowMarkHelp();
        }
        return Step::Continue;
    }
    switch (KeyChar(key)) {
    case 'M': case 'm': SetMarkMode(kMarkSet); break;
    case 'T': case 't': SetMarkMode(kMarkToggle); break;
    case 'U': case 'u': SetMarkMode(kMarkClear); break;
    default: DrawMarkModeField(); break;
    }
    return Step::Continue;
}

}  // namespace

int Select(std::string_view kind) {
    if (fileList.orderCount == 0) return 1;
    if (OptionIs(Opt::MARKBEFORE, 'Y') &&
        (fileList.markedFiles > 0 || (fileList.markedDirs > 0 && !CopyLike(kind)))) {
        RedrawList(0, 0);
        return 0;
    }
    listView.markMode = kMarkToggle;
    ShowMarkHelp();
    RedrawList(0, 1);
    // A terminal resize draws the screen anew with the menu bar on top: the help goes back over it.
    ScopedOverlay help([] { ShowMarkHelp(); });
    for (;;) {
        const KeyCode key = ReadLoopKey(false);
        if (SelectionKey(key) == Step::Cancel) return 1;
        // Ctrl-M carries the Enter character too: it takes the safe marks back and ends here.
        const uint8_t ch = KeyChar(key);
        if (ch == 0x0D || ch == 0x0A) return AnythingMarked() ? 0 : 1;
    }
}
