#pragma once
// A private folder tree mapped as the only drives, for fuzz targets whose input names paths: the
// process works inside it, so no input can reach the rest of the disk. Removed when the run ends.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "fs/crit_error.h"
#include "platform/files/dos.h"

namespace fuzz {

inline std::filesystem::path& DrivesRoot() {
    static std::filesystem::path root;
    return root;
}

// Where the process worked before the first input: the engine's relative paths are relative to it.
inline std::filesystem::path& StartDir() {
    static std::filesystem::path dir;
    return dir;
}

inline void RemoveDrivesRoot() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(DrivesRoot(), ec);
}

inline void WriteFile(const std::filesystem::path& p, const std::string& data) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

// C: a long-name volume with a small tree, D: a short-name one, A: a removable drive with no
// medium. Built once per process; the drive table and current directories are set up again by
// MapDrives before every input.
inline void MakeDrivesTree() {
    if (!DrivesRoot().empty()) return;
    StartDir() = std::filesystem::current_path();
    std::random_device rd;
    const auto root = std::filesystem::temp_directory_path() / ("velta-fuzz-" + std::to_string(rd()));
    DrivesRoot() = root;
    std::filesystem::create_directories(root);
    WriteFile(root / "c/readme.txt", "r");
    WriteFile(root / "c/src/main.c", "int main;");
    WriteFile(root / "c/src/util.h", "");
    WriteFile(root / "c/src/deep/er/x.cpp", "x");
    WriteFile(root / "c/My Docs/a b.doc", "ab");
    WriteFile(root / "c/my.dir.name/inner.txt", "i");
    WriteFile(root / "c/.hidden", "h");
    WriteFile(root / "d/AUTOEXEC.BAT", "@echo off");
    WriteFile(root / "d/DOS/EDIT.COM", "e");
    std::error_code ec;
    std::filesystem::create_directory_symlink(root / "c/src", root / "c/src/loop", ec);
    std::atexit(RemoveDrivesRoot);
}

inline int CritSkip(int, char) { return -2; }
inline int CritGiveUp(int, char) { return -1; }
// The answer MapDrives installs for media errors: -2 skip the file, -1 give up the operation.
inline int critAnswer = -2;

inline void MapDrives() {
    MakeDrivesTree();
    const auto& root = DrivesRoot();
    // The working directory inside the tree keeps the host layer from adding a drive for "/".
    std::filesystem::current_path(root / "c");
    host::HostResetForTests();
    const std::string drives = "C=" + (root / "c").string() + ";D=" + (root / "d").string() + ",short" +
                             ";A=" + (root / "floppy").string() + ",removable";
    std::string err;
    if (host::HostDrivesInit(drives.c_str(), nullptr, &err) != 0) std::abort();
    host::DosSetDefaultDisk(3);
    // Media errors (the empty removable drive, unmapped letters) are answered without a user.
    SetCritErrorHandler(critAnswer == -1 ? CritGiveUp : CritSkip);
}

// True when the host path p lies inside the private tree.
inline bool InsideRoot(const std::filesystem::path& p) {
    const std::string root = DrivesRoot().string();
    const std::string s = p.lexically_normal().string();
    return s.compare(0, root.size(), root) == 0 && (s.size() == root.size() || s[root.size()] == '/');
}

// Every drive still maps into the tree and the process still works inside it; then the process goes
// back to where it started, for the engine.
inline void CheckStillInsideAndLeave() {
    for (const host::DriveInfo& d : host::HostDrives())
        if (!InsideRoot(d.hostRoot)) std::abort();
    if (!InsideRoot(std::filesystem::current_path())) std::abort();
    std::filesystem::current_path(StartDir());
}

}  // namespace fuzz
