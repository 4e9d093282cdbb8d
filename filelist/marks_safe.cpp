#include "filelist/marks_safe.h"

#include "filelist/file_list.h"
#include "settings/settings_block.h"

uint8_t SafeMarkChar() { return static_cast<uint8_t>(Option(Opt::SAFECHAR)); }

void PutSafeMarks() {
    FileList& f = fileList;
    f.markedFiles = 0;
    f.markedDirs = 0;
    f.markedBytes = 0;
    const uint8_t safe = SafeMarkChar();
    const int32_t visible = f.visibleCount();
    for (int32_t p = 0; p < visible; ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (IsMarked(e)) f.marks[e] = safe;
    }
}

void GetSafeMarks() {
    FileList& f = fileList;
    const uint8_t safe = SafeMarkChar();
    const int32_t visible = f.visibleCount();
    for (int32_t p = 0; p < visible; ++p) {
        const int e = static_cast<int>(f.order[p]);
        if (f.marks[e] == safe) MarkEntry(e);
    }
}

void SafeMarkAfterRun(int entry) {
    if (!OptionIs(Opt::SAFEMARK, 'Y') || !IsMarked(entry)) return;
    UnmarkCount(entry);
    fileList.marks[entry] = SafeMarkChar();
}

void TranslateMarkCharacters(uint8_t oldSet, uint8_t oldSafe) {
    FileList& f = fileList;
    const uint8_t set = SetMarkChar(), safe = SafeMarkChar();
    if (set == oldSet && safe == oldSafe) return;
    // One pass over every entry (unlisted ones keep marks too), each byte judged by its old meaning,
    // so that characters that trade places do not run together.
    for (int32_t e = 0; e < f.entryCount; ++e) {
        if (f.marks[e] == oldSet) f.marks[e] = set;
        else if (f.marks[e] == oldSafe) f.marks[e] = safe;
    }
}
