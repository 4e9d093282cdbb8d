#include "ops/run_writes.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "filelist/file_list.h"
#include "platform/files/dos.h"
#include "view/entry_format.h"

namespace {

size_t Key(const std::string& path) { return std::hash<std::string>{}(host::UpperCaseName(path)); }

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// a and b name one file: the same folder (without regard to case) and the same stored name. The
// stored spelling is read from the folder, since a file system that ignores case finds a file under
// any spelling, and hands out another file number for each.
std::string_view LastName(const std::string& path) {
    return std::string_view(path).substr(path.rfind('\\') + 1);
}

bool SameStoredFile(const std::string& a, const std::string& b) {
    if (!host::NamesEqualNoCase(Folder(a), Folder(b))) return false;
    if (LastName(a) == LastName(b)) return true;
    std::string storedA, storedB;
    return host::DosStoredName(a, storedA) == 0 && host::DosStoredName(b, storedB) == 0 && storedA == storedB;
}

// The entry's file is gone: it stays in the list with the erased mark, out of the totals and the
// marked counters.
void MarkGone(int e) {
    FileList& f = fileList;
    if (f.marks[e] == kMarkErased) return;
    // Only the visible entries are counted as marked.
    if (IsMarked(e) && f.listed[e]) UnmarkCount(e);
    f.totalBytes -= Size(e);
    f.totalAllocBytes -= AllocSize(e);
    f.marks[e] = kMarkErased;
}

}  // namespace

void RunWrites::Wrote(const std::string& target) { written_.push_back(target); }

bool RunWrites::WroteFileAt(const std::string& target) const {
    for (; indexedWrites_ < written_.size(); ++indexedWrites_)
        index_.emplace(Key(written_[indexedWrites_]), static_cast<uint32_t>(indexedWrites_));
    const auto [from, to] = index_.equal_range(Key(target));
    for (auto it = from; it != to; ++it) {
        const std::string& w = written_[it->second];
        if (!host::NamesEqualNoCase(w, target)) continue;
        if (w == target || SameStoredFile(w, target)) return true;
    }
    return false;
}

void RunWrites::ForgetReplaced(const std::string& target, int keep) {
    std::string path;
    if (!indexed_) {
        indexed_ = true;
        for (int e = 0; e < fileList.entryCount; ++e) {
            if (!IsFile(e) || fileList.marks[e] == kMarkErased) continue;
            EntryFullPath(path, e);
            entries_.emplace_back(Key(path), e);
        }
        std::sort(entries_.begin(), entries_.end());
    }
    const size_t key = Key(target);
    for (auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(key, -1));
         it != entries_.end() && it->first == key; ++it) {
        const int e = it->second;
        if (e == keep || fileList.marks[e] == kMarkErased) continue;
        // Entries moved since the index was made are checked under the path they have now.
        EntryFullPath(path, e);
        if (host::NamesEqualNoCase(path, target) && SameStoredFile(path, target)) MarkGone(e);
    }
}
