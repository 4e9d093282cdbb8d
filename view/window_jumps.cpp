// Placing the window at a given position or at the entry of a given path.
#include <cstring>
#include <string>

#include "filelist/file_list.h"
#include "view/geometry.h"
#include "view/window.h"

namespace {

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Whether the entry's directory text followed by its name (trailing blanks cut) equals text,
// without regard to case.
bool FullPathEquals(int e, std::string_view text) {
    const char* path = fileList.paths[e];
    const char* name = fileList.names[e];
    const size_t pathLen = std::strlen(path);
    size_t nameLen = std::strlen(name);
    while (nameLen > 0 && name[nameLen - 1] == ' ') --nameLen;
    if (pathLen + nameLen != text.size()) return false;
    for (size_t i = 0; i < pathLen; ++i)
        if (Fold(path[i]) != Fold(text[i])) return false;
    for (size_t i = 0; i < nameLen; ++i)
        if (Fold(name[i]) != Fold(text[pathLen + i])) return false;
    return true;
}

}  // namespace

void ShowFrom(int32_t p) {
    WindowState& w = windowState;
    const int32_t last = fileList.visibleCount() - 1;
    if (w.usedLast < 0 || last < 0) return;
    if (p > last) p = last;
    if (p < 0) p = 0;
    // A window that ended before its last line would be shorter than usedLast + 1 lines.
    w.windowBottom = p < w.usedLast ? w.usedLast : p;
    w.windowTop = w.windowBottom - w.usedLast;
    w.current = w.windowTop + (w.windowBottom - w.windowTop) / 2;
    ResetSidewaysScroll();
    if (CentreScrollOn()) {
        PageMove(ListLast() / 2);
    } else {
        PageMove(ListLast());
        w.current = w.windowTop + (w.windowBottom - w.windowTop) / 2;
    }
    EnsureCurrentVisible();
}

int32_t GoToPath(std::string_view fullPath) {
    WindowState& w = windowState;
    const int32_t visible = fileList.visibleCount();
    const std::string parentForm = std::string(fullPath) + "\\..";
    int32_t target = -1, parent = -1;
    for (int32_t p = 0; p < visible; ++p) {
        const int e = static_cast<int>(fileList.order[p]);
        if (FullPathEquals(e, fullPath)) {
            target = p;
            break;
        }
        if (FullPathEquals(e, parentForm)) parent = p;
    }
    if (target < 0) target = parent >= 0 ? parent : (visible - 1 < 0 ? 0 : visible - 1);
    if (w.usedLast < 0) return target;
    // The paging below counts from the top of the list.
    GoTop();
    PageMove(CentreScrollOn() ? target - ListLast() / 2 : target);
    w.current = target;
    EnsureCurrentVisible();
    return target;
}
