// Sorts a generated list of entries by Name, Path and Date and writes the same keys as text files,
// one line per entry, so that run.sh can time the peer tool on exactly the same data.
//
//   sort_bench COUNT OUTDIR
//
// Prints one line per key: "<key> <seconds without display> <seconds with thermometer> <drawings>".
// The thermometer run draws on a headless screen, so its cost is the program's own, not a
// terminal's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "filelist/file_list.h"
#include "platform/terminal/console.h"
#include "settings/settings_block.h"
#include "sort/sort_list.h"
#include "sort/sort_state.h"
#include "sort/thermometer.h"

namespace {

constexpr int kDirectories = 2000;

std::string RandomWord(std::mt19937_64& rng, int minLen, int maxLen) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    std::uniform_int_distribution<int> len(minLen, maxLen), pick(0, sizeof letters - 2);
    std::string w(static_cast<size_t>(len(rng)), ' ');
    for (char& c : w) c = letters[pick(rng)];
    return w;
}

// Entries grouped by directory, as a directory search adds them; names, sizes and dates random.
void Generate(uint32_t count, const std::string& outDir) {
    std::mt19937_64 rng(20240611);
    static const char* exts[] = {"txt", "c", "h", "cpp", "DOC", "exe", "dat", "", "tar.gz", "md"};
    std::vector<std::string> dirs;
    for (int d = 0; d < kDirectories; ++d)
        dirs.push_back("C:\\" + RandomWord(rng, 3, 10) + "\\" + RandomWord(rng, 2, 12));
    std::FILE* names = std::fopen((outDir + "/names.txt").c_str(), "w");
    std::FILE* paths = std::fopen((outDir + "/paths.txt").c_str(), "w");
    std::FILE* dates = std::fopen((outDir + "/dates.txt").c_str(), "w");
    if (!names || !paths || !dates) {
        std::fprintf(stderr, "cannot write into %s\n", outDir.c_str());
        std::exit(2);
    }
    std::uniform_int_distribution<int> ext(0, 9), year(0, 44), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59);
    TextRef shared = 0;
    size_t dir = 0;
    const uint32_t perDir = count / kDirectories + 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (i % perDir == 0) {
            dir = i / perDir;
            shared = 0;
        }
        std::string name = RandomWord(rng, 1, 20);
        if (const char* e = exts[ext(rng)]; *e) name += std::string(".") + e;
        EntryData d;
        d.name = name;
        d.size = rng() % 10000000;
        d.attributes = kAttrArchive;
        d.writeDate = static_cast<uint16_t>(year(rng) << 9 | month(rng) << 5 | day(rng));
        d.writeTime = static_cast<uint16_t>(hour(rng) << 11 | minute(rng) << 5);
        if (!AddEntry(dirs[dir], d, shared)) {
            std::fprintf(stderr, "out of memory at entry %u\n", i);
            std::exit(2);
        }
        std::fprintf(names, "%s\n", name.c_str());
        std::fprintf(paths, "%s\\\n", dirs[dir].c_str());
        std::fprintf(dates, "%u\n", static_cast<unsigned>(d.writeDate) << 16 | d.writeTime);
    }
    std::fclose(names);
    std::fclose(paths);
    std::fclose(dates);
}

double TimeSort(SortKey key, bool display) {
    SetLoadOrder(1);
    sortState.sortDirection = 1;
    ResetThermometerState();
    const auto start = std::chrono::steady_clock::now();
    SortList(fileList.order.data(), static_cast<uint32_t>(fileList.orderCount), key, true, display);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COUNT OUTDIR\n", argv[0]);
        return 1;
    }
    const uint32_t count = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    ResetSettingsToDefaults();
    if (!AllocList()) return 2;
    Generate(count, argv[2]);

    host::ConsoleOpen(host::Backend::Headless, 25, 80);
    ScreenInit();
    InstallSortDisplay();
    const struct {
        const char* label;
        SortKey key;
    } keys[] = {{"name", SortKey::Name}, {"path", SortKey::Path}, {"date", SortKey::Date}};
    for (const auto& k : keys) {
        // Best of five of each, the plain sort and the one with the thermometer interleaved.
        double plain = 1e9, shown = 1e9;
        uint64_t drawings = 0;
        for (int run = 0; run < 5; ++run) {
            plain = std::min(plain, TimeSort(k.key, false));
            shown = std::min(shown, TimeSort(k.key, true));
            drawings = thermometerState.drawings;
        }
        std::printf("%s %.6f %.6f %llu\n", k.label, plain, shown, static_cast<unsigned long long>(drawings));
    }
    host::ConsoleClose();
    return 0;
}
