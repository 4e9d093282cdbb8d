#pragma once
// A file system mounted for one test (a tmpfs, or a bind mount of another folder) that is always
// unmounted when the guard leaves scope, also when an assertion ends the test early. Mounting
// needs root; where it cannot be had, ok() is false and the test skips.
#include <cstdlib>
#include <filesystem>
#include <string>

class MountGuard {
public:
    // A small tmpfs at dir (created when missing).
    static MountGuard Tmpfs(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        return MountGuard(dir, "mount -t tmpfs -o size=1m tmpfs " + Quoted(dir) + " 2>/dev/null");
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
