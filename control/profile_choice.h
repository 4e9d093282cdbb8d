#pragma once
// Which profile start-up reads: the "/userprof=" file, else the file named by VL_PRO, else
// VLDFLT.PRO beside the program when it can be opened, else the user's own
// ($XDG_CONFIG_HOME/velta/VLDFLT.PRO, by default ~/.config/velta/) when it can be opened, else none.
// Profile names are host paths.
#include <string>

struct ProfileChoice {
    bool chosen = false;
    std::string path;
};

// userProf: the text after "/userprof=" of the first argument, or null; vlPro: the value of VL_PRO,
// or null when it is not set; defaultName and userConfigName: the two files tried for reading.
ProfileChoice ChooseProfile(const char* userProf, const char* vlPro, const std::string& defaultName,
                            const std::string& userConfigName = {});

// The program's directory followed by VLDFLT.PRO; empty when it would be longer than a path may be.
std::string DefaultProfileName();
// The user's configuration folder followed by velta/VLDFLT.PRO; empty when there is none.
std::string UserConfigProfileName();

// Makes the choice for this run and remembers it in controlState.
void ChooseStartProfile(int argc, char** argv);
