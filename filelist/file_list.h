#pragma once
// The one in-memory list of loaded files.
//
// Structure of arrays indexed by a stable entry number (load order). Nothing but `order` is ever
// permuted; sorting, filtering and marking leave every other slot of an entry where it is.
//
// Memory: a list of a million entries must stay small, so
//  - every array is an EntryArray: a plain malloc'd block grown with realloc. `capacity` follows the
//    512-entry steps, but the block underneath is reserved geometrically (x1.5), so a load of n
//    entries copies O(n) bytes in total instead of O(n^2 / 512). Reserved but unused tail pages are
//    never touched, so they cost address space, not resident memory.
//  - name and path texts are blocks (the text and its 0, nothing more) carved from a chunked arena
//    owned by the list (TextArena), not one heap allocation each, and an entry names its blocks by
//    32-bit references instead of pointers. A path block is shared by all entries one search step
//    found in one directory. Blocks are freed all at once by ClearList, which is also why a shared
//    path block is "freed once" by construction. A changed name gets a new block; the old one stays
//    in the arena until the list is cleared.
//  - dates and times are kept as the 16-bit packed words the directory search reports them in.
#include <cstddef>
#include <cstdint>
#include <string_view>

// A growable array of trivially copyable elements whose growth reports failure instead of throwing.
template <class T>
class EntryArray {
public:
    EntryArray() = default;
    EntryArray(const EntryArray&) = delete;
    EntryArray& operator=(const EntryArray&) = delete;
    ~EntryArray() { Free(); }

    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }
    size_t size() const { return count_; }      // usable elements (the list's capacity, or +1)
    bool exists() const { return data_ != nullptr; }

    // Makes the array hold newCount elements, keeping the contents. 1 on success; 0 when memory ran
    // out, with the array left exactly as it was. New elements are not initialised.
    int Resize(size_t newCount);
    void Free();

private:
    T* data_ = nullptr;
    size_t count_ = 0;
    size_t reserved_ = 0;
};

// A text block of the list's arena: the chunk number in the high bits, the offset inside the chunk
// in the low ones; 0 is no block.
using TextRef = uint32_t;

// Arena of text blocks. Blocks never move and live until Release, so a pointer to one stays good
// while the list grows.
class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena() { Release(); }

    // Blocks are cut from chunks of this size; none is larger. References reach 4 GiB of text.
    static constexpr int kOffsetBits = 18;
    static constexpr size_t kChunkBytes = size_t{1} << kOffsetBits;
    static constexpr size_t kMaxChunks = (size_t{1} << (32 - kOffsetBits)) - 1;  // chunk 0 is never used

    // A block of `bytes` bytes (at most kChunkBytes), or 0 when memory or the references ran out
    // (nothing is reported here).
    TextRef Take(size_t bytes);
    char* At(TextRef r) const { return r ? chunks_[r >> kOffsetBits] + (r & (kChunkBytes - 1)) : nullptr; }
    void Release();
    size_t BytesReserved() const { return used_ * kChunkBytes; }
    size_t BytesTaken() const { return taken_; }

private:
    char** chunks_ = nullptr;  // chunks_[1 .. used_]; slot 0 stays empty so that no block is 0
    size_t used_ = 0;
    size_t slots_ = 0;
    size_t left_ = 0;          // free bytes at the end of the last chunk
    size_t taken_ = 0;
};

// What AddEntry needs from one directory-search match (the level-1 record, host independent so that
// list files and tests can add entries without a directory search).
struct EntryData {
    uint16_t createDate = 0, createTime = 0;
    uint16_t accessDate = 0, accessTime = 0;
    uint16_t writeDate = 0, writeTime = 0;
    uint64_t size = 0;
    uint64_t allocSize = 0;
    uint32_t attributes = 0;
    std::string_view name;
};

// Attribute bits of the attribute word.
enum : uint32_t {
    kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04, kAttrDirectory = 0x10, kAttrArchive = 0x20,
};
constexpr uint8_t kMarkBlank = 0x20;   // not marked
constexpr uint8_t kMarkErased = '*';   // its file has been erased
constexpr uint8_t kListed = 0x20;      // listed[i] of a shown entry; 0 when unlisted
constexpr int kListStep = 512;         // growth step of the arrays

struct FileList {
    // Per-entry arrays, all indexed by entry number.
    EntryArray<TextRef> names;        // capacity + 1 slots; names[entryCount] is 0
    EntryArray<TextRef> paths;        // capacity + 1 slots; directory text ending in '\', shared
    EntryArray<uint8_t> marks;        // blank, the SETMARK character, the SAFECHAR character or '*'
    EntryArray<uint8_t> listed;       // 0x20 shown, 0 unlisted
    EntryArray<uint32_t> attributes;
    EntryArray<uint16_t> writeDates, createDates, accessDates;  // packed dates
    EntryArray<uint16_t> writeTimes, createTimes, accessTimes;  // packed times
    EntryArray<uint64_t> sizes;
    EntryArray<uint64_t> allocSizes;
    EntryArray<uint32_t> order;       // order[p] = entry at display position p
    EntryArray<uint32_t> orderPos;    // inverse of order; written by the sorter only

    TextArena texts;                  // every name and path block

    int32_t capacity = 0;             // 512 after AllocList, +512 per growth, 0 when freed
    int32_t entryCount = 0;
    int32_t orderCount = 0;           // always equals entryCount
    int32_t fileCount = 0;            // entries that are not directories
    int32_t unlistedDirs = 0;
    int32_t unlistedFiles = 0;        // unlisted entries that are not directories
    int32_t unlistedCount = 0;        // unlistedDirs + unlistedFiles
    uint64_t unlistedBytes = 0;
    uint64_t unlistedAllocBytes = 0;
    uint64_t totalBytes = 0;          // every entry ever added since AllocList
    uint64_t totalAllocBytes = 0;
    int32_t markedFiles = 0;
    int32_t markedDirs = 0;
    uint64_t markedBytes = 0;

    // The number of entries the list view shows (display positions 0 .. visibleCount()-1).
    int32_t visibleCount() const { return orderCount - unlistedCount; }
};
extern FileList fileList;

// Hooks into subsystems that are built on top of the list. Each may be null.
struct FileListHooks {
    // After ClearList: the view sets usedLast to -1 and moves the cursor to the top.
    void (*listCleared)() = nullptr;
    // Last step of RecountMarks: usedLast, cursor to the top, redraw.
    void (*marksRecounted)() = nullptr;
    // The out-of-memory report; when null a line goes to standard error.
    void (*reportNoMemory)() = nullptr;
};
extern FileListHooks fileListHooks;

// ---- lifecycle -------------------------------------------------------------------------------
// Creates the empty list with capacity 512. 1 on success; 0 after reporting the shortage.
int AllocList();
// Appends one entry found in directory dir (without its trailing backslash). sharedPath is the
// caller's path block for this directory: 0 makes a new one, which later entries then share.
// 1 on success, 0 when memory ran out (reported; the entry is not added).
int AddEntry(std::string_view dir, const EntryData& r, TextRef& sharedPath);
// Entry e takes the sizes, attribute word and dates of r (its name stays); the totals and the marked
// bytes follow the new size.
void RefreshEntryData(int e, const EntryData& r);
// Frees everything; capacity becomes 0. Does nothing on a list whose creation failed.
void ClearList();
// Tests: clear the list, the counters and the hooks.
void ResetFileList();

// ---- marks -----------------------------------------------------------------------------------
void MarkEntry(int i);
void UnmarkCount(int i);          // counters only; the caller sets marks[i]
void RecountMarks();              // counts the marks of the visible entries only
void CountVisibleMarks();         // RecountMarks without its redraw
int IsMarked(int i);
int IsMarkedFile(int i);
int IsFile(int i);
uint8_t AttrByte(int i);
uint8_t SetMarkChar();            // the SETMARK character of the settings (0x10 by default)

// ---- plain reads -----------------------------------------------------------------------------
inline const char* Text(TextRef r) { return fileList.texts.At(r); }
inline const char* Name(int i) { return Text(fileList.names[i]); }
inline const char* Path(int i) { return Text(fileList.paths[i]); }
inline uint64_t Size(int i) { return fileList.sizes[i]; }
inline uint64_t AllocSize(int i) { return fileList.allocSizes[i]; }
inline uint32_t WriteDate(int i) { return fileList.writeDates[i]; }
inline uint32_t WriteTime(int i) { return fileList.writeTimes[i]; }
inline uint32_t CreateDate(int i) { return fileList.createDates[i]; }
inline uint32_t CreateTime(int i) { return fileList.createTimes[i]; }
inline uint32_t AccessDate(int i) { return fileList.accessDates[i]; }
inline uint32_t AccessTime(int i) { return fileList.accessTimes[i]; }

// ---- memory ----------------------------------------------------------------------------------
// Heap block of n bytes (free with std::free), or null after ReportNoMemory.
void* Allocate(size_t n);
// Resizes an array to newCount elements keeping its contents; on failure reports, leaves the array
// as it was and answers 0.
template <class T>
int GrowArray(EntryArray<T>& a, size_t newCount);
// Stores a new block holding text in slot, unless the slot already holds one. 1 or 0.
int CopyName(std::string_view text, TextRef& slot);
// As CopyName; the block holds the text followed by a backslash.
int CopyPath(std::string_view dir, TextRef& slot);
// Gives entry i a new name (a rename): a new block, the old one stays until ClearList. 1 or 0.
int SetEntryName(int i, std::string_view text);
// "Request canceled" / "Not enough memory".
void ReportNoMemory();
// Tests: after n more successful allocations of the list, every allocation fails (n < 0: never).
void FailAllocationsAfter(int n);

// ---- template definitions --------------------------------------------------------------------
void* ReallocRaw(void* p, size_t bytes);  // null on failure, p untouched
void FreeRaw(void* p);

template <class T>
int EntryArray<T>::Resize(size_t newCount) {
    if (newCount > reserved_) {
        size_t want = reserved_ + reserved_ / 2;
        if (want < newCount) want = newCount;
        T* p = static_cast<T*>(ReallocRaw(data_, want * sizeof(T)));
        if (!p) {
            // Retry with the exact size before giving up: the geometric step may be what fails.
            want = newCount;
            p = static_cast<T*>(ReallocRaw(data_, want * sizeof(T)));
            if (!p) return 0;
        }
        data_ = p;
        reserved_ = want;
    }
    count_ = newCount;
    return 1;
}

template <class T>
void EntryArray<T>::Free() {
    FreeRaw(data_);
    data_ = nullptr;
    count_ = reserved_ = 0;
}

template <class T>
int GrowArray(EntryArray<T>& a, size_t newCount) {
    if (a.Resize(newCount)) return 1;
    ReportNoMemory();
    return 0;
}
