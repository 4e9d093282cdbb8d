// Memory path of the list: raw blocks, the text arena and the out-of-memory report.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "console/messages.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "platform/terminal/console.h"

namespace {
// Counts down by one per attempt: FailAllocationsAfter(2) lets two allocations pass (2, 1, 0),
// then the third and all later ones fail until a new value is set.
int allocationsBeforeFailure = -1;  // tests: < 0 never fails

bool InjectedFailure() {
    if (allocationsBeforeFailure < 0) return false;
    if (allocationsBeforeFailure == 0) return true;
    --allocationsBeforeFailure;
    return false;
}
}  // namespace

void FailAllocationsAfter(int n) { allocationsBeforeFailure = n; }

void* ReallocRaw(void* p, size_t bytes) {
    if (InjectedFailure()) return nullptr;
    // A size of 0 becomes 1, because realloc with 0 may free the block and return null, which
    // would look like a failure. On a real failure the old block stays valid and still belongs to
    // the caller.
    return std::realloc(p, bytes ? bytes : 1);
}
void FreeRaw(void* p) { std::free(p); }

void* Allocate(size_t n) {
    void* p = InjectedFailure() ? nullptr : std::malloc(n ? n : 1);
    if (!p) ReportNoMemory();
    return p;
}

void ReportNoMemory() {
    if (fileListHooks.reportNoMemory) {
        fileListHooks.reportNoMemory();
        return;
    }
    if (!host::ConsoleIsOpen()) {
        std::fputs("Request canceled: Not enough memory\n", stderr);
        return;
    }
    const uint8_t attr = Attr(Role::INPUT);
    const int inner = screenState.screenCols - 2;
    FillCells(' ', inner, attr, Pos(1, 1));
    FillCells(' ', inner, attr, Pos(2, 1));
    DrawBox(0, 0, 3, screenState.screenCols - 1, attr);
    ShowMessage("Request canceled");
    AskContinue("Not enough memory");
}

// Chunks are large enough that the waste at a chunk's end is noise, small enough that a short list
// does not reserve much.
TextRef TextArena::Take(size_t bytes) {
    // A block never spans two chunks, so a larger one cannot be stored. 0 is the failure answer
    // here and nothing is reported; CopyText does that, once.
    if (bytes > kChunkBytes) return 0;
    if (bytes > left_) {
        if (used_ == kMaxChunks) return 0;
        // Slot 0 stays null so that chunk numbers start at 1 and no valid reference is 0. The new
        // chunk goes to index used_ + 1, which needs used_ + 2 slots: 16 slots hold chunks 1 to
        // 15, and at used_ = 15 the test 17 > 16 doubles the table.
        if (used_ + 2 > slots_) {
            const size_t want = slots_ ? slots_ * 2 : 16;
            void* grown = ReallocRaw(chunks_, want * sizeof(char*));
            if (!grown) return 0;
            chunks_ = static_cast<char**>(grown);
            chunks_[0] = nullptr;
            slots_ = want;
        }
        char* chunk = InjectedFailure() ? nullptr : static_cast<char*>(std::malloc(kChunkBytes));
        if (!chunk) return 0;
        // used_ moves only once the chunk exists, so a failed malloc leaves the arena as it was,
        // at most with a larger table.
        chunks_[++used_] = chunk;
        left_ = kChunkBytes;
    }
    const size_t offset = kChunkBytes - left_;
    left_ -= bytes;
    taken_ += bytes;
    return static_cast<TextRef>(used_ << kOffsetBits | offset);
}

// Every TextRef handed out before is invalid afterwards. An empty arena may be released too: the
// loop does not run and free accepts null.
void TextArena::Release() {
    for (size_t c = 1; c <= used_; ++c) std::free(chunks_[c]);
    std::free(chunks_);
    chunks_ = nullptr;
    used_ = slots_ = left_ = taken_ = 0;
}

namespace {
// A block: the text (plus suffix) and its 0.
TextRef NewBlock(std::string_view text, char suffix) {
    const size_t n = text.size() + (suffix ? 1 : 0);
    const TextRef r = fileList.texts.Take(n + 1);
    if (!r) return 0;
    char* b = fileList.texts.At(r);
    std::memcpy(b, text.data(), text.size());
    if (suffix) b[text.size()] = suffix;
    b[n] = 0;
    return r;
}

int CopyText(std::string_view text, char suffix, TextRef& slot) {
    // A filled slot counts as success and its text is not compared, so a caller that keeps its
    // slot shares one block among several entries.
    if (slot) return 1;
    const TextRef r = NewBlock(text, suffix);
    if (!r) {
        ReportNoMemory();
        return 0;
    }
    slot = r;
    return 1;
}
}  // namespace

int CopyName(std::string_view text, TextRef& slot) { return CopyText(text, 0, slot); }
int CopyPath(std::string_view dir, TextRef& slot) { return CopyText(dir, '\\', slot); }

int SetEntryName(int i, std::string_view text) {
    if (i < 0 || i >= fileList.entryCount) return 0;
    // Must start at 0, or CopyText would take it as filled. The entry's slot changes only after
    // the copy succeeded, so running out of memory keeps the old name; the replaced block stays in
    // the arena until Release.
    TextRef fresh = 0;
    if (!CopyName(text, fresh)) return 0;
    fileList.names[i] = fresh;
    return 1;
}
