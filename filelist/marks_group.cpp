// The group actions of the MARK menu.
#include <cstring>

#include "filelist/file_list.h"
#include "filelist/marks_group.h"
#include "filelist/marks_safe.h"

namespace {

// The three totals start from nothing because the callers then revisit every visible entry.
// MarkByAttribute leaves them alone: it only adds to marks that already stand.
void ZeroMarkedCounters() {
    fileList.markedFiles = 0;
    fileList.markedDirs = 0;
    fileList.markedBytes = 0;
}

// Calls action(entry) for every visible entry whose name group marking may touch. The untouched
// ones that carry a mark are counted again, so that the counters, reset by the caller, still
// agree with the marks that are shown.
template <class Action>
void ForEachTouchable(bool recountUntouched, Action action) {
    FileList& f = fileList;
    const int32_t visible = f.visibleCount();
    for (int32_t p = 0; p < visible; ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (IsUntouchedName(Name(e))) {
            // The entry already has its mark; MarkEntry is called again for the sake of the count.
            // Callers that did not reset the counters must pass false, or the entry would be
            // counted twice.
            if (recountUntouched && IsMarked(e)) MarkEntry(e);
            continue;
        }
        action(e);
    }
}

}  // namespace

bool IsUntouchedName(const char* name) {
    // A null name counts as touchable, so the action still runs on that entry.
    if (!name) return false;
    return std::strcmp(name, "..") == 0 || std::strcmp(name, "EA DATA. SF") == 0 ||
           std::strcmp(name, "WP ROOT. SF") == 0;
}

void MarkAll() {
    ZeroMarkedCounters();
    ForEachTouchable(true, [](int e) {
        // Nothing tests for a safe mark here, so a safe-marked entry turns into a marked and
        // counted one.
        if (fileList.marks[e] != kMarkErased) MarkEntry(e);
    });
}

void ClearMarks() {
    ZeroMarkedCounters();
    ForEachTouchable(true, [](int e) {
        if (fileList.marks[e] != kMarkErased) fileList.marks[e] = kMarkBlank;
    });
}

void InverseMarks() {
    ZeroMarkedCounters();
    const uint8_t setMark = SetMarkChar();
    ForEachTouchable(true, [setMark](int e) {
        uint8_t& m = fileList.marks[e];
        // A byte that is neither blank nor the set mark, such as a safe or erased one, matches
        // neither branch and stays. Blanking needs no subtraction, since the counters were zeroed
        // before the walk.
        if (m == kMarkBlank)
            MarkEntry(e);
        else if (m == setMark)
            m = kMarkBlank;
    });
}

void MarkByAttribute(uint8_t bit) {
    const uint8_t setMark = SetMarkChar();
    ForEachTouchable(false, [bit, setMark](int e) {
        const uint8_t m = fileList.marks[e];
        // Entries that already have the set mark are passed over because the counters were not
        // reset. A safe-marked entry with the bit does become marked.
        if ((AttrByte(e) & bit) && m != kMarkErased && m != setMark) MarkEntry(e);
    });
}

void RunMarkItem(MarkItem item) {
    switch (item) {
        case MarkItem::MarkAll: MarkAll(); break;
        case MarkItem::Clear: ClearMarks(); break;
        case MarkItem::Inverse: InverseMarks(); break;
        case MarkItem::Archive: MarkByAttribute(kAttrArchive); break;
        case MarkItem::Hidden: MarkByAttribute(kAttrHidden); break;
        case MarkItem::Readonly: MarkByAttribute(kAttrReadOnly); break;
        case MarkItem::System: MarkByAttribute(kAttrSystem); break;
        case MarkItem::PutSafe: PutSafeMarks(); break;
        case MarkItem::GetSafe: GetSafeMarks(); break;
        case MarkItem::Quit: break;
    }
}
