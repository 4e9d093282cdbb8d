#pragma once
// The pieces of an entry's name that the substitution codes put into a command line, in host form:
// the command processor and its children see host paths, never the program's drive paths.
#include <string>
#include <string_view>

struct NameParts {
    std::string full;  // the whole host path
    std::string root;  // the host folder of the drive or share, without a trailing '/' ("" for "/")
    std::string dir;   // the folder below the root, with leading and trailing '/' ("/" at the root)
    std::string name;  // the name with its extension
    size_t baseLength = 0;  // the name up to its first '.'; 0 for names beginning with '.'
};

// The parts for a program path such as C:\DIR\NAME.EXT. A path whose folders no longer exist is
// still turned into host form by its text, so a command can name what has vanished.
NameParts HostNameParts(std::string_view dosPath);
// The parts of the list entry e.
NameParts EntryNameParts(int e);
