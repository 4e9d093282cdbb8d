// One line of the list window: mark, name field, path field and tail.
#include "filelist/file_list.h"
#include "platform/terminal/console.h"
#include "view/geometry.h"
#include "view/list_view.h"

namespace {

// Slot w must already hold the tail of e. Nothing here checks that, so RedrawList runs
// FillTailCache before it draws entries.
void DrawLine(int w, int e, Role role) {
    const FileList& l = fileList;
    const int row = ListRow(w);
    const uint8_t attr = Attr(role);
    ++listView.linesDrawn;
    // The mark keeps its own colour role, so the highlight bar starts at column 1.
    FillCells(l.marks[e], 1, Attr(Role::MARKFILES), Pos(row, 0));
    WritePadded(NameFieldText(Name(e)), NameWidth(), attr, Pos(row, NameColumn()));
    FillCells(' ', 1, attr, Pos(row, NameColumn() + NameWidth()));
    WritePadded(Path(e), PathWidth(), attr, Pos(row, PathColumn()));
    // The tail keeps its case whatever UPPERDISP says.
    if (listView.tailCache && w < listView.cacheSlots)
        WriteText(listView.tailCache[w], kTailWidth, attr, Pos(row, TailColumn()), 0);
    else
        FillCells(' ', kTailWidth, attr, Pos(row, TailColumn()));
}

}  // namespace

// Lengths are counted in cells, not bytes. "README" and "read.me" pass; "a.b.c" fails on its
// second dot. "." is refused up front because its empty base and extension would otherwise pass.
bool IsShortFormName(std::string_view name) {
    if (name == "." || name == "..") return false;
    if (host::TextCells(name) >= 13) return false;
    if (name.find(' ') != std::string_view::npos) return false;
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) return host::TextCells(name) <= 8;
    if (name.find('.', dot + 1) != std::string_view::npos) return false;
    return host::TextCells(name.substr(0, dot)) <= 8 && host::TextCells(name.substr(dot + 1)) <= 3;
}

std::string NameFieldText(std::string_view name) {
    if (!IsShortFormName(name)) return std::string(name);
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    std::string text(base);
    // The count cannot go negative, since IsShortFormName has limited the base to 8 cells.
    // "read.me" gets 4 blanks here, ".me" brings it to 11 cells, and 2 more blanks fill the 13.
    text.append(static_cast<size_t>(8 - host::TextCells(base)), ' ');
    if (!ext.empty()) {
        text.push_back('.');
        text.append(ext);
    }
    const int cells = host::TextCells(text);
    if (cells < 13) text.append(static_cast<size_t>(13 - cells), ' ');
    return text;
}

void DrawListLine(int w, int e) { DrawLine(w, e, Role::DEFAULT); }

// Leaves windowState.cursorLine alone; DrawWindowLines and OneLineUpdate set it themselves.
void DrawCurrentLine(int w, int e) { DrawLine(w, e, Role::BANNER); }
