#pragma once
// Loading: a ListSpec (paths with wildcards and packed lists of drives, directories, names and
// extensions, "@" list files, /D /T /S options) turned into FileList entries.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kRefreshSpecMax = 260;  // the refresh text, a final blank not counted
constexpr size_t kPathMax = 4095;        // longest full path the loader builds (the host's limit)

// Load modes.
enum LoadMode : int { kLoadAdd = 0, kLoadStartUp = 1, kLoadRefresh = 2 };

// The clock and counts of the load that runs (load_progress.h).
struct LoadProgress {
    int depth = 0;                                  // loads running, nested ones included
    std::chrono::steady_clock::time_point start;    // of the outermost
    std::chrono::steady_clock::time_point nextShow; // the hook is not called again before
    int startCount = 0;                             // entries in the list when it began
    unsigned sinceLook = 0;                         // entries added since the clock was read
    std::string folder;                             // the folder being searched
    std::chrono::milliseconds quiet{500};           // no report for a load shorter than this
    std::chrono::milliseconds interval{100};        // between two reports
};

struct LoadState {
    std::string refreshSpec;   // every token loaded so far, each followed by one blank
    int subtreeSearch = 0;     // 1: search every directory below too
    std::string searchPattern; // "\*.C" and the like, or empty for a whole directory
    int chdirCount = 0;        // full paths expanded while CHANGECURDIR is "Y"
    std::string chdirPath;     // the last of them
    int searchDepth = 0;       // level below the starting directory of a subtree search
    uint64_t skippedDirs = 0;  // directories left out after a media error the user skipped
    LoadProgress progress;
};
extern LoadState loadState;

// Outside services the loader reports to; each may be null.
struct LoadHooks {
    // "@name": reads a list file (1 read, 0 not read, -1 stopped on the user's "N").
    int (*readList)(std::string_view name) = nullptr;
    // A message with a key wait ("Refresh string too long, truncated").
    void (*askContinue)(std::string_view message) = nullptr;
    // At start-up, a loaded path in double quotes goes to the line editor's history.
    void (*historyAdd)(std::string_view text) = nullptr;
    // Entries were added: the window goes back to the top.
    void (*entriesAdded)() = nullptr;
    // The list is empty after loading pattern: the "No files!!" box.
    void (*noFiles)(std::string_view pattern, int atStart) = nullptr;
    // A path that cannot be loaded for a reason of its own (too long): told once per path.
    void (*pathRefused)(std::string_view path, std::string_view reason) = nullptr;
    // A path that cannot be made full (no such drive or directory); the load skips it silently
    // unless this is set.
    void (*pathUnresolved)(std::string_view path) = nullptr;
    // A load running for more than about half a second: the entries it found so far and the folder
    // it is searching (a DOS path), at most about ten times a second.
    void (*progress)(int entriesFound, std::string_view folder) = nullptr;
};
extern LoadHooks loadHooks;

// Tests: the state and hooks back to their start values.
void ResetLoadState();

// One token of a ListSpec.
struct SpecToken {
    std::string text;     // without quotes
    bool quoted = false;
};
// Splits a ListSpec: tokens end at a blank; a token that starts with a double quote runs to the next
// one (or the end) and the character after the closing quote is skipped; empty tokens are dropped;
// an unquoted text after the last blank is ignored.
std::vector<SpecToken> SplitListSpec(std::string_view text);

// Runs a whole ListSpec. Mode 1 answers tried + loaded (0 no path tokens, 1 nothing loaded,
// 2 something loaded); modes 0 and 2 answer loaded (0 or 1).
int LoadSpec(std::string_view text, int mode);
// The text after the slash of an option: D 0, T 1, S 2, anything else -1 (ignored).
int ApplyOption(std::string_view opt);
// Adds a token and a blank to refreshSpec unless that would pass kRefreshSpecMax.
void AppendRefresh(std::string_view token);

// Expands one path token and loads every path it stands for; 1 when the list is not empty after.
int ExpandSpec(std::string_view token, int atStart);
// The paths a token stands for, in load order. dirExists answers whether a pattern
// ("C:\X\MY.DIR.NAME\*") finds something, so that a directory whose name holds dots is loaded whole.
// Stops after kExpandedPathsMax + 1 paths: a short token of long lists would otherwise stand for
// millions of paths, and ExpandSpec refuses a token with more than kExpandedPathsMax.
constexpr size_t kExpandedPathsMax = 1024;
std::vector<std::string> ExpandCombinations(std::string_view token,
                                            bool (*dirExists)(std::string_view pattern));

// Makes a path absolute and canonical in place; 0 success, 1 failure.
int MakeFullPath(std::string& p);
// Loads one full path (start-up uses it too); 1 when the list holds an entry afterwards.
int LoadStartDirectory(std::string_view fullPath, int atStart);
void TrimBackslash(std::string& p);
// Splits p into the directory (left in p) and loadState.searchPattern; 1 means abandon.
int SplitPattern(std::string& p);
// Searches one directory and, in tree mode, those below it; 1 done, 0 abandoned. after: the
// directory searched once this subtree is done, if any (its names are read ahead meanwhile).
int SearchDir(const std::string& d, const std::string& after = {});
