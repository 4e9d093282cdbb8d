/*
 * Applies a profile's text to the settings and reports the lines that were refused. ReadProfile
 * does the reading for both routes: LoadProfile reports on standard output, for use before the
 * screen is taken, and ReadTypedProfile on the message row. For hard profiling the settings are
 * changed first, and HardProfile then works on the target.
 */
#include "control/load_profile.h"

#include <cstdio>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/messages.h"
#include "control/hard_profile.h"
#include "platform/terminal/console.h"
#include "platform/files/dos.h"
#include "platform/files/host_path_files.h"
#include "platform/files/program_dir.h"
#include "platform/terminal/terminal_wait_key.h"
#include "settings/profile_reader.h"

namespace {

// Before the screen is taken the key is read from the terminal itself; a console that is already
// open (a test's) gives it through the keyboard.
void PressAnyKeyBeforeScreen() {
    std::printf("\nPress any key to continue...\n");
    std::fflush(stdout);
    if (host::ConsoleIsOpen())
        GetKey();
    else
        host::WaitKeyBeforeScreen();
}

// The first few refused lines are named on the message row, the rest counted.
constexpr size_t kRefusalsNamed = 3;

void TellRefusalsOnScreen(const std::string& typed, const std::vector<ProfileRefusal>& refused) {
    // With five refused lines, three are shown one by one and the last prompt says "2 more".
    for (size_t i = 0; i < refused.size() && i < kRefusalsNamed; ++i) {
        ShowMessage(typed + " line " + std::to_string(refused[i].line) + ": " + refused[i].reason);
        AskContinue("Profile line refused");
    }
    if (refused.size() > kRefusalsNamed)
        AskContinue(std::to_string(refused.size() - kRefusalsNamed) + " more profile lines refused");
}

}  // namespace

int ReadProfile(std::string_view hostPath, std::vector<ProfileRefusal>* refused) {
    std::string text;
    // A failed read returns before the settings or *refused are touched, which lets
    // ReadTypedProfile try a second path with a clean list.
    if (host::ReadHostRegularFile(hostPath, text, kProfileFileMax) != 0) return 0;
    std::vector<ProfileRefusal> lines = ApplyProfileText(text);
    if (refused) *refused = std::move(lines);
    return 1;
}

int LoadProfile(const char* target, std::string_view profilePath, bool hard) {
    const std::string path(profilePath);
    std::vector<ProfileRefusal> refused;
    if (!ReadProfile(profilePath, &refused)) {
        if (!target) return 1;
        std::printf("Profile file %s not found\n", path.c_str());
        if (hard) return -1;
        PressAnyKeyBeforeScreen();
        return 0;
    }
    // Refused lines are not a failure: the accepted ones stay applied, soft still answers 0 and
    // hard goes on to HardProfile. Without a target the refusals are dropped silently.
    if (target && !refused.empty()) {
        for (const ProfileRefusal& r : refused)
            std::printf("Profile %s line %d refused: %s\n", path.c_str(), r.line, r.reason.c_str());
        if (!hard) PressAnyKeyBeforeScreen();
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
    std::vector<ProfileRefusal> refused;
    int read = 0;
    if (typed.substr(0, 2) == "~/") {
        const std::string home = host::HomeDirectory();
        // Dropping only the "~" keeps the slash, so "~/a.pro" with home "/home/u" becomes
        // "/home/u/a.pro". An empty home reads nothing, since the path would otherwise start at
        // the root.
        read = !home.empty() && ReadProfile(home + std::string(typed.substr(1)), &refused);
    } else {
        std::string hostPath;
        // The drive path wins when both readings would work; the host path is tried if mapping or
        // reading the first one fails.
        read = (host::DosPathToHost(typed, hostPath) == 0 && ReadProfile(hostPath, &refused)) ||
               (!typed.empty() && typed.front() == '/' && ReadProfile(typed, &refused));
    }
    if (read) TellRefusalsOnScreen(std::string(typed), refused);
    return read;
}
