#include "ops/rename_files.h"

#include <map>
#include <string>

#include "console/messages.h"
#include "filelist/file_list.h"
#include "filelist/marks_safe.h"
#include "fs/fs_services.h"
#include "ops/targets.h"
#include "view/entry_format.h"
#include "view/list_view.h"

namespace {

constexpr int kRenameLine = 75;

// The path's directory with its final backslash.
std::string_view DirectoryOf(std::string_view path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// Entries listed below a renamed directory follow it: their directory texts take the new name, so
// later operations find them. Entries that shared a directory block share the new one.
void FollowRenamedDirectory(std::string_view from, std::string_view to) {
    const std::string oldPrefix = std::string(from) + "\\";
    std::map<TextRef, TextRef> renamedBlocks;
    for (int j = 0; j < fileList.entryCount; ++j) {
        const TextRef block = fileList.paths[j];
        if (block == 0) continue;
        const std::string_view dir(Text(block));
        if (dir.size() < oldPrefix.size() || dir.substr(0, oldPrefix.size()) != oldPrefix) continue;
        auto [it, fresh] = renamedBlocks.try_emplace(block, 0);
        if (fresh) {
            std::string newDir = std::string(to) + std::string(dir.substr(oldPrefix.size() - 1));
            newDir.pop_back();  // CopyPath puts the final backslash back
            if (!CopyPath(newDir, it->second)) return;  // out of memory: told; the rest stay as they were
        }
        fileList.paths[j] = it->second;
    }
}

void Renamed(std::string_view from, std::string_view to, int entry) {
    if (fileList.attributes[entry] & kAttrDirectory) FollowRenamedDirectory(from, to);
    ClearLongName(to);
    fsState.lastRc = 0;
    SafeMarkAfterRun(entry);
}

// Wild cards and folder parts are refused before anything is renamed: a new name stays in the
// entry's own directory. Answers true when the text may be used.
bool UsableText(std::string_view text) {
    if (RefuseWildCards(text)) return false;
    if (HasPathParts(text)) {
        AskContinue("You must specify a filename only");
        return false;
    }
    return true;
}

}  // namespace

int RenameFile(std::string_view from, std::string_view to, int entry) {
    if (MoveFile(from, to) == 0) {
        Renamed(from, to, entry);
        return 0;
    }
    std::string answer;
    Prompt(answer, "Error renaming to " + std::string(to) + " continue Y/N?", kPromptYesNo, true);
    if (answer != "Y" && answer != "G") return 1;
    if (MoveFile(from, to) != 0) return 1;
    Renamed(from, to, entry);
    return 0;
}

void RenameEach() {
    FileList& f = fileList;
    std::string path, text;
    for (int32_t p = 0; p < f.visibleCount(); ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (!IsMarked(e)) continue;
        EntryFullPath(path, e);
        if (Prompt(text, path + " (rename filename?)", kRenameLine, false) != 1 || text.empty()) return;
        if (!UsableText(text)) return;
        if (LongNameProbe(path) == 1) text = UpperAscii(text);
        const std::string to = std::string(DirectoryOf(path)) + text;
        if (RenameFile(path, to, e) != 0) break;
        SetEntryName(e, text);
    }
    RedrawList(0, 0);
}

void RenameAll(RenameKind kind, std::string_view given) {
    std::string text(given);
    if (text.empty()) {
        const std::string_view question =
            kind == RenameKind::Filename ? "Enter the file name which will be changed in all marked files."
                                         : "Enter the file extension which will be changed in all marked files.";
        if (Prompt(text, question, kRenameLine, false) != 1 || text.empty()) {
            RedrawList(0, 0);
            return;
        }
    }
    if (!UsableText(text)) return;
    FileList& f = fileList;
    std::string path, name;
    for (int32_t p = 0; p < f.visibleCount(); ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (!IsMarked(e)) continue;
        EntryFullPath(path, e);
        EntryName(name, e);
        const bool shortVolume = LongNameProbe(path) == 1;  // no answer is no evidence
        const std::string newName = RenamedName(name, text, kind, shortVolume);
        if (newName.empty()) continue;  // too long for a short-name volume: left alone
        const std::string to = std::string(DirectoryOf(path)) + newName;
        if (to == path) continue;
        if (RenameFile(path, to, e) != 0) break;
        SetEntryName(e, newName);
    }
    RedrawList(0, 0);
}
