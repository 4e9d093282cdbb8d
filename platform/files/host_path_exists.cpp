// Whether a host path named on the command line exists, before any drive is asked.
#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/files/dos.h"

namespace host {

bool HostPathExists(std::string_view hostPath) {
    const std::string path(hostPath);
    const size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.find_first_of("*?") == std::string::npos) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }
    // A pattern exists when its folder holds a match; the way there must hold no pattern.
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    if (dir.empty()) dir.assign(1, '/');
    if (dir.find_first_of("*?") != std::string::npos) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (!d) return false;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (WildMatch(last, name)) return true;
    }
    return false;
}

}  // namespace host
