/*
 * Each test gets a fresh folder from SetUp, turns subfolders of it into drives through Map, and
 * uses Write and Read to reach the files by their real paths, not through the drives. SetUp must
 * run first, because every path is built on root. TearDown restores the working directory and
 * deletes the tree.
 */
#pragma once
// A temporary folder tree mapped as drives, for the host-layer and fs tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/files/dos.h"
#include "../temp_folder.h"

class TempDrives : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::filesystem::path savedCwd;

    // Maps drives given as "C=c;D=d,short" with directories relative to the temporary root.
    void Map(const std::string& drives, const std::string& shares = {}) {
        std::string table;
        size_t start = 0;
        while (start <= drives.size()) {
            size_t end = drives.find(';', start);
            if (end == std::string::npos) end = drives.size();
            std::string entry = drives.substr(start, end - start);
            if (!entry.empty()) {
                // "D=d,short" splits into "D=", "d" and ",short", and goes into the table as
                // "D=<root>/d,short;".
                std::string letter = entry.substr(0, 2);
                std::string rest = entry.substr(2);
                std::string dir = rest.substr(0, rest.find(','));
                std::string flags = rest.find(',') == std::string::npos ? "" : rest.substr(rest.find(','));
                std::filesystem::create_directories(root / dir);
                table += letter + (root / dir).string() + flags + ";";
            }
            start = end + 1;
        }
        std::string err;
        ASSERT_EQ(host::HostDrivesInit(table.c_str(), shares.empty() ? nullptr : shares.c_str(), &err), 0) << err;
        // The first drive listed becomes the default, numbered from A as 1, so "C=c" selects 3;
        // its letter must be a capital.
        ASSERT_EQ(host::DosSetDefaultDisk(drives[0] - 'A' + 1), 0);
    }

    std::filesystem::path P(const std::string& rel) const { return root / rel; }

    void Write(const std::string& rel, const std::string& data) {
        std::filesystem::create_directories(P(rel).parent_path());
        std::ofstream(P(rel), std::ios::binary) << data;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(P(rel), std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void SetUp() override {
        savedCwd = std::filesystem::current_path();
        root = MakeTempFolder("velta-test-");
    }
    void TearDown() override {
        std::filesystem::current_path(savedCwd);
        std::error_code ec;
        // Owner rights are added to a folder before the iterator steps into it, so folders a test
        // locked can still be walked and emptied.
        for (auto& e : std::filesystem::recursive_directory_iterator(root, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }
};
