// The LISTS command: the list as a whole — more files, a new list, list files, unlisting, duplicates,
// the diskette estimate, the current directory's files, a new directory.
#include <string>
#include <string_view>
#include <vector>

#include "console/messages.h"
#include "console/screen.h"
#include "control/command_handlers.h"
#include "control/command_table.h"
#include "control/typed_list_line.h"
#include "filelist/file_list.h"
#include "filelist/filters_unlist.h"
#include "filelist/list_read.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/sort_order.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "info/diskette_space.h"
#include "menus/menu_catalogue.h"
#include "menus/pull_down.h"
#include "ops/list_write.h"
#include "ops/make_path.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "sort/deldup.h"
#include "view/entry_format.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "platform/files/dos.h"
#include "view/window.h"

namespace {

enum ListsItem {
    kMoreFiles, kClearMore, kReadList, kWriteList, kUnlist, kDeldup, kSpace, kAddDir, kNewDir, kExList,
    kProduceDir, kQuit,
};
constexpr int kMenuRow = 5, kMenuColumn = 30;
constexpr int kDirPathMax = 64, kListNameMax = 75;

// A lower-case drive letter before a colon becomes upper case.
void UpperDriveLetters(std::string& s) {
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] == ':' && s[i - 1] >= 'a' && s[i - 1] <= 'z') s[i - 1] = static_cast<char>(s[i - 1] - 32);
}

// The input of a sub-command: the rest of the argument, or a prompt. False when left or empty. Typed
// names keep their case: the host's names are case-sensitive.
bool Input(std::string& input, bool ask, std::string_view question, int length, bool upper) {
    if (ask && Prompt(input, question, length, upper) != 1) return false;
    UpperDriveLetters(input);
    return !input.empty();
}

// The first /D or /T of a typed ListSpec holds from the start of it.
void PreScanOptions(const std::string& listLine) {
    for (const SpecToken& t : SplitListSpec(listLine)) {
        if (t.quoted || t.text.size() < 2 || t.text[0] != '/') continue;
        const char c = t.text[1];
        if (c == 'D' || c == 'T') {
            loadState.subtreeSearch = c == 'T' ? 1 : 0;
            return;
        }
    }
}

// A typed path that names no mapped drive or no directory is told, not skipped in silence.
void TellUnresolved(std::string_view path) {
    const bool driveNamed = path.size() >= 2 && path[1] == ':';
    ShowMessage(path);
    AskContinue(driveNamed && host::HostDrive(path[0]) == nullptr ? "Invalid Drive" : "Path not Found");
}

void LoadMore(const std::string& input, bool moveWindow) {
    std::vector<TypedLineProblem> problems;
    const std::string listLine = TypedListLine(input, RealHostPathProbe(), problems);
    for (const TypedLineProblem& p : problems) {
        ShowMessage(p.word);
        AskContinue(p.message);
    }
    const int before = fileList.visibleCount();
    // A /D or /T typed here is for this line; the next load searches as the run does.
    const int subtree = loadState.subtreeSearch;
    PreScanOptions(listLine);
    const auto saved = loadHooks.pathUnresolved;
    loadHooks.pathUnresolved = TellUnresolved;
    const int loaded = LoadSpec(listLine, kLoadAdd);
    loadHooks.pathUnresolved = saved;
    loadState.subtreeSearch = subtree;
    if (!loaded) return;
    DefaultSort();
    FitUsedLast();
    GoTop();
    // In load order the window shows the first entry added.
    if (moveWindow && CurrentSortSpec().empty() && before > 0 && before < fileList.visibleCount()) CentreMove(before);
}

void NewEmptyList() {
    ClearList();
    FillCells(' ', ScreenCols() * (ListLast() + 1), Attr(Role::DEFAULT), Pos(kFirstListRow, 0));
    loadState.refreshSpec.clear();
    if (!OptionIs(Opt::SORTRETAIN, 'Y')) SetCurrentSortSpec(StringOption(StrOpt::DEFAULTSORT));
    AllocList();
    DrawDriveSpace();
}

// Makes the entry whose full name is landing current, or the top when there is none.
void GoToPath(const std::string& landing) {
    FitUsedLast();
    GoTop();
    std::string full;
    for (int p = 0; p < fileList.visibleCount() && !landing.empty(); ++p) {
        EntryFullPath(full, static_cast<int>(fileList.order[p]));
        if (full == landing) {
            CentreMove(p);
            return;
        }
    }
}

// The current entry's directory as a quoted pattern, and the name to land on; false (told) for a file.
bool CurrentDirPattern(std::string& pattern, std::string& landing) {
    if (fileList.visibleCount() == 0) return false;
    const int e = static_cast<int>(fileList.order[windowState.current]);
    if (!(fileList.attributes[e] & kAttrDirectory)) {
        AskContinue("Banner line is not a directory!");
        return false;
    }
    std::string dir = Path(e);
    std::string name;
    EntryName(name, e);
    EntryFullPath(landing, e);
    if (name == "..") {
        dir.pop_back();  // its backslash
        const size_t cut = dir.rfind('\\');
        dir.resize(cut == std::string::npos ? 0 : cut + 1);
        landing.resize(landing.size() - 3);  // back to the directory we came from
    } else {
        dir += name + "\\";
    }
    pattern = "\"" + dir + "*\"";
    return true;
}

void LoadDirectory(bool clear) {
    std::string pattern, landing;
    if (fileList.visibleCount() == 0 || !CurrentDirPattern(pattern, landing)) return;
    if (clear) NewEmptyList();
    const std::string plain = pattern.substr(1, pattern.size() - 2);
    LoadStartDirectory(plain, 0);
    if (fileList.entryCount == 0) return;
    AppendRefresh(pattern);
    DefaultSort();
    GoToPath(landing);
    if (clear && OptionIs(Opt::CHANGECURDIR, 'Y')) {
        std::string dir = plain;
        SetDrive(dir);
        ChangeDir(dir);
    }
}

// The typed path of a directory to be made, made full: the part that exists resolved, the new
// directories after it kept as typed. False when nothing of it resolves or a new part is "." or "..".
bool FullNewPath(std::string& dir) {
    std::string head = dir, tail;
    for (;;) {
        std::string full = head;
        if (MakeFullPath(full) == 0) {
            TrimBackslash(full);
            dir = full + tail;
            return true;
        }
        const size_t cut = head.rfind('\\');
        if (cut == std::string::npos || cut == 0) return false;
        const std::string part = head.substr(cut + 1);
        if (part.empty() || part == "." || part == "..") return false;
        tail = "\\" + part + tail;
        head.resize(cut);
        if (head.size() == 2 && head[1] == ':') head += '\\';  // the drive's root
    }
}

// Creates a typed directory with every missing parent and adds it to the list. Always asked: a
// directory made from the rest of a command line would be too easy to make by mistake.
void ProduceDir() {
    std::string dir;
    if (!Input(dir, true, "Enter full path of directory to add.", kDirPathMax, false)) return;
    if (!FullNewPath(dir)) {
        TellUnresolved(dir);
        return;
    }
    TrimBackslash(dir);
    const size_t cut = dir.rfind('\\');
    if (cut == std::string::npos) return;  // a drive's root exists already
    if (!MakePath(dir + "\\dummy", "")) return;
    host::FileFindBuf3 record;
    for (;;) {
        if (FindFirst(dir, record) == 0) break;
        if (CritError() <= 0) return;
    }
    FindClose();
    TextRef sharedPath = 0;
    AddEntry(std::string_view(dir).substr(0, cut), EntryFromRecord(record), sharedPath);
    GoToPath(dir);
}

void RunItem(int item, std::string input, bool ask) {
    switch (item) {
    case kMoreFiles:
        if (Input(input, ask, "Enter full path of directory.", kDirPathMax, false)) LoadMore(input, true);
        break;
    case kClearMore:
        NewEmptyList();
        if (Input(input, ask, "Enter full path of directory.", kDirPathMax, false)) LoadMore(input, false);
        break;
    case kReadList:
        if (!Input(input, ask, "Enter filename to read list.", kListNameMax, false)) break;
        if (ReadList(input) == 0) break;  // nothing read: nothing for REFRESH to repeat
        // REFRESH splits its text at blanks: a list name holding one goes in quotes.
        AppendRefresh(input.find(' ') == std::string::npos ? "@" + input : "\"@" + input + "\"");
        DefaultSort();
        GoToPath("");
        break;
    case kWriteList:
    case kExList:
        if (ask && Select(" ") != 0) break;
        if (Input(input, ask, "Enter filename to create list.", kListNameMax, false))
            WriteList(input, item == kExList ? ListKind::Details : ListKind::Names);
        break;
    case kUnlist:
        UnlistMarked();
        break;
    case kDeldup:
        Deldup();
        FitUsedLast();
        GoTop();
        break;
    case kSpace:
        DisketteSpace(7, 15);
        break;
    case kAddDir:
        LoadDirectory(false);
        break;
    case kNewDir:
        LoadDirectory(true);
        break;
    case kProduceDir:
        ProduceDir();
        break;
    default:
        break;
    }
}

}  // namespace

int ListsCommand(std::string_view argument) {
    std::string_view words = argument;
    int item = words.empty() ? -1 : MatchItemWord(words, menu_lists::kLists);
    bool menu = item < 0;
    for (;;) {
        if (menu) item = PullDown(Pos(kMenuRow, kMenuColumn), menu_lists::kLists, 0);
        if (item < 0 || item >= kQuit) break;
        const std::string input = menu ? std::string() : std::string(words);
        RunItem(item, input, menu || input.empty());
        if (!menu || !OptionIs(Opt::MENUTOSTAY, 'Y')) break;
        RedrawList(0, 1);
    }
    RedrawList(0, 1);
    return 0;
}
