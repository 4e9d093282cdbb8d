#pragma once
// What every child program inherits: the prompt marker that shows a shell runs under the program,
// and the helper folder first on PATH, so the commands of the default key bindings (XVU, X, START,
// VIEW) work on a fresh machine.
#include <string>

// The name of the helper folder beside the program.
inline constexpr const char* kHelperFolderName = "velta-helpers";

// PROMPT = the DOSMARK text and the user's PROMPT ("$p$g" when unset), at most 155 characters with
// its name; PATH = the helper folder (when it is there) and the user's PATH.
void PrepareChildEnvironment();
// The PROMPT value for a DOSMARK text (code page 437) and the user's prompt (null: not set).
std::string ChildPromptValue(const std::string& dosMark, const char* userPrompt);
// The host folder of the helpers: the one beside the running program, else the one where the
// program is installed; "" when neither is there.
std::string HelperFolder();
// The same choice: programDir is the program's directory ending in '/', installedDir the installed
// helper folder (either empty when unknown).
std::string HelperFolderOf(const std::string& programDir, const std::string& installedDir);
// Where an installed program keeps its helpers (for telling the user where they were looked for).
std::string InstalledHelperFolder();
// The shell of the SHELL command: OS2_SHELL, else SHELL, else /bin/sh.
std::string ShellProgram();
