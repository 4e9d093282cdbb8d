#include "fs/resolve_path.h"

#include "fs/fs_services.h"

// The host layer resolves "." and ".." within the drive (".." above a root is the root) and names
// without regard to case, so the drive's current directory is never changed on the way.
int ResolvePath(std::string& p, bool network) {
    if (p.size() == 3 || network) return 0;
    if (p == ".") {
        std::string dir;
        char letter = CurDrive();
        if (!CurDir(dir, letter - 'A' + 1)) return 1;
        p = std::string(1, letter) + ":\\" + dir;
        return 0;
    }
    std::string hostPath, canonical;
    host::FileStatus3 info;
    if (host::DosQueryPathInfo(p, info) == 0 && (info.attrFile & host::FILE_DIRECTORY)) {
        if (host::DosPathToHostEx(p, hostPath, canonical) != 0) return 1;
        p = canonical;
        return 0;
    }
    // The last component is a file, a pattern or missing: the directory part is resolved and the
    // component kept as typed.
    size_t cut = p.rfind('\\');
    if (cut == std::string::npos) return 1;
    std::string dir = p.substr(0, cut);
    std::string tail = p.substr(cut + 1);
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    if (tail == "." || tail == "..") return 1;  // a directory component that does not exist
    if (host::DosQueryPathInfo(dir, info) != 0 || !(info.attrFile & host::FILE_DIRECTORY)) return 1;
    if (host::DosPathToHostEx(dir, hostPath, canonical) != 0) return 1;
    if (canonical.back() != '\\') canonical += '\\';
    p = canonical + tail;
    return 0;
}
