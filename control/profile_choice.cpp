/*
 * Settles which profile path the run uses and records it in controlState. ChooseStartProfile
 * collects the candidates and ChooseProfile ranks them; a name builder that cannot give a usable
 * path answers an empty string, which the ranking passes over.
 */
#include "control/profile_choice.h"

#include <algorithm>
#include <string>

#include "control/command_line.h"
#include "control/control_state.h"
#include "platform/files/environment.h"
#include "platform/files/host_path_files.h"
#include "platform/files/program_dir.h"

ProfileChoice ChooseProfile(const char* userProf, const char* vlPro, const std::string& defaultName,
                            const std::string& userConfigName) {
    // A name given by the user is taken without a readability test, so a wrong one does not fall
    // through to a default file.
    if (userProf) return {true, userProf};
    if (vlPro) return {true, vlPro};
    if (!defaultName.empty() && host::HostFileReadable(defaultName)) return {true, defaultName};
    if (!userConfigName.empty() && host::HostFileReadable(userConfigName)) return {true, userConfigName};
    return {};
}

std::string DefaultProfileName() {
    std::string name = host::ProgramDirectory();
    if (name.empty()) return {};
    name += "VLDFLT.PRO";
    // A name that is too long is dropped whole, since a shortened one would point to another file.
    if (name.size() > kProfilePathMax) return {};
    return name;
}

std::string UserConfigProfileName() {
    std::string dir = host::UserConfigDirectory();
    if (dir.empty()) return {};
    if (dir.back() != '/') dir += '/';
    std::string name = dir + "velta/VLDFLT.PRO";
    if (name.size() > kProfilePathMax) return {};
    return name;
}

void ChooseStartProfile(int argc, char** argv) {
    const char* vlPro = nullptr;
    host::DosScanEnv("VL_PRO", vlPro);
    std::string vlProText;
    // The VL_PRO value is copied and cut to kProfilePathMax characters; the pointer itself still
    // tells set from unset.
    if (vlPro) vlProText.assign(vlPro, std::min<size_t>(std::char_traits<char>::length(vlPro), kProfilePathMax));
    ProfileChoice c = ChooseProfile(UserProfileArgument(argc, argv), vlPro ? vlProText.c_str() : nullptr,
                                    DefaultProfileName(), UserConfigProfileName());
    controlState.profileChosen = c.chosen;
    controlState.profilePath = c.path;
}
