/*
 * Turns four settings into 1 or 0 switches at start-up; any value but "Y" hides that class of
 * entries.
 */
#include "filelist/show_switches.h"

#include "settings/settings_block.h"

ShowSwitches showSwitches;

void LoadShowSwitches() {
    showSwitches.showDirs = OptionIs(Opt::SHOWDIRS, 'Y') ? 1 : 0;
    showSwitches.showSystem = OptionIs(Opt::SHOWSYSTEM, 'Y') ? 1 : 0;
    showSwitches.showHidden = OptionIs(Opt::SHOWHIDDEN, 'Y') ? 1 : 0;
    showSwitches.showReadOnly = OptionIs(Opt::SHOWREADONLY, 'Y') ? 1 : 0;
}
