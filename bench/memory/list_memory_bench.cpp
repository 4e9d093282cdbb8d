// Where the list's memory goes: runs vlist's whole work in this process (same arguments, its list
// written to /dev/null) and prints, per entry, the bytes of each per-entry array, of the text arena
// and of the sort's records, the process before loading, and the peak resident size.
//
//   list_memory_bench VLIST-ARGUMENTS...     (for example: 'C:\tmp\tree' /T)
#include <sys/resource.h>

#include <cstdio>

#include "control/vlist_run.h"
#include "filelist/file_list.h"
#include "sort/sort_state.h"

namespace {

double PeakBytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) * 1024.0;
}

template <class T>
double ArrayBytes(const EntryArray<T>& a) {
    return static_cast<double>(a.size() * sizeof(T));
}

}  // namespace

int main(int argc, char** argv) {
    const double before = PeakBytes();
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!out) return 2;
    VlistRun(argc, argv, out, stderr);
    const double peak = PeakBytes();
    const FileList& l = fileList;
    const double n = l.entryCount > 0 ? l.entryCount : 1;
    struct Part {
        const char* what;
        double bytes;
    };
    const Part parts[] = {
        {"name references", ArrayBytes(l.names)},
        {"path references", ArrayBytes(l.paths)},
        {"marks, listed", ArrayBytes(l.marks) + ArrayBytes(l.listed)},
        {"attributes", ArrayBytes(l.attributes)},
        {"dates and times (6)", ArrayBytes(l.writeDates) + ArrayBytes(l.writeTimes) + ArrayBytes(l.createDates) +
                                    ArrayBytes(l.createTimes) + ArrayBytes(l.accessDates) +
                                    ArrayBytes(l.accessTimes)},
        {"sizes", ArrayBytes(l.sizes)},
        {"allocation sizes", ArrayBytes(l.allocSizes)},
        {"order, orderPos", ArrayBytes(l.order) + ArrayBytes(l.orderPos)},
        {"texts (arena chunks)", static_cast<double>(l.texts.BytesReserved())},
        {"sort records (peak)", static_cast<double>(sortState.recordBytesPeak)},
        {"process before loading", before},
    };
    double sum = 0;
    std::printf("%d entries; bytes per entry:\n", l.entryCount);
    for (const Part& p : parts) {
        std::printf("  %-24s %6.1f\n", p.what, p.bytes / n);
        sum += p.bytes;
    }
    std::printf("  %-24s %6.1f  (texts taken %.1f of the arena's %.1f)\n", "rest (allocator, buffers)",
                (peak - sum) / n, static_cast<double>(l.texts.BytesTaken()) / n,
                static_cast<double>(l.texts.BytesReserved()) / n);
    std::printf("  %-24s %6.1f\n", "peak resident", peak / n);
    return 0;
}
