// Typed paths made full against the private drives: a full drive path is absolute, canonical and
// stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filelist/loader.h"
#include "tests/fuzz/fuzz_drives.h"

namespace {
bool HasDotPart(const std::string& p) {
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('\\', start);
        if (end == std::string::npos) end = p.size();
        const std::string part = p.substr(start, end - start);
        if (part == "." || part == "..") return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MapDrives();
    std::string p(reinterpret_cast<const char*>(data), size);
    if (MakeFullPath(p) == 0) {
        const bool drive = p.size() >= 3 && p[0] >= 'A' && p[0] <= 'Z' && p[1] == ':' && p[2] == '\\';
        const bool network = p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
        if (!drive && !network) std::abort();
        if (p.size() > kPathMax) std::abort();
        // Network paths are passed on as typed; the host layer keeps them inside their share.
        if (drive) {
            if (HasDotPart(p.substr(3))) std::abort();
            std::string again = p;
            if (MakeFullPath(again) != 0 || again != p) std::abort();  // a full path is its own full path
        }
    }
    fuzz::CheckStillInsideAndLeave();
    return 0;
}
