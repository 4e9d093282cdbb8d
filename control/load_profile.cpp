#include "control/load_profile.h"

#include <cstdio>
#include <vector>

#include "console/keyboard.h"
#include "control/hard_profile.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host_path_files.h"
#include "platform/program_dir.h"
#include "platform/terminal_wait_key.h"
#include "settings/profile_reader.h"

int ReadProfile(std::string_view hostPath) {
    std::string text;
    if (host::ReadHostRegularFile(hostPath, text, kProfileFileMax) != 0) return 0;
    ApplyProfileText(text);
    return 1;
}

int LoadProfile(const char* target, std::string_view profilePath, bool hard) {
    if (!ReadProfile(profilePath)) {
        if (!target) return 1;
        const std::string path(profilePath);
        std::printf("Profile file %s not found\n", path.c_str());
        if (hard) return -1;
        std::printf("\nPress any key to continue...\n");
        std::fflush(stdout);
        // Before the screen is taken the key is read from the terminal itself; a console that is
        // already open (a test's) gives it through the keyboard.
        if (host::ConsoleIsOpen())
            GetKey();
        else
            host::WaitKeyBeforeScreen();
        return 0;
    }
    if (!hard) return 0;
    // The marker search reads the program through an 8192-byte buffer.
    std::vector<char> workBuffer(8192);
    return HardProfile(target, profilePath, workBuffer);
}

void ReadStartProfile(const std::string& path) {
    const std::string program = host::ProgramFile();
    LoadProfile(program.c_str(), path, false);
}

int RunHardProfiling(const std::string& profile, const std::string& target) {
    return LoadProfile(target.c_str(), profile, true);
}

int ReadTypedProfile(std::string_view typed) {
    if (typed.substr(0, 2) == "~/") {
        const std::string home = host::HomeDirectory();
        return !home.empty() && ReadProfile(home + std::string(typed.substr(1)));
    }
    std::string hostPath;
    if (host::DosPathToHost(typed, hostPath) == 0 && ReadProfile(hostPath)) return 1;
    return !typed.empty() && typed.front() == '/' && ReadProfile(typed);
}
