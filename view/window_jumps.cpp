// Placing the window at a given position or at the entry of a given path.
#include <cstring>
#include <string>

#include "filelist/file_list.h"
#include "platform/files/dos.h"
#include "view/geometry.h"
#include "view/window.h"

namespace {

// Whether the entry's directory text followed by its name (trailing blanks cut) equals text, without
// regard to case as the file system compares names. buf is reused so the walk allocates nothing.
bool FullPathEquals(int e, std::string_view text, std::string& buf) {
    const char* path = Path(e);
    const char* name = Name(e);
    size_t nameLen = std::strlen(name);
    while (nameLen > 0 && name[nameLen - 1] == ' ') --nameLen;
    buf.assign(path);
    buf.append(name, nameLen);
    return host::NamesEqualNoCase(buf, text);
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
    std::string buf;
    for (int32_t p = 0; p < visible; ++p) {
        const int e = static_cast<int>(fileList.order[p]);
        if (FullPathEquals(e, fullPath, buf)) {
            target = p;
            break;
        }
        if (FullPathEquals(e, parentForm, buf)) parent = p;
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
