#pragma once
// Host paths on the command line: "/tmp/x", "/var/log/*.log", "~/src" as the shell expanded it.
// An argument beginning with "/" is read as a host path when it is not exactly an option and either
// holds a second "/" or names something that exists; it is then loaded as the path of the drive
// whose host folder holds it.
#include <string>
#include <string_view>

// How the command line asks the host about a path; tests give their own.
struct HostPathProbe {
    // Whether the host path (its last part may hold * and ?) names an existing file or folder.
    bool (*exists)(std::string_view hostPath) = nullptr;
    // The DOS path of a host path through the drive that holds it; false when no drive does.
    bool (*toDos)(std::string_view hostPath, std::string& dosPath) = nullptr;
};
// The probe that asks the host layer and its drive table.
const HostPathProbe& RealHostPathProbe();

// Whether text (after "/S") is a sort order: key letters, each optionally followed by its
// direction letter A or D.
bool IsSortOrderText(std::string_view letters);

// Whether an argument is exactly one of the options: "/D", "/T", "/S" with sort letters,
// "/PROFILE", or one beginning with "/userprof=" (any case).
bool IsExactOption(std::string_view arg);

// Whether an argument beginning with "/" is to be read as a host path.
bool IsHostPathArgument(std::string_view arg, const HostPathProbe& probe);

// "." and ".." taken out by name and repeated "/" folded ("/a/./b/../c//" is "/a/c/"); a trailing
// "/" is kept, since it says "the folder's contents".
std::string NormalizeHostPath(std::string_view hostPath);

enum class HostPathMapping { Mapped, NoDrive, NotNameable };
// The DOS path that loads a host path: the drive whose host folder holds it, the rest with
// backslashes, the case as typed. NotNameable: a name holding a backslash, which no DOS path reaches.
HostPathMapping MapHostPath(std::string_view hostPath, const HostPathProbe& probe, std::string& dosPath);
