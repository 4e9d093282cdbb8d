#include "control/startup_pending.h"

#include <cstdio>

// PENDING(profile reader): LoadProfile(program name, path, 0).
void ReadStartProfile(const std::string& path) { (void)path; }

// PENDING(hard profiling): LoadProfile(target, profile, 1).
int RunHardProfiling(const std::string& profile, const std::string& target) {
    std::printf("Hard profiling is not available in this build\n");
    return -1;
}
