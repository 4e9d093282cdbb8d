#pragma once
// A ListSpec typed at a prompt, read by the command line's rules: a word beginning with "/" is an
// option only when it is exactly /D, /T or /S with sort letters, and a host path ("/srv/data",
// "/tmp/x/*.log") when the command line would take it for one. Every other word goes to the loader
// as typed ("C:/srv/data", "../work", "@list").
#include <string>
#include <string_view>
#include <vector>

#include "control/host_path_argument.h"

// A word the loader does not get, and why ("Invalid option ignored", ...).
struct TypedLineProblem {
    std::string word;
    std::string message;
};

// The ListSpec for the loader, each token followed by a blank; host paths become quoted DOS paths.
std::string TypedListLine(std::string_view typed, const HostPathProbe& probe,
                          std::vector<TypedLineProblem>& problems);
