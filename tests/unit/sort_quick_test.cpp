// The quicksort's cost in comparisons on the input shapes a file list gives it: a quadratic case
// would show up here as millions of comparisons, without timing anything.
#include "sort/quick_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Counts comparisons through the predicate and checks the progress calls on the same run, for six
// arrangements of 100000 different numbers that all include 0 as the smallest.
TEST(QuickSort, SortsEveryShapeWithinNLogNComparisons) {
    const size_t n = 100000;
    struct Shape { const char* name; std::vector<uint32_t> v; };
    std::vector<Shape> shapes;
    std::vector<uint32_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = i;
    shapes.push_back({"sorted", v});
    shapes.push_back({"reversed", std::vector<uint32_t>(v.rbegin(), v.rend())});
    std::vector<uint32_t> pipe(n);
    // The even numbers rise to 99998 in the first half, then the odd ones fall from 99999 to 1.
    for (uint32_t i = 0; i < n; ++i) pipe[i] = i < n / 2 ? 2 * i : 2 * (n - 1 - i) + 1;
    shapes.push_back({"organ pipe", pipe});
    std::vector<uint32_t> saw(n);
    // A hundred rising runs of 1000 values. The run number i / 1000 stays below 1000, so no value
    // occurs twice.
    for (uint32_t i = 0; i < n; ++i) saw[i] = (i % 1000) * 1000 + i / 1000;
    shapes.push_back({"sawtooth", saw});
    std::vector<uint32_t> shuffled = v;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    shapes.push_back({"shuffled", shuffled});
    std::vector<uint32_t> nearly = v;
    // Swaps one neighbouring pair in every 97 elements, 1031 pairs in all.
    for (size_t i = 0; i + 1 < n; i += 97) std::swap(nearly[i], nearly[i + 1]);
    shapes.push_back({"nearly sorted", nearly});

    // About 4.98 million comparisons; a quadratic sort would need billions.
    const double bound = 3.0 * n * std::log2(static_cast<double>(n));
    for (Shape& s : shapes) {
        long compares = 0, steps = 0;
        size_t lastPlaced = 0;
        bool placedFalls = false;
        const size_t placed = sortdetail::QuickSort(
            s.v.data(), s.v.size(), [&](uint32_t a, uint32_t b) { ++compares; return a < b; },
            [&](size_t p) {
                ++steps;
                // The callback must stay below n, as the full count comes only as the return
                // value. The flag collects a violation from any call, so one check after the sort
                // is enough.
                placedFalls = placedFalls || p < lastPlaced || p >= n;
                lastPlaced = p;
            });
        EXPECT_TRUE(std::is_sorted(s.v.begin(), s.v.end())) << s.name;
        EXPECT_EQ(s.v.front(), 0u) << s.name;
        EXPECT_LT(compares, bound) << s.name;
        EXPECT_GT(steps, 0) << s.name;
        // Progress: the placed count only grows, and every element is counted exactly once.
        EXPECT_FALSE(placedFalls) << s.name;
        EXPECT_EQ(placed, n) << s.name;
    }
}

TEST(QuickSort, TinyInputs) {
    for (size_t n = 0; n < 40; ++n) {
        std::vector<int> v(n);
        // Gives a permutation unless n is a multiple of 7, where values repeat: n = 14 gives 0, 7,
        // 0, 7 and so on.
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<int>((i * 7) % (n ? n : 1));
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        // For n = 0 the data pointer may be null, and the sort must still return 0.
        EXPECT_EQ(sortdetail::QuickSort(v.data(), v.size(), [](int a, int b) { return a < b; }, [](size_t) {}), n);
        EXPECT_EQ(v, expected) << n;
    }
}

}  // namespace
