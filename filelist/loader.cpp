// The ListSpec: tokens, options and the refresh text.
#include "filelist/loader.h"

#include "filelist/file_list.h"
#include "filelist/load_progress.h"
#include "filelist/load_services.h"
#include "filelist/sort_order.h"
#include "platform/ascii.h"
#include "settings/settings_block.h"

LoadState loadState;
LoadHooks loadHooks;

void ResetLoadState() {
    loadState = LoadState{};
    loadHooks = LoadHooks{};
}

std::vector<SpecToken> SplitListSpec(std::string_view text) {
    std::vector<SpecToken> tokens;
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        SpecToken t;
        if (text[pos] == '"') {
            const size_t close = text.find('"', pos + 1);
            t.quoted = true;
            if (close == std::string_view::npos) {
                t.text = text.substr(pos + 1);
                pos = n;
            } else {
                t.text = text.substr(pos + 1, close - pos - 1);
                pos = close + 2;  // the separating character goes with the closing quote
            }
        } else {
            const size_t blank = text.find(' ', pos);
            if (blank == std::string_view::npos) break;  // not followed by a blank: ignored
            t.text = text.substr(pos, blank - pos);
            pos = blank + 1;
        }
        if (!t.text.empty()) tokens.push_back(std::move(t));
    }
    return tokens;
}

int ApplyOption(std::string_view opt) {
    if (opt.empty()) return -1;
    switch (opt[0]) {
        case 'D':
        case 'd':
            loadState.subtreeSearch = 0;
            return 0;
        case 'T':
        case 't':
            loadState.subtreeSearch = 1;
            return 1;
        case 'S':
        case 's':
            SetCurrentSortSpec(opt.substr(1));
            return 2;
        default:
            return -1;
    }
}

void AppendRefresh(std::string_view token) {
    if (token.size() + loadState.refreshSpec.size() > kRefreshSpecMax) {
        if (loadHooks.askContinue) loadHooks.askContinue("Refresh string too long, truncated");
        return;
    }
    loadState.refreshSpec.append(token);
    loadState.refreshSpec.push_back(' ');
}

int LoadSpec(std::string_view text, int mode) {
    // Work on a copy: in mode 2 the text is refreshSpec itself, which loading must not disturb.
    const std::string copy(text);
    LoadProgressScope progress;
    int tried = 0, loaded = 0;
    for (const SpecToken& t : SplitListSpec(copy)) {
        const std::string& s = t.text;
        const std::string asGiven = t.quoted ? "\"" + s + "\"" : s;
        if (s.size() >= 2 && s[0] == '/' && IsAsciiLetter(s[1])) {
            ApplyOption(std::string_view(s).substr(1));
            if (mode == kLoadAdd) AppendRefresh(asGiven);
            continue;
        }
        int ok = 0;
        tried = 1;
        if (s.size() >= 2 && s[0] == '@') {
            ok = loadHooks.readList ? (loadHooks.readList(std::string_view(s).substr(1)) != 0) : 0;
        } else {
            ok = ExpandSpec(s, mode == kLoadStartUp ? 1 : 0);
        }
        if (ok) {
            loaded = 1;
            if (mode == kLoadAdd) AppendRefresh(asGiven);
        }
    }
    if (loadState.chdirCount == 1) {
        loadState.chdirCount = 0;
        // Nothing loaded: there is no folder worth moving to, and its error has been told. A failed
        // change at start-up must not make the start load a folder the user never named.
        if (loaded && !ChangeToChdirPath() && mode != kLoadStartUp) return 0;
    }
    return mode == kLoadStartUp ? tried + loaded : loaded;
}
