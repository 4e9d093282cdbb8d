// The drive and share tables from the environment (VELTA_DRIVES, then VELTA_SHARES after the first
// line break of the input). Only the texts are read: no mapped folder is ever opened here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/dos.h"
#include "tests/fuzz/fuzz_drives.h"

namespace {
std::vector<std::string> Table() {
    std::vector<std::string> out;
    for (const host::DriveInfo& d : host::HostDrives()) out.push_back(std::string(1, d.letter) + "=" + d.hostRoot);
    for (const host::ShareInfo& s : host::HostShares()) out.push_back(s.prefix + "=" + s.hostRoot);
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t br = text.find('\n');
    const std::string drives = text.substr(0, br);
    const bool withShares = br != std::string::npos;
    const std::string shares = withShares ? text.substr(br + 1) : std::string();

    fuzz::MapDrives();
    const std::vector<std::string> before = Table();
    std::string error;
    const int rc = host::HostDrivesInit(drives.c_str(), withShares ? shares.c_str() : nullptr, &error);
    if (rc != 0) {
        if (error.empty()) std::abort();
        if (Table() != before) std::abort();  // a refused text leaves the table as it was
    } else {
        for (const host::DriveInfo& d : host::HostDrives()) {
            const std::string& r = d.hostRoot;
            if (d.letter < 'A' || d.letter > 'Z') std::abort();
            if (r.empty() || r[0] != '/' || r.find("//") != std::string::npos) std::abort();
            if (r.size() > 1 && r.back() == '/') std::abort();
        }
        for (const host::ShareInfo& s : host::HostShares())
            if (s.prefix.size() < 5 || s.prefix[0] != '\\' || s.prefix[1] != '\\' || s.hostRoot.empty() ||
                s.hostRoot[0] != '/')
                std::abort();
    }
    // Back to the private drives before anything could use the new table.
    fuzz::MapDrives();
    fuzz::CheckStillInsideAndLeave();
    return 0;
}
