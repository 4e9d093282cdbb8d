/*
 * Calls the COMMAND and LISTS handlers directly, so a tilde in ENTERCOMMAND does not split the
 * line here.
 */
#include "control/dispatch_enter.h"

#include <string>

#include "control/command_table.h"
#include "settings/settings_block.h"

void EnterOnFile() {
    const std::string line = std::string(StringOption(StrOpt::ENTERCOMMAND)) + " /Q /";
    CommandTable()[static_cast<int>(Cmd::COMMAND)].handler(line);
}

void EnterOnDirectory() { CommandTable()[static_cast<int>(Cmd::LISTS)].handler("NEWDIR"); }
