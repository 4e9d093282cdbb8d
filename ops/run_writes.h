#pragma once
// What one copy or move run has written: so that the run never replaces a file it wrote itself (two
// marked files of one name, or case twins such as case.txt and CASE.TXT, must not collapse into
// one), and so that no list entry goes on standing for a file the run replaced.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class RunWrites {
public:
    // After target was written: made, replaced or moved to.
    void Wrote(const std::string& target);
    // True when target names a file this run wrote. Names are compared as their folders store them,
    // so a spelling that differs only in case counts where a lookup of it finds that file.
    bool WroteFileAt(const std::string& target) const;
    // After target, which existed, was replaced by the file of entry keep moved there: every other
    // entry that named the old file is marked gone, as an erased one is, and leaves the counters.
    // (A copy shows the new file's figures in the replaced file's entry instead.)
    void ForgetReplaced(const std::string& target, int keep);

private:
    // Written targets as given, in the order written, and their places by the hash of their
    // upper-case spelling: the index is brought up to date when a look needs it, since most runs
    // write many files and look for few.
    std::vector<std::string> written_;
    mutable std::unordered_multimap<size_t, uint32_t> index_;
    mutable size_t indexedWrites_ = 0;
    // The list's files by the hash of the upper-case spelling of their full paths, sorted; made
    // when first needed (a replace is rare, a list may hold a million entries).
    std::vector<std::pair<size_t, int>> entries_;
    bool indexed_ = false;
};
