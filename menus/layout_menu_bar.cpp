/*
 * Sizes every button, settles its hot letter and spreads the bar. It must run before drawing or
 * hot-letter lookup, which read its results.
 */
#include "menus/menu_bar.h"
#include "platform/terminal/exit_actions.h"

namespace {
// Room on the bar row inside the frame columns 0 and 79.
constexpr int kBarRoom = 78;
constexpr int kBarWidth = 80;

char FirstCapital(std::string_view name) {
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') return c;
    }
    return 0;
}
}  // namespace

void LayoutMenuBar(std::span<MenuBarRecord> records) {
    int running = 0;
    for (MenuBarRecord& r : records) {
        r.nameLength = static_cast<int>(r.name.size());
        r.helpLength = static_cast<int>(r.help.size());
        running += r.nameLength + 2;
        if (running > kBarRoom || r.helpLength > kBarRoom) {
            FatalError("Button Strings too long.\n", -1);
        }
        if (r.hotLetter == 0) {
            r.hotLetter = FirstCapital(r.name);
            if (r.hotLetter == 0) FatalError("No key_stroke cap letter.\n", -1);
        }
    }
    // Integer division; the remainder stays at the right. The built-in names total 39, plus 14
    // blanks is 53, so gap is (80 - 53) / 8 = 3 and the columns begin 4, 13, 23.
    const int gap = (kBarWidth - running) / (static_cast<int>(records.size()) + 1);
    int column = gap + 1;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0) column += gap + records[i - 1].nameLength + 2;
        records[i].column = column;
    }
}
