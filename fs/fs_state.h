#pragma once
// State shared by the file-system service wrappers, the critical-error reporter and the loaders.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/dos.h"

struct LongNameSlot {
    char drive = 0;          // drive letter, or 0 for a share
    int result = 1;          // 0 long names accepted, 1 refused, 5 no answer (access denied)
    std::string share;       // "\\SERVER\SHARE\" for a share (up to 35 characters kept)
};

struct FsState {
    int lastRc = 0;                    // last return code a wrapper recorded; CritError consumes it
    int critDrive = 0;                 // drive of the next critical error, 0 = A
    std::string critPath;              // the file or folder the next critical error is about
    host::HDIR searchHandle = 0;       // handle of the search opened (or continued) last
    // Open search handle of each level of a subtree search, indexed by searchDepth. Grows as deep as
    // the tree goes: no fixed number of levels caps a subtree search.
    std::vector<host::HDIR> depthHandles = std::vector<host::HDIR>(64, 0);
    int searchDepth = 0;
    static constexpr int kProbeSlots = 30;
    static constexpr size_t kProbeShareMax = 35;
    std::vector<LongNameSlot> probeSlots;  // remembered LongNameProbe answers, at most kProbeSlots
    int critType = 0;                  // last nonzero code CritError saw
    int critAnswer = 0;                // CritError's last answer (-1: the user gave the operation up)
    int notFoundRepeats = 0;           // consecutive silent retries of code 2
};

extern FsState fsState;

// Tests: closes open searches of the state and starts afresh.
void ResetFsState();

// The slot of depthHandles for searchDepth, grown when needed.
host::HDIR& DepthSlot();
