/*
 * Finds the running executable through its /proc link and cuts the directory from that name, so
 * both answers are empty when the link cannot be read.
 */
#include "platform/files/program_dir.h"

#include <unistd.h>

#include <vector>

namespace host {

std::string ProgramFile() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        // Doubling from 4096 ends at 1 MiB, so the loop is bounded.
        if (buf.size() >= (1u << 20)) return {};
        buf.resize(buf.size() * 2);  // the name filled the buffer: it may have been cut
    }
}

std::string ProgramDirectory() {
    std::string file = ProgramFile();
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    file.resize(slash + 1);
    return file;
}

}  // namespace host
