#include "exec/shell_quote.h"

namespace {

// Characters the shell gives no meaning anywhere in a word. '=' is left out (a first word with it
// is an assignment), '~' and '^' too (home expansion; a pipe in old shells). Bytes past ASCII are
// plain: the shell does not interpret them, so names in any encoding keep their bytes.
bool PlainByte(unsigned char c) {
    if (c >= 0x80) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '_': case '-': case '.': case ',': case '/': case ':': case '@': case '%': case '+':
        return true;
    default:
        return false;
    }
}

}  // namespace

bool ShellPlain(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!PlainByte(static_cast<unsigned char>(c))) return false;
    return true;
}

void AppendShellText(std::string& out, std::string_view text) {
    if (text.empty()) return;
    if (ShellPlain(text)) {
        out += text;
        return;
    }
    out += '\'';
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
}
