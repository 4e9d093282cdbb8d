#pragma once
// A small exFAT volume for one test: an image file formatted with mkfs.exfat, attached to a loop
// device and mounted through exfat-fuse. It has what USB sticks lack (no unnamed temporary files, no
// extended attributes, no links, names that ignore case). Unmounted and detached on every way out,
// also when an assertion ends the test early; where root, a loop device, FUSE or the tools cannot
// be had, ok() is false and the test skips:
//
//   ExfatVolume exfat(root / "exfat.img", root / "exfat");
//   if (!exfat.ok()) GTEST_SKIP() << exfat.why();
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class ExfatVolume {
public:
    ExfatVolume(const std::filesystem::path& image, const std::filesystem::path& dir, const std::string& size = "8M")
        : image_(image), dir_(dir) {
        if (geteuid() != 0) {
            why_ = "an exFAT volume needs root";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "no FUSE here";
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (!Run("truncate -s " + size + " " + Quoted(image_) + " && mkfs.exfat " + Quoted(image_) + " >/dev/null 2>&1")) {
            why_ = "cannot make an exFAT image (mkfs.exfat)";
            return;
        }
        FILE* p = popen(("losetup -f --show " + Quoted(image_) + " 2>/dev/null").c_str(), "r");
        if (p) {
            char line[256] = {};
            if (std::fgets(line, sizeof line, p)) loop_ = line;
            pclose(p);
        }
        while (!loop_.empty() && (loop_.back() == '\n' || loop_.back() == ' ')) loop_.pop_back();
        if (loop_.empty()) {
            why_ = "no loop device to be had";
            return;
        }
        mounted_ = Run("mount.exfat-fuse " + Quoted(loop_) + " " + Quoted(dir_) + " >/dev/null 2>&1");
        if (!mounted_) why_ = "cannot mount an exFAT image (mount.exfat-fuse)";
    }
    ExfatVolume(const ExfatVolume&) = delete;
    ExfatVolume& operator=(const ExfatVolume&) = delete;
    ~ExfatVolume() { Unmount(); }

    bool ok() const { return mounted_; }
    // Why the volume could not be had (for the skip message).
    const std::string& why() const { return why_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Empties the volume for the next case.
    void Clear() const {
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(dir_, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec))
            std::filesystem::remove_all(it->path(), ec);
    }

    void Unmount() {
        if (mounted_) {
            // A process standing in the volume keeps it busy: step out first.
            std::error_code ec;
            const std::string cwd = std::filesystem::current_path(ec).string();
            if (!ec && (cwd == dir_.string() || cwd.rfind(dir_.string() + "/", 0) == 0))
                std::filesystem::current_path(dir_.parent_path(), ec);
            // A lazy detach where a process still stands in it, so the temporary tree can always go.
            if (!Run("umount " + Quoted(dir_) + " 2>/dev/null")) Run("umount -l " + Quoted(dir_) + " 2>/dev/null");
            mounted_ = false;
        }
        if (!loop_.empty()) Run("losetup -d " + Quoted(loop_) + " 2>/dev/null");
        loop_.clear();
    }

private:
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }
    static std::string Quoted(const std::filesystem::path& p) {
        std::string out = "'";
        for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    std::filesystem::path image_, dir_;
    std::string loop_;
    std::string why_;
    bool mounted_ = false;
};
