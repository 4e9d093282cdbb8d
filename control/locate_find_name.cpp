// The name search shared by the locate prompt, the alphabetic scan and the "." key.
#include <cstring>
#include <string>

#include "control/locate.h"
#include "filelist/file_list.h"
#include "platform/ascii.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

// Names are compared with ASCII letters folded only, so a UTF-8 name never has a byte changed.
bool BeginsWith(const char* name, std::string_view text) {
    for (char t : text) {
        if (*name == '\0' || AsciiUpper(*name) != t) return false;
        ++name;
    }
    return true;
}

bool Contains(const char* name, std::string_view text) {
    if (text.empty()) return true;
    const size_t n = std::strlen(name);
    for (size_t i = 0; i + text.size() <= n; ++i)
        if (BeginsWith(name + i, text)) return true;
    return false;
}

}  // namespace

int32_t FindName(std::string_view text, int32_t start, int step) {
    (void)step;  // the move is taken from the current position, which callers keep in step
    std::string key;
    key.reserve(text.size());
    for (char c : text) key += AsciiUpper(c);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    const bool anywhere = !key.empty() && key.front() == '*';
    const std::string_view wanted = anywhere ? std::string_view(key).substr(1) : std::string_view(key);

    const int32_t visible = fileList.visibleCount();
    if (visible <= 0 || windowState.usedLast < 0) return -1;
    if (start < 0) start = 0;
    if (start > visible) start = visible;
    auto matches = [&](int32_t p) {
        const char* name = Name(static_cast<int>(fileList.order[p]));
        return anywhere ? Contains(name, wanted) : BeginsWith(name, wanted);
    };
    int32_t found = -1;
    for (int32_t p = start; p < visible && found < 0; ++p)
        if (matches(p)) found = p;
    for (int32_t p = 0; p < start && found < 0; ++p)
        if (matches(p)) found = p;
    if (found < 0) return -1;
    RedrawList(found - windowState.current, 0);
    return found;
}
