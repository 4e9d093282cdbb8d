#pragma once
// A new folder under the system's temporary folder that no other test process can be using:
// create_directory answers false for a folder that exists, so each caller claims its own.
#include <filesystem>
#include <random>
#include <string>

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned n = std::random_device{}();; ++n) {
        std::filesystem::path dir = base / (prefix + std::to_string(n));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}
