/*
 * Limits how often a running load calls the progress hook: the outermost scope starts the clock
 * and the count in loadState.progress, and the folder and entry notes made inside it go through
 * one shared time check.
 */
#include "filelist/load_progress.h"

#include <chrono>
#include <string>

#include "filelist/file_list.h"
#include "filelist/loader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kEntriesPerLook = 512;

void Look() {
    LoadProgress& p = loadState.progress;
    p.sinceLook = 0;
    const Clock::time_point now = Clock::now();
    // With quiet 500 ms and interval 100 ms, a report at 620 ms sets nextShow to 720 ms, and looks
    // before that stay silent.
    if (now - p.start < p.quiet || now < p.nextShow) return;
    p.nextShow = now + p.interval;
    if (loadHooks.progress) loadHooks.progress(fileList.entryCount - p.startCount, p.folder);
}

}  // namespace

LoadProgressScope::LoadProgressScope() {
    LoadProgress& p = loadState.progress;
    if (p.depth++ > 0) return;
    p.start = Clock::now();
    p.nextShow = p.start;
    p.startCount = fileList.entryCount;
    p.sinceLook = 0;
    p.folder.clear();
}

LoadProgressScope::~LoadProgressScope() { --loadState.progress.depth; }

void NoteLoadFolder(std::string_view folder) {
    LoadProgress& p = loadState.progress;
    if (p.depth == 0 || !loadHooks.progress) return;
    p.folder.assign(folder);
    Look();
}

void NoteLoadEntry() {
    LoadProgress& p = loadState.progress;
    if (++p.sinceLook < kEntriesPerLook || p.depth == 0 || !loadHooks.progress) return;
    Look();
}
