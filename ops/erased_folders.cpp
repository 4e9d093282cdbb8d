/*
 * Remembers deleted folders as path prefixes and answers, once per shared path block, whether a
 * list entry lay below one of them.
 */
#include "ops/erased_folders.h"

#include <string_view>

#include "filelist/file_list.h"

void ErasedFolders::Add(const std::string& folder) {
    folders_.insert(folder + '\\');
    // A block answered false earlier may lie below the new folder.
    known_.clear();
}

bool ErasedFolders::Holds(int e) {
    if (folders_.empty()) return false;
    const char* block = Path(e);
    if (block == nullptr) return false;
    // Entries of one folder share their path block: each block is looked at once.
    const auto [at, added] = known_.try_emplace(block, false);
    if (!added) return at->second;
    const std::string_view path(block);
    for (size_t slash = path.find('\\'); slash != std::string_view::npos; slash = path.find('\\', slash + 1)) {
        if (folders_.count(std::string(path.substr(0, slash + 1)))) {
            at->second = true;
            break;
        }
    }
    return at->second;
}

void ErasedFolders::MarkEntriesGone() {
    if (folders_.empty()) return;
    for (int e = 0; e < fileList.entryCount; ++e)
        if (fileList.marks[e] != kMarkErased && Holds(e)) MarkEntryErased(e, IsFile(e) != 0);
}

void MarkEntryErased(int e, bool file) {
    FileList& f = fileList;
    // The old mark is tested before kMarkErased replaces it.
    if (IsMarked(e) && f.listed[e]) UnmarkCount(e);
    f.marks[e] = kMarkErased;
    if (file) {
        f.totalBytes -= Size(e);
        f.totalAllocBytes -= AllocSize(e);
    }
}
