/*
 * Holds the one shared FsState and hands out its search slots by depth; a reference from DepthSlot
 * goes stale when a deeper call grows the vector.
 */
#include "fs/fs_state.h"

FsState fsState;

void ResetFsState() {
    for (host::HDIR h : fsState.depthHandles)
        if (h) host::DosFindClose(h);
    if (fsState.searchHandle) host::DosFindClose(fsState.searchHandle);
    fsState = FsState{};
}

host::HDIR& DepthSlot() {
    if (fsState.searchDepth < 0) fsState.searchDepth = 0;
    auto depth = static_cast<size_t>(fsState.searchDepth);
    if (depth >= fsState.depthHandles.size()) fsState.depthHandles.resize(depth + 16, 0);
    return fsState.depthHandles[depth];
}
