#include "console/screen.h"
#include "control/command_handlers.h"
#include "control/command_table.h"
#include "filelist/file_list.h"
#include "menus/pull_down.h"
#include "settings/settings_block.h"
#include "sort/sort_list.h"
#include "sort/sort_record.h"
#include "sort/sort_state.h"
#include "view/list_view.h"

namespace {

constexpr int kKeyMenuRow = 5, kKeyMenuColumn = 30;
// Lines of the key menu beyond the twelve keys.
constexpr int kSortMenuRestore = 12;
constexpr int kSortMenuQuit = 13;
constexpr int kAscendLine = 0, kDescendLine = 1;

// Restore walks the pairs of DEFAULTSORT. As with the default sort, a first letter that names no
// key counts as Unsort and a later one ends the walk, so no sort ever runs with an undefined key.
struct RestoreWalk {
    std::string_view pairs;
    size_t next = 0;
    bool active = false;

    void Start() {
        pairs = StringOption(StrOpt::DEFAULTSORT);
        next = 0;
        active = true;
    }
    bool HasPair() const {
        if (!active) return false;
        if (next == 0) return true;  // an empty or invalid first pair still gives Unsort
        return next < pairs.size() && SortKeyFromLetter(pairs[next]) >= 0;
    }
    // The next pair's key; its direction letter A or D sets the direction, another leaves it.
    SortKey Take(int& direction) {
        int key = next < pairs.size() ? SortKeyFromLetter(pairs[next]) : -1;
        if (key < 0) key = static_cast<int>(SortKey::Unsort);
        if (next + 1 < pairs.size()) {
            const char d = pairs[next + 1];
            if (d == 'A' || d == 'a') direction = 1;
            if (d == 'D' || d == 'd') direction = -1;
        }
        next += 2;
        return static_cast<SortKey>(key);
    }
};

void SortWholeList(SortKey key, int direction) {
    FileList& f = fileList;
    sortState.sortDirection = direction;
    if (key == SortKey::Unsort) SetLoadOrder(direction);
    SortList(f.order.data(), static_cast<uint32_t>(f.orderCount), key, true, true);
    sortState.lastSortKey = static_cast<int>(key);
}

}  // namespace

int SortCommand(std::string_view argument) {
    const bool stay = OptionIs(Opt::MENUTOSTAY, 'Y') || OptionIs(Opt::SORTMENUSTAY, 'Y');
    bool fromWords = !argument.empty();
    bool wordsRemained = false;  // argument text was left after a pair: the menu follows the words
    RestoreWalk restore;
    SortRecorder recorder;
    int previousKey = -1, previousDirection = 0;
    bool sorted = false;

    for (bool firstPass = true;; firstPass = false) {
        if (!firstPass) RedrawList(0, 1);
        SortKey key;
        int direction = sortState.sortDirection;
        if (restore.HasPair()) {
            key = restore.Take(direction);
        } else {
            restore.active = false;
            const int choice = fromWords ? MatchItemWord(argument, menu_lists::kSortKeys)
                                         : PullDown(Pos(kKeyMenuRow, kKeyMenuColumn), menu_lists::kSortKeys, 0);
            if (choice < 0 || choice >= kSortMenuQuit) break;
            if (choice == kSortMenuRestore) {
                restore.Start();
                key = restore.Take(direction);
            } else {
                key = static_cast<SortKey>(choice);
                const int d = fromWords ? MatchItemWord(argument, menu_lists::kSortDirection)
                                        : PullDown(Pos(choice + 7, kKeyMenuColumn + 2),
                                                   menu_lists::kSortDirection, 0);
                if (d == kAscendLine)
                    direction = 1;
                else if (d == kDescendLine)
                    direction = -1;
                else
                    break;
            }
        }

        // The same key and direction again changes nothing, except Marked: marks may have changed.
        const int k = static_cast<int>(key);
        if (key == SortKey::Marked || k != previousKey || direction != previousDirection) {
            SortWholeList(key, direction);
            RecordSortChoice(recorder, key, direction);
            previousKey = k;
            previousDirection = direction;
            sorted = true;
        }

        if (restore.HasPair()) continue;
        restore.active = false;
        if (fromWords) {
            if (!argument.empty()) {
                wordsRemained = true;
                continue;
            }
            fromWords = false;
            if (wordsRemained) continue;  // the key menu once the words are used up
        }
        if (!stay) break;
    }
    if (sorted) RedrawList(0, 1);
    return 0;
}
