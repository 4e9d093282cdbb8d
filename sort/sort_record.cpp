/*
 * Keeps the current sort keys and the refresh string in step while one command makes successive
 * sort choices.
 */
#include "sort/sort_record.h"

#include <string>

#include "filelist/loader.h"
#include "sort/sort_state.h"

void RecordSortChoice(SortRecorder& rec, SortKey key, int direction) {
    std::string& refresh = loadState.refreshSpec;
    std::string pairs;
    // The first choice drops the earlier keys and fixes where this command's option begins; later
    // ones append, so Name ascending then Size descending gives "NASD".
    if (!rec.started) {
        rec.started = true;
        rec.tokenStart = refresh.size();
    } else {
        pairs = std::string(CurrentSortSpec());
    }
    pairs += KeyInfo(key).letter;
    pairs += direction < 0 ? 'D' : 'A';
    while (pairs.size() > kSortSpecMax) pairs.erase(0, 2);
    SetCurrentSortSpec(pairs);

    // The refresh string ends with this command's option ("/S" + pairs + blank), rewritten whole.
    refresh.resize(rec.tokenStart);
    std::string token = "/S" + pairs;
    // The oldest pairs go first because the last pair is the primary order; the current keys were
    // set before this cut.
    while (pairs.size() > 0 && refresh.size() + token.size() > kRefreshSpecMax) {
        pairs.erase(0, 2);
        token = "/S" + pairs;
    }
    if (!pairs.empty()) refresh += token + ' ';
}
