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

// Chunks are large enough that the per-chunk header is noise, small enough that a short list does
// not reserve much.
struct TextArena::Chunk {
    Chunk* next;
    size_t size;
};
namespace {
constexpr size_t kChunkBytes = 256 * 1024;
}

char* TextArena::Take(size_t bytes) {
    if (bytes > left_) {
        size_t payload = bytes > kChunkBytes ? bytes : kChunkBytes;
        void* raw = InjectedFailure() ? nullptr : std::malloc(sizeof(Chunk) + payload);
        if (!raw) return nullptr;
        Chunk* c = static_cast<Chunk*>(raw);
        c->next = head_;
        c->size = payload;
        head_ = c;
        next_ = reinterpret_cast<char*>(c + 1);
        left_ = payload;
        reservedBytes_ += sizeof(Chunk) + payload;
    }
    char* p = next_;
    next_ += bytes;
    left_ -= bytes;
    return p;
}

void TextArena::Release() {
    while (head_) {
        Chunk* n = head_->next;
        std::free(head_);
        head_ = n;
    }
    next_ = nullptr;
    left_ = 0;
    reservedBytes_ = 0;
}

namespace {
// Padded block: L bytes of blanks with a 0 at L-1, the text (plus suffix) and its 0 at the start,
// one spare byte after L.
char* NewPaddedBlock(std::string_view text, char suffix) {
    size_t n = text.size() + (suffix ? 1 : 0);
    size_t total = PaddedBlockSize(n);
    char* b = fileList.texts.Take(total);
    if (!b) return nullptr;
    size_t L = total - 1;
    std::memset(b, ' ', L);
    b[L - 1] = 0;
    b[L] = 0;
    std::memcpy(b, text.data(), text.size());
    if (suffix) b[text.size()] = suffix;
    b[n] = 0;
    return b;
}

int CopyText(std::string_view text, char suffix, char*& slot) {
    if (slot) return 1;
    char* b = NewPaddedBlock(text, suffix);
    if (!b) {
        ReportNoMemory();
        return 0;
    }
    slot = b;
    return 1;
}
}  // namespace

int CopyName(std::string_view text, char*& slot) { return CopyText(text, 0, slot); }
int CopyPath(std::string_view dir, char*& slot) { return CopyText(dir, '\\', slot); }

int SetEntryName(int i, std::string_view text) {
    if (i < 0 || i >= fileList.entryCount) return 0;
    char* fresh = nullptr;
    if (!CopyName(text, fresh)) return 0;
    fileList.names[i] = fresh;
    return 1;
}
