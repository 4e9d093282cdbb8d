// A command text expanded for an entry, as COMMAND and the key bindings do. Input lines: the command
// text, then the entry's full path, root, folder and name, then the names /+ moves on to. The first
// byte of the text line picks SLASHCHAR and QUICKDOS.
// Whatever the input: a finished expansion fits the command buffer; every substituted text is one
// word for the shell that reads back as exactly that text, so a command made of plain words and
// codes never holds anything the shell would interpret outside quotes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "control/program_reset.h"
#include "exec/exec_state.h"
#include "exec/expand_command.h"
#include "exec/shell_quote.h"
#include "settings/settings_block.h"

namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A host name holds no zero byte, and a name no '/'.
std::string Clean(std::string s, bool name) {
    std::string out;
    for (char c : s)
        if (c != '\0' && !(name && c == '/')) out += c;
    return out;
}

NameParts Parts(const std::vector<std::string>& lines, size_t first) {
    auto at = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    NameParts p;
    p.full = Clean(at(first), false);
    p.root = Clean(at(first + 1), false);
    p.dir = Clean(at(first + 2), false);
    if (p.dir.empty() || p.dir.back() != '/') p.dir += '/';
    if (p.dir.front() != '/') p.dir.insert(0, 1, '/');
    p.name = Clean(at(first + 3), true);
    const size_t dot = p.name.find('.');
    p.baseLength = dot == std::string::npos ? p.name.size() : dot;
    return p;
}

bool ShellMeta(char c) {
    switch (c) {
    case '|': case '&': case ';': case '<': case '>': case '(': case ')': case '$': case '`': case '\\':
    case '"': case '\'': case '*': case '?': case '[': case '#': case '~': case '=': case '\n':
    case '\t': case '{': case '}': case '!': case '^':
        return true;
    default:
        return false;
    }
}

// The words of a command line as the shell splits it, for lines that use only blanks, plain bytes,
// single quotes and backslash escapes; false when anything else is met outside quotes.
bool ShellWords(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            const size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) return false;
            word += line.substr(i + 1, close - i - 1);
            i = close;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (ShellMeta(c) || c == '\0') {
            return false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return true;
}

// A text the shell reads back as itself in one word.
void CheckQuoted(std::string_view text) {
    if (text.empty()) return;
    std::string out;
    AppendShellText(out, text);
    std::vector<std::string> words;
    if (!ShellWords(out, words) || words.size() != 1 || words[0] != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ResetProgramState();
    const std::vector<std::string> lines = Lines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    Settings().optionFlags[static_cast<int>(Opt::SLASHCHAR)] = (data[0] & 1) ? '\\' : '/';
    Settings().optionFlags[static_cast<int>(Opt::QUICKDOS)] = (data[0] & 2) ? 'Y' : 'N';
    const std::string text = lines[0];
    const NameParts parts = Parts(lines, 1);
    std::vector<NameParts> nexts;
    for (size_t first = 5; first < lines.size(); first += 4) nexts.push_back(Parts(lines, first));

    for (const std::string* s : {&parts.full, &parts.root, &parts.dir, &parts.name}) CheckQuoted(*s);

    size_t taken = 0;
    const NextParts next = [&](NameParts& p) {
        if (taken >= nexts.size()) return false;
        p = nexts[taken++];
        return true;
    };
    std::string out;
    const ExpandResult r = ExpandText(text, parts, (data[0] & 4) ? next : NextParts{}, out);
    if (r == ExpandResult::Done && out.size() >= kExecBufferSize) std::abort();
    if (r == ExpandResult::TooLong && out.size() < kExecBufferSize) std::abort();
    if (execState.quietRun != 0 && execState.quietRun != 1) std::abort();

    // A command of plain words and codes: whatever the names, the shell sees no syntax.
    bool plainText = true;
    for (char c : text)
        if (ShellMeta(c) || c == '\0') plainText = false;
    std::vector<std::string> words;
    if (plainText && r == ExpandResult::Done && !ShellWords(out, words)) std::abort();
    return 0;
}
