#pragma once
// A file system mounted for one test (a tmpfs, or a bind mount of another folder) that is always
// unmounted when the guard leaves scope, also when an assertion ends the test early. Mounting
// needs root; where it cannot be had, ok() is false and the test skips.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class MountGuard {
public:
    // A tmpfs of the given size at dir (created when missing).
    static MountGuard Tmpfs(const std::filesystem::path& dir, const std::string& size = "1m") {
        std::filesystem::create_directories(dir);
        return MountGuard(dir, "mount -t tmpfs -o size=" + size + " tmpfs " + Quoted(dir) + " 2>/dev/null");
    }
    // The folder or file source shown again at dir (folders created when missing).
    static MountGuard Bind(const std::filesystem::path& source, const std::filesystem::path& dir) {
        if (!std::filesystem::exists(source)) std::filesystem::create_directories(source);
        if (!std::filesystem::exists(dir)) std::filesystem::create_directories(dir);
        return MountGuard(dir, "mount --bind " + Quoted(source) + " " + Quoted(dir) + " 2>/dev/null");
    }

    MountGuard(MountGuard&& other) noexcept : dir_(std::move(other.dir_)), mounted_(other.mounted_) {
        other.mounted_ = false;
    }
    MountGuard(const MountGuard&) = delete;
    MountGuard& operator=(const MountGuard&) = delete;
    MountGuard& operator=(MountGuard&&) = delete;
    ~MountGuard() { Unmount(); }

    bool ok() const { return mounted_; }
    // The guard no longer owns a mount (it was moved or taken down by other means).
    void Forget() { mounted_ = false; }
    void Unmount() {
        if (!mounted_) return;
        mounted_ = false;
        // A lazy detach where a process still stands in it, so the temporary tree can always go.
        if (std::system(("umount " + Quoted(dir_) + " 2>/dev/null").c_str()) != 0)
            [[maybe_unused]] int rc = std::system(("umount -l " + Quoted(dir_) + " 2>/dev/null").c_str());
    }

private:
    MountGuard(std::filesystem::path dir, const std::string& command)
        : dir_(std::move(dir)), mounted_(std::system(command.c_str()) == 0) {}
    static std::string Quoted(const std::filesystem::path& p) {
        std::string out = "'";
        for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    std::filesystem::path dir_;
    bool mounted_ = false;
};

// The mount points strictly below dir, as the mount table names them.
inline std::vector<std::string> MountsBelow(const std::filesystem::path& dir) {
    std::ifstream table("/proc/self/mountinfo");
    std::vector<std::string> points;
    const std::string prefix = dir.string() + "/";
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, rootField, point;
        fields >> id >> parent >> device >> rootField >> point;
        if (point.rfind(prefix, 0) == 0) points.push_back(point);
    }
    return points;
}
// Takes down every mount strictly below dir, deepest first, wherever an operation moved it to: a
// rename of a folder takes the mount points inside along.
inline void UnmountAllBelow(const std::filesystem::path& dir) {
    std::vector<std::string> points = MountsBelow(dir);
    std::sort(points.begin(), points.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& p : points)
        [[maybe_unused]] int rc = std::system(("umount -l '" + p + "' 2>/dev/null").c_str());
}
