#pragma once
// The four run-time show switches: 1 shows that class of entries, 0 hides it. Start-up copies them
// from the settings; the SHOWHIDE command changes them; AddEntry applies them to every new entry.
struct ShowSwitches {
    int showHidden = 1;
    int showReadOnly = 1;
    int showSystem = 1;
    int showDirs = 1;
};
extern ShowSwitches showSwitches;

// Copies SHOWDIRS, SHOWSYSTEM, SHOWHIDDEN and SHOWREADONLY ("Y" = 1) into the switches.
void LoadShowSwitches();
