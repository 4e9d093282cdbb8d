// Creating, filling and freeing the list, and the marked counters.
#include "filelist/file_list.h"

#include "filelist/show_switches.h"
#include "settings/settings_block.h"

FileList fileList;
FileListHooks fileListHooks;

namespace {

// Brings every array to `cap` entries (names and paths one slot more), in the order the growth
// step names them; stops at the first failure, which has then been reported.
int SizeArrays(FileList& l, size_t cap) {
    // The extra slot takes the 0 that AddEntry writes behind the newest entry: with cap entries,
    // the last sits at cap - 1 and the 0 at cap.
    return GrowArray(l.names, cap + 1) && GrowArray(l.paths, cap + 1) && GrowArray(l.marks, cap) &&
           GrowArray(l.listed, cap) && GrowArray(l.attributes, cap) && GrowArray(l.writeTimes, cap) &&
           GrowArray(l.createTimes, cap) && GrowArray(l.accessTimes, cap) &&
           GrowArray(l.writeDates, cap) && GrowArray(l.createDates, cap) &&
           GrowArray(l.accessDates, cap) && GrowArray(l.sizes, cap) && GrowArray(l.allocSizes, cap) &&
           GrowArray(l.order, cap) && GrowArray(l.orderPos, cap);
}

void FreeArrays(FileList& l) {
    l.paths.Free();
    l.sizes.Free();
    l.allocSizes.Free();
    l.writeDates.Free();
    l.createDates.Free();
    l.accessDates.Free();
    l.writeTimes.Free();
    l.createTimes.Free();
    l.accessTimes.Free();
    l.order.Free();
    l.orderPos.Free();
    l.marks.Free();
    l.listed.Free();
    l.attributes.Free();
    l.names.Free();
}

}  // namespace

// Read from the settings at each call. An entry counts as marked only while its mark equals the
// present setting, so a changed SETMARK makes older marks stop counting.
uint8_t SetMarkChar() { return static_cast<uint8_t>(Option(Opt::SETMARK)); }

// Starts an empty list with room for kListStep entries. Only the entry counts are reset here; the
// byte totals, filter counts and marked counters are left to ClearList, which therefore belongs
// before a new list.
int AllocList() {
    FileList& l = fileList;
    l.entryCount = l.orderCount = l.fileCount = 0;
    l.capacity = kListStep;
    if (!SizeArrays(l, kListStep)) {
        FreeArrays(l);
        // A capacity of 0 marks the list as not created: AddEntry then refuses entries and
        // ClearList returns at once.
        l.capacity = 0;
        if (fileListHooks.listCleared) fileListHooks.listCleared();
        return 0;
    }
    l.names[0] = 0;
    l.paths[0] = 0;
    return 1;
}

namespace {
// Names, paths, marks and the listed flag are left out, so RefreshEntryData can use this on an
// existing entry without disturbing them.
void StoreEntryFields(FileList& l, int i, const EntryData& r) {
    l.sizes[i] = r.size;
    l.allocSizes[i] = r.allocSize;
    l.attributes[i] = r.attributes;
    l.writeDates[i] = r.writeDate;
    l.writeTimes[i] = r.writeTime;
    l.createDates[i] = r.createDate;
    l.createTimes[i] = r.createTime;
    l.accessDates[i] = r.accessDate;
    l.accessTimes[i] = r.accessTime;
}
}  // namespace

// Answers 1 when the entry was added and 0 when it was not. A sharedPath of 0 is filled with a
// copy of dir; passing the same variable again lets the following entries of that directory share
// the one text.
int AddEntry(std::string_view dir, const EntryData& r, TextRef& sharedPath) {
    FileList& l = fileList;
    if (l.capacity == 0) return 0;  // a list whose creation failed takes nothing
    if (!sharedPath && !CopyPath(dir, sharedPath)) return 0;
    TextRef name = 0;
    if (!CopyName(r.name, name)) return 0;

    // The new entry is written at an index that no count covers yet. The entry counts grow only at
    // the very end, so a failed growth has just the totals and the filter counts to take back.
    const int i = l.entryCount;
    l.order[l.orderCount] = static_cast<uint32_t>(i);
    l.paths[i] = sharedPath;
    l.paths[i + 1] = 0;
    l.names[i] = name;
    l.names[i + 1] = 0;
    StoreEntryFields(l, i, r);
    l.totalBytes += r.size;
    l.totalAllocBytes += r.allocSize;
    l.marks[i] = kMarkBlank;
    l.listed[i] = kListed;

    // Filtering at load. A filtered directory counts as a directory, whichever switch hid it, so
    // that Files (fileCount - unlistedFiles) counts listed files only.
    const ShowSwitches& s = showSwitches;
    const uint32_t a = r.attributes;
    const bool filtered = ((a & kAttrSystem) && !s.showSystem) || ((a & kAttrHidden) && !s.showHidden) ||
                          ((a & kAttrReadOnly) && !s.showReadOnly) || ((a & kAttrDirectory) && !s.showDirs);
    const bool hiddenAsDir = filtered && (a & kAttrDirectory);
    const bool hiddenAsFile = filtered && !hiddenAsDir;
    if (hiddenAsFile) {
        // A filtered entry keeps its slot and its share of the totals. For files the unlisted
        // bytes record how much of the totals is hidden; for directories only their number is
        // recorded.
        l.listed[i] = 0;
        l.unlistedFiles++;
        l.unlistedBytes += r.size;
        l.unlistedAllocBytes += r.allocSize;
    } else if (hiddenAsDir) {
        l.listed[i] = 0;
        l.unlistedDirs++;
    }
    l.unlistedCount = l.unlistedDirs + l.unlistedFiles;

    // Growing when the last slot fills, not at the next call, keeps entryCount below capacity,
    // which the unchecked writes above rely on. With a capacity of 100, the entry stored at index
    // 99 triggers it.
    if (i + 1 == l.capacity) {
        const int newCap = l.capacity + kListStep;
        if (!SizeArrays(l, static_cast<size_t>(newCap))) {
            // The entry is not counted, and neither are its size and filter counts, so the totals
            // still describe exactly the entries in the list.
            l.names[i] = 0;
            l.paths[i] = 0;
            l.totalBytes -= r.size;
            l.totalAllocBytes -= r.allocSize;
            if (hiddenAsFile) {
                l.unlistedFiles--;
                l.unlistedBytes -= r.size;
                l.unlistedAllocBytes -= r.allocSize;
            } else if (hiddenAsDir) {
                l.unlistedDirs--;
            }
            l.unlistedCount = l.unlistedDirs + l.unlistedFiles;
            return 0;
        }
        // Raised only once all the arrays have the new size, so capacity does not promise room
        // that one of them lacks.
        l.capacity = newCap;
        l.paths[i + 1] = 0;
    }
    l.entryCount = i + 1;
    l.orderCount++;
    if (!(a & kAttrDirectory)) l.fileCount++;
    return 1;
}

void ClearList() {
    FileList& l = fileList;
    if (l.capacity == 0) return;
    l.unlistedAllocBytes = l.unlistedBytes = 0;
    l.unlistedDirs = l.unlistedFiles = l.unlistedCount = 0;
    l.totalBytes = l.totalAllocBytes = 0;
    // Every text block lives in the arena: shared path blocks go exactly once, with it.
    l.texts.Release();
    FreeArrays(l);
    l.markedDirs = l.markedFiles = 0;
    l.markedBytes = 0;
    l.capacity = l.entryCount = l.orderCount = l.fileCount = 0;
    // Called last, so the hook finds the list already empty.
    if (fileListHooks.listCleared) fileListHooks.listCleared();
}

void ResetFileList() {
    // The hooks go first, so the ClearList below notifies nobody. As ClearList returns early when
    // the capacity is 0, the lines after it repeat the freeing and zeroing for that case.
    fileListHooks = FileListHooks{};
    ClearList();
    FileList& l = fileList;
    FreeArrays(l);  // a list whose creation failed half-way may still hold arrays
    l.texts.Release();
    l.capacity = l.entryCount = l.orderCount = l.fileCount = 0;
    l.unlistedDirs = l.unlistedFiles = l.unlistedCount = 0;
    l.unlistedBytes = l.unlistedAllocBytes = l.totalBytes = l.totalAllocBytes = 0;
    l.markedFiles = l.markedDirs = 0;
    l.markedBytes = 0;
}

int IsFile(int i) { return (fileList.attributes[i] & kAttrDirectory) ? 0 : 1; }
int IsMarked(int i) { return fileList.marks[i] == SetMarkChar() ? 1 : 0; }
int IsMarkedFile(int i) { return IsFile(i) && IsMarked(i); }
uint8_t AttrByte(int i) { return static_cast<uint8_t>(fileList.attributes[i] & 0xFF); }

// Does not look whether the entry is already marked, so marking it twice counts it twice.
// CountVisibleMarks makes use of this: it zeroes the counters and then calls it for entries that
// already carry the mark.
void MarkEntry(int i) {
    FileList& l = fileList;
    if (IsFile(i))
        l.markedFiles++;
    else
        l.markedDirs++;
    l.markedBytes += l.sizes[i];
    l.marks[i] = SetMarkChar();
}

// Corrects the counters only; the caller replaces the mark. The size must still be the one that
// was counted when the entry was marked.
void UnmarkCount(int i) {
    FileList& l = fileList;
    if (IsFile(i))
        l.markedFiles--;
    else
        l.markedDirs--;
    l.markedBytes -= l.sizes[i];
}

// Rebuilds the counters from the visible part of the display order. A mark on an entry outside it
// stays in place but is not counted.
void CountVisibleMarks() {
    FileList& l = fileList;
    l.markedBytes = 0;
    l.markedFiles = l.markedDirs = 0;
    const uint8_t set = SetMarkChar();
    const int visible = l.visibleCount();
    for (int p = 0; p < visible; ++p) {
        const int e = static_cast<int>(l.order[p]);
        if (l.marks[e] == set) MarkEntry(e);
    }
}

void RecountMarks() {
    CountVisibleMarks();
    if (fileListHooks.marksRecounted) fileListHooks.marksRecounted();
}

void RefreshEntryData(int e, const EntryData& r) {
    FileList& l = fileList;
    const bool marked = IsMarked(e);
    // The old sizes have to come off before StoreEntryFields overwrites them. A marked file that
    // grew from 300 to 500 bytes takes 300 out of the total and marked bytes and puts 500 back,
    // while the number of marked files stays the same.
    l.totalBytes -= l.sizes[e];
    l.totalAllocBytes -= l.allocSizes[e];
    if (marked) l.markedBytes -= l.sizes[e];
    StoreEntryFields(l, e, r);
    l.totalBytes += r.size;
    l.totalAllocBytes += r.allocSize;
    if (marked) l.markedBytes += r.size;
}
