#include "control/command_handlers.h"
#include "info/file_info.h"

// The window covers the list; the main loop redraws everything after a command ran.
int InfoCommand(std::string_view) { return ShowFileInfo(); }
