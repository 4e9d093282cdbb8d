#pragma once
// The folders an erase run deleted whole: the list entries below them went with them and are
// neither asked about nor shown as present.
#include <string>
#include <unordered_map>
#include <unordered_set>

class ErasedFolders {
public:
    // folder: a full DOS path without the trailing backslash.
    void Add(const std::string& folder);
    // Entry e lies somewhere below one of the folders.
    bool Holds(int e);
    // Every entry below one of the folders not yet marked erased becomes so, out of the marks and
    // the totals.
    void MarkEntriesGone();

private:
    std::unordered_set<std::string> folders_;  // each with its trailing backslash
    std::unordered_map<const char*, bool> known_;  // answers per shared path block
};

// Entry e's file (file) or folder is gone: it stays in the list, marked erased, out of the marks
// and the totals.
void MarkEntryErased(int e, bool file);
