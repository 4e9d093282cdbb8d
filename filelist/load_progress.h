#pragma once
// Progress of a long load: after about half a second the loadHooks.progress hook is called with the
// entries found so far and the folder being searched, at most about ten times a second.
#include <string_view>

// Marks one load (nested loads count as the one around them); the clock starts with the outermost.
class LoadProgressScope {
public:
    LoadProgressScope();
    ~LoadProgressScope();
    LoadProgressScope(const LoadProgressScope&) = delete;
    LoadProgressScope& operator=(const LoadProgressScope&) = delete;
};

// The search is in folder (a DOS directory) now; cheap enough to call for every directory.
void NoteLoadFolder(std::string_view folder);
// An entry was added; looks at the clock only every so many entries.
void NoteLoadEntry();
