/*
 * Splits a program path into host-form pieces. The root and the whole path are converted
 * separately, and the converted root is then cut from the front of the converted folder to give
 * the part below it. When the whole path cannot be converted, its text is joined to the root
 * instead, so the caller gets parts in either case.
 */
#include "exec/name_parts.h"

#include "platform/files/dos.h"
#include "view/entry_format.h"

namespace {

// The program path of the root that dosPath lies on: "C:\" or "\\SERVER\SHARE\"; empty when the
// path names neither.
std::string DosRoot(std::string_view dosPath) {
    if (dosPath.size() >= 2 && dosPath[1] == ':') return std::string(dosPath.substr(0, 2)) + "\\";
    auto sep = [](char c) { return c == '\\' || c == '/'; };
    if (dosPath.size() >= 2 && sep(dosPath[0]) && sep(dosPath[1])) {
        int seen = 0;
        // The root ends at the second separator after the leading pair: "\\SRV\DATA\X" gives
        // "\\SRV\DATA\", and "\\SRV\DATA" gets its last separator appended below.
        for (size_t i = 2; i < dosPath.size(); ++i) {
            if (sep(dosPath[i]) && ++seen == 2) return std::string(dosPath.substr(0, i + 1));
        }
        return std::string(dosPath) + "\\";
    }
    return {};
}

// A host root of "/" becomes empty, so adding "/" and the rest does not double the slash.
void StripTrailingSlash(std::string& path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
}

}  // namespace

NameParts HostNameParts(std::string_view dosPath) {
    NameParts parts;
    const std::string dosRoot = DosRoot(dosPath);
    std::string hostRoot;
    if (!dosRoot.empty() && host::DosPathToHost(dosRoot, hostRoot) == 0) StripTrailingSlash(hostRoot);
    std::string hostFull;
    if (host::DosPathToHost(dosPath, hostFull) != 0) {
        // Gone from the disk: the same place by its text.
        std::string rest(dosPath.substr(dosRoot.size()));
        for (char& c : rest)
            if (c == '\\') c = '/';
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        // With the host root "/mnt/c", "C:\GONE\A.TXT" becomes "/mnt/c/GONE/A.TXT".
        hostFull = hostRoot + "/" + rest;
    }
    parts.full = hostFull;
    const size_t slash = hostFull.rfind('/');
    parts.name = slash == std::string::npos ? hostFull : hostFull.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string("/") : hostFull.substr(0, slash + 1);
    // The root must be followed by '/' or end the folder, otherwise "/mnt/c" would also match
    // "/mnt/cd/".
    if (!hostRoot.empty() && folder.compare(0, hostRoot.size(), hostRoot) == 0 &&
        (folder.size() == hostRoot.size() || folder[hostRoot.size()] == '/')) {
        parts.root = hostRoot;
        parts.dir = folder.substr(hostRoot.size());
    } else {
        parts.root.clear();
        parts.dir = folder;
    }
    if (parts.dir.empty() || parts.dir.front() != '/') parts.dir.insert(0, 1, '/');
    const size_t dot = parts.name.find('.');
    parts.baseLength = dot == std::string::npos ? parts.name.size() : dot;
    return parts;
}

NameParts EntryNameParts(int e) {
    std::string dosPath;
    EntryFullPath(dosPath, e);
    return HostNameParts(dosPath);
}
