/*
 * Turns a command text into a shell command line in one scan from left to right: ordinary
 * characters are copied, and a '/' picks a piece of the entry's name. The scan owns its copy of
 * the name parts, so a /+ changes what the codes after it yield, not those before it.
 * ExpandCommand supplies the /+ step from the file list and moves a result that fits into the
 * shared buffer, while the quiet flag stays set for the code that echoes and runs the line.
 */
#include "exec/expand_command.h"


#include "exec/exec_state.h"
#include "exec/marked_runs.h"
#include "exec/shell_quote.h"
#include "filelist/file_list.h"
#include "settings/settings_block.h"
#include "platform/ascii.h"

ExpandResult ExpandText(std::string_view text, NameParts parts, const NextParts& next, std::string& out) {
    const char slashChar = Option(Opt::SLASHCHAR);
    execState.quietRun = OptionIs(Opt::QUICKDOS, 'Y') ? 1 : 0;
    out.clear();
    bool substituted = false;
    bool noAppend = false;
    auto put = [&](std::string_view piece) {
        // A name that begins a word with '-' would be read as an option by the command: it goes
        // in as a path of the current folder instead.
        if (!piece.empty() && piece.front() == '-' && (out.empty() || out.back() == ' ' || out.back() == '\t'))
            out += "./";
        AppendShellText(out, piece);
        // An empty piece counts as well: /E for a name without a dot inserts nothing, yet it still
        // keeps the full path from being appended.
        substituted = true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == slashChar && c != '/') {
            out += '/';
            continue;
        }
        if (c != '/') {
            out += c;
            continue;
        }
        const char code = i + 1 < text.size() ? AsciiUpper(text[i + 1]) : '\0';
        switch (code) {
        case 'D': put(parts.root); break;
        case 'P': put(parts.dir); break;
        // "/A/B/" gives "/A/B" and "/" gives nothing. After a failed /+ the folder is empty; the
        // length then wraps to the largest size_t, which substr cuts back to an empty text.
        case 'S': put(std::string_view(parts.dir).substr(0, parts.dir.size() - 1)); break;
        case 'F': put(parts.name); break;
        case 'N': put(std::string_view(parts.name).substr(0, parts.baseLength)); break;
        // For "A.TAR.GZ" baseLength is 1, and skipping the dot as well leaves "TAR.GZ".
        case 'E':
            put(parts.baseLength < parts.name.size() ? std::string_view(parts.name).substr(parts.baseLength + 1)
                                                     : std::string_view{});
            break;
        case '/': out += '/'; break;
        case 'O': noAppend = true; break;
        case 'Q': execState.quietRun = 1; break;
        case 'L': execState.quietRun = 0; break;
        case 'U': break;  // taken, but the names stay quoted
        case '+':
            // With no further file the parts become empty, so later codes insert nothing and the
            // full path is not appended either.
            if (!next || !next(parts)) parts = NameParts{};
            break;
        default:
            put(parts.full);
            continue;  // the character after the '/' is not part of the code
        }
        ++i;
        if (out.size() >= kExecBufferSize) return ExpandResult::TooLong;
    }
    if (!substituted && !noAppend && !parts.full.empty()) {
        out += ' ';
        AppendShellText(out, parts.full);
    }
    return out.size() >= kExecBufferSize ? ExpandResult::TooLong : ExpandResult::Done;
}

ExpandResult ExpandCommand(std::string_view text, int* position, int multiple) {
    SetCommandBuffer({});
    NextParts next;
    if (multiple) {
        next = [position](NameParts& parts) {
            if (!NextMarkedFile(position)) return false;
            parts = EntryNameParts(static_cast<int>(fileList.order[*position]));
            return true;
        };
    }
    std::string out;
    const ExpandResult result =
        ExpandText(text, EntryNameParts(static_cast<int>(fileList.order[*position])), next, out);
    if (result == ExpandResult::Done) SetCommandBuffer(out);
    return result;
}
