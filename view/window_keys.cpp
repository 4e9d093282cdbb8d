// Keys that act on the window itself: its first and last line, and sideways scrolling of the
// current line's long name or path.
#include "filelist/file_list.h"
#include "platform/terminal/console.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

// The new offset after a sideways step by half the field; text shorter than the field never moves.
int32_t ScrolledOffset(int32_t offset, int length, int width, bool forward) {
    const int half = width / 2;
    if (forward) {
        // Once the end of the text is in the field, a further step shows the last width cells, and
        // keeps showing them.
        if (offset + width >= length)
            offset = length - width;
        else if ((offset += half) >= length)
            offset = length - width;
    } else {
        offset -= half;
    }
    return offset < 0 ? 0 : offset;
}

// The text from the offset-th cell on, never splitting a character.
std::string_view FromCell(std::string_view text, int32_t offset) {
    return text.substr(host::CutToCells(text, offset).size());
}

}  // namespace

void ResetSidewaysScroll() {
    windowState.nameOffset = 0;
    windowState.pathOffset = 0;
}

KeyCode WindowEdgeKey(KeyCode key) {
    if (CentreScrollOn()) return key;
    const WindowState& w = windowState;
    if (IsKey(key, key::CtrlPgDn)) {
        RedrawList(w.usedLast < 0 ? 0 : w.windowBottom - w.current, 0);
        return 0;
    }
    if (IsKey(key, key::CtrlPgUp)) {
        RedrawList(w.usedLast < 0 ? 0 : w.windowTop - w.current, 0);
        return 0;
    }
    return key;
}

KeyCode ScrollCurrentLine(KeyCode key) {
    const bool pathKey = IsKey(key, key::CtrlLeft) || IsKey(key, key::CtrlRight);
    const bool nameKey = IsKey(key, 0x8D00) || IsKey(key, 0x9100);  // Ctrl-Up, Ctrl-Down
    if (!pathKey && !nameKey) return key;
    WindowState& w = windowState;
    if (w.usedLast < 0 || w.current < w.windowTop || w.current > w.windowBottom) return 0;
    const int e = static_cast<int>(fileList.order[w.current]);
    const int row = ListRow(w.current - w.windowTop);
    const uint8_t attr = Attr(Role::BANNER);
    const bool forward = IsKey(key, key::CtrlRight) || IsKey(key, 0x9100);
    if (pathKey) {
        const std::string_view path = Path(e);
        const int length = host::TextCells(path);
        if (length <= PathWidth()) return 0;
        w.pathOffset = ScrolledOffset(w.pathOffset, length, PathWidth(), forward);
        WritePadded(FromCell(path, w.pathOffset), PathWidth(), attr, Pos(row, PathColumn()));
    } else {
        const std::string_view name = Name(e);
        const int length = host::TextCells(name);
        if (length <= NameWidth()) return 0;
        w.nameOffset = ScrolledOffset(w.nameOffset, length, NameWidth(), forward);
        WritePadded(FromCell(name, w.nameOffset), NameWidth(), attr, Pos(row, NameColumn()));
        FillCells(' ', 1, attr, Pos(row, NameColumn() + NameWidth()));
    }
    return 0;
}
