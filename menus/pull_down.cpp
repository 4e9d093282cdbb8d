/*
 * Runs one menu as a blocking key loop and answers with a line index, a side key or kPullDownQuit.
 * Menu works out the frame from the position and the widest name and does the drawing, while
 * PullDown owns the selection and the loop. OpenButtonPullDown places the menu under a laid-out
 * button. Nothing here restores the covered cells.
 */
#include "menus/pull_down.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/screen.h"
#include "menus/menu_bar.h"
#include "menus/top_area.h"
#include "platform/ascii.h"

namespace {
constexpr int kHelpRow = 2;
constexpr int kHelpCol = 2;
constexpr int kHelpRoom = 77;

// The low bytes are ASCII 'Q' and 'q'. These codes are tested before the letter search, so they
// answer kPullDownQuit, whereas Enter on a quit line answers that line's index.
constexpr KeyCode kQuitUpper = 0x1051;
constexpr KeyCode kQuitLower = 0x1071;

bool IsSideKey(KeyCode k) {
    return k == key::Tab || k == key::ShiftTab || IsKey(k, key::Left) || IsKey(k, key::Right);
}


class Menu {
public:
    Menu(int pos, ItemList list) : list_(list) {
        const int cols = screenState.screenCols;
        // On 80 columns, position 250 is row 3, column 10.
        row_ = pos / cols;
        col_ = pos % cols;
        for (int item : list) width_ = std::max(width_, static_cast<int>(MenuItemName(item).size()));
    }

    int Count() const { return static_cast<int>(list_.size()); }

    void DrawFrameAndItems() const {
        // The frame adds one cell on each side: three items with a widest name of 6 take 5 rows by
        // 8 columns.
        DrawBox(row_, col_, row_ + Count() + 1, col_ + width_ + 1, Attr(Role::MENU));
        for (int k = 0; k < Count(); ++k) {
            // Padded by hand: item names are labels, not file names, so UPPERDISP stays out.
            const int pos = ItemPos(k);
            FillCells(' ', width_, Attr(Role::MENUBUTTON), pos);
            DrawItem(k, Role::MENUBUTTON);
        }
    }

    void DrawItem(int k, Role role) const {
        const std::string_view name = ListItemName(list_, k);
        WriteText(name, static_cast<int>(name.size()), Attr(role), ItemPos(k), 0);
    }

    void DrawHelp(int k) const {
        const Role blank = TopAreaStyle() == 'B' ? Role::WINDA : Role::MENUBARS;
        FillCells(' ', kHelpRoom, Attr(blank), Pos(kHelpRow, kHelpCol));
        const std::string_view help = ListItemHelp(list_, k);
        WriteText(help, std::min<int>(static_cast<int>(help.size()), kHelpRoom), Attr(Role::MENUBARS),
                  Pos(kHelpRow, kHelpCol), 0);
    }

    // The first line whose name begins with letter, or -1.
    int FindLetter(char letter) const {
        // The letter must already be upper case, since only the name is converted.
        for (int k = 0; k < Count(); ++k) {
            const std::string_view name = ListItemName(list_, k);
            if (!name.empty() && AsciiUpper(name[0]) == letter) return k;
        }
        return -1;
    }

private:
    int ItemPos(int k) const { return Pos(row_ + 1 + k, col_ + 1); }

    ItemList list_;
    int row_ = 0;
    int col_ = 0;
    int width_ = 0;
};
}  // namespace

int PullDown(int pos, ItemList list, int sideKeys) {
    Menu menu(pos, list);
    const int n = menu.Count();
    if (n == 0) return kPullDownQuit;
    menu.DrawFrameAndItems();
    int selected = 0;
    // After a terminal resize the screen is drawn anew underneath: put the menu back on top.
    ScopedOverlay overlay([&menu, &selected] {
        menu.DrawFrameAndItems();
        menu.DrawItem(selected, Role::MENUACTIVE);
        menu.DrawHelp(selected);
    });
    for (;;) {
        menu.DrawItem(selected, Role::MENUACTIVE);
        menu.DrawHelp(selected);
        const KeyCode k = GetKey();
        const int previous = selected;
        const uint8_t ch = KeyChar(k);
        if (ch == 0x0D || ch == 0x0A) return selected;
        if (k == key::Esc || k == kQuitUpper || k == kQuitLower) return kPullDownQuit;
        if (IsSideKey(k)) {
            if (sideKeys) return k;
            Beep(1);
        } else if (IsKey(k, key::Up)) {
            selected = selected == 0 ? n - 1 : selected - 1;
        } else if (IsKey(k, key::Down)) {
            selected = selected == n - 1 ? 0 : selected + 1;
        } else if (IsAsciiLetter(static_cast<char>(ch))) {
            const int found = menu.FindLetter(AsciiUpper(static_cast<char>(ch)));
            if (found >= 0) {
                menu.DrawItem(selected, Role::MENUBUTTON);
                menu.DrawItem(found, Role::MENUACTIVE);
                return found;
            }
            Beep(1);
        } else {
            Beep(1);
        }
        // Unmarks the old line; the top of the loop then highlights the selection, even when a
        // beep left it unchanged.
        menu.DrawItem(previous, Role::MENUBUTTON);
    }
}

bool IsPullDownSideKey(int answer) {
    // The range test precedes the cast, so kPullDownQuit is never converted to a key code.
    return answer >= 0 && answer <= 0xFFFF && IsSideKey(static_cast<KeyCode>(answer));
}

int OpenButtonPullDown(int index) {
    const ItemList list = ButtonItemList(index);
    // This also stops a bad index before MenuBar() is subscripted.
    if (list.empty()) return kPullDownQuit;
    // The frame starts one column left of the button, so items align with the button's leading
    // blank. A column of 0 would give -1, hence the floor.
    const int column = std::max(0, MenuBar()[index].column - 1);
    return PullDown(Pos(3, column), list, 1);
}
