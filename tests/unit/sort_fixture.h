#pragma once
// A small FileList built entry by entry for the sorting tests.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "control/program_reset.h"
#include "filelist/file_list.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"

struct SortEntry {
    std::string dir = "C:\\";
    std::string name;
    uint64_t size = 0;
    uint32_t attributes = kAttrArchive;
    uint16_t writeDate = 0, writeTime = 0;
    uint8_t mark = kMarkBlank;
    bool listed = true;
    uint16_t createDate = 0, accessDate = 0;
};

class SortListFixture : public ::testing::Test {
protected:
    // A fresh program with an empty list; tests that need another fresh list call it again.
    void SetUp() override {
        ResetProgramState();
        ASSERT_EQ(AllocList(), 1);
    }

    // Entries found in one directory share one path block, as a directory search makes them.
    int Add(const SortEntry& e) {
        EntryData d;
        d.name = e.name;
        d.size = e.size;
        d.attributes = e.attributes;
        d.writeDate = e.writeDate;
        d.writeTime = e.writeTime;
        d.createDate = e.createDate;
        d.accessDate = e.accessDate;
        TextRef& shared = sharedPaths_[e.dir];
        EXPECT_EQ(AddEntry(e.dir.substr(0, e.dir.size() - 1), d, shared), 1);
        int i = fileList.entryCount - 1;
        fileList.marks[i] = e.mark;
        if (!e.listed) {
            fileList.listed[i] = 0;
            if (e.attributes & kAttrDirectory) {
                ++fileList.unlistedDirs;
            } else {
                ++fileList.unlistedFiles;
                fileList.unlistedBytes += d.size;
            }
            ++fileList.unlistedCount;
        }
        return i;
    }
    // A new directory block for dir even if one exists (a second search of the same directory).
    void NewSearchOf(const std::string& dir) { sharedPaths_[dir] = 0; }

    // Names in display order.
    std::vector<std::string> DisplayNames() const {
        std::vector<std::string> out;
        for (int p = 0; p < fileList.orderCount; ++p) out.emplace_back(Name(static_cast<int>(fileList.order[p])));
        return out;
    }
    std::vector<uint32_t> Order() const {
        return std::vector<uint32_t>(fileList.order.data(), fileList.order.data() + fileList.orderCount);
    }

private:
    std::map<std::string, TextRef> sharedPaths_;
};
