/*
 * Sets up the PROMPT and PATH that child programs inherit, and names the shell to run.
 * PrepareChildEnvironment changes the program's own environment, using ChildPromptValue for the
 * prompt text and HelperFolder for the folder to put first on PATH.
 */
#include "exec/child_environment.h"

#include "platform/terminal/child.h"
#include "platform/terminal/console.h"
#include "platform/files/dos.h"
#include "platform/files/program_dir.h"
#include "settings/settings_block.h"

namespace {

constexpr size_t kPromptEntryMax = 155;  // "PROMPT=" and the value

}  // namespace

// The mark comes first and the cut is made at the end, so an overlong value loses the user's
// prompt text before the mark. Lengths are counted in UTF-8 bytes.
std::string ChildPromptValue(const std::string& dosMark, const char* userPrompt) {
    std::string value = host::Cp437ToUtf8(dosMark);
    value += userPrompt ? userPrompt : "$p$g";
    const size_t room = kPromptEntryMax - std::string("PROMPT=").size();
    if (value.size() > room) {
        // "PROMPT=" takes 7 of the 155 bytes, leaving 148. If a three-byte character starts at
        // byte 147, byte 148 is a continuation byte, so the cut moves back to 147 and drops the
        // character whole.
        size_t cut = room;
        // Never half a character.
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
        value.resize(cut);
    }
    return value;
}

std::string InstalledHelperFolder() {
#ifdef VELTA_INSTALLED_HELPERS
    return VELTA_INSTALLED_HELPERS;
#else
    return {};
#endif
}

// An unknown program directory stays empty and is skipped; adding the folder name to it would give
// a path relative to the current directory.
std::string HelperFolderOf(const std::string& programDir, const std::string& installedDir) {
    // A copy of the program placed elsewhere (a hard-profiled one, say) has no folder beside it:
    // the installed helpers serve it.
    for (const std::string& dir : {programDir.empty() ? std::string() : programDir + kHelperFolderName, installedDir})
        if (!dir.empty() && host::HostFolderExists(dir)) return dir;
    return {};
}

std::string HelperFolder() { return HelperFolderOf(host::ProgramDirectory(), InstalledHelperFolder()); }

void PrepareChildEnvironment() {
    std::string user;
    const bool haveUser = host::GetEnvironment("PROMPT", user);
    host::SetEnvironment("PROMPT", ChildPromptValue(std::string(StringOption(StrOpt::DOSMARK)),
                                                    haveUser ? user.c_str() : nullptr));
    const std::string helpers = HelperFolder();
    if (helpers.empty()) return;
    std::string path;
    // With PATH unset, the helper folder alone would hide the system's commands, so the usual
    // folders are supplied.
    if (!host::GetEnvironment("PATH", path)) path = "/usr/local/bin:/usr/bin:/bin";
    // The colon is part of the comparison, so a folder whose name merely begins the same does not
    // match. A program started from within another finds the helpers already first and adds
    // nothing.
    if (path == helpers || path.compare(0, helpers.size() + 1, helpers + ":") == 0) return;
    host::SetEnvironment("PATH", helpers + ":" + path);
}

// A variable that is set but empty counts as unset.
std::string ShellProgram() {
    std::string shell;
    if (host::GetEnvironment("OS2_SHELL", shell) && !shell.empty()) return shell;
    if (host::GetEnvironment("SHELL", shell) && !shell.empty()) return shell;
    return "/bin/sh";
}
