#pragma once
// The in-place quicksort of the display order: the pivot starts at the low end and travels between
// the two ends while the partition runs; the smaller part is sorted by recursion and the larger by
// the loop, so the depth stays logarithmic.
//
// Guards keep it O(n log n) on the inputs a file list really has (already sorted, reversed, sorted
// again by the same key): the pivot is the median of three elements at pseudo-random positions,
// moved to the low end before partitioning; a range that still recurses too deep is finished by
// heapsort; short ranges are finished by insertion. None of this changes the result: the
// comparators are strict orders, so the sorted order is unique.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace sortdetail {

// Less(x, y) answers whether x belongs before y; Step(placed) is called once per partition step with
// the number of elements already in their final place, which reaches n exactly when the sort ends
// (a progress display that counted steps instead would stop well short of full).
template <class T, class Less, class Step>
class QuickSorter {
public:
    QuickSorter(T* a, Less less, Step step) : a_(a), less_(less), step_(step) {}

    // Answers the elements placed: n.
    size_t Sort(ptrdiff_t n) {
        if (n < 2) return n < 1 ? 0 : 1;
        int depth = 0;
        for (ptrdiff_t m = n; m > 1; m >>= 1) depth += 2;
        Run(0, n - 1, depth + 8);
        return placed_;
    }

private:
    // Ranges this short are cheaper to finish by insertion than to partition further.
    static constexpr ptrdiff_t kSmall = 12;

    T* a_;
    Less less_;
    Step step_;
    size_t placed_ = 0;  // elements known to be in their final place

    void InsertionSort(ptrdiff_t lo, ptrdiff_t hi) {
        for (ptrdiff_t i = lo + 1; i <= hi; ++i) {
            T x = a_[i];
            ptrdiff_t j = i;
            for (; j > lo && less_(x, a_[j - 1]); --j) a_[j] = a_[j - 1];
            a_[j] = x;
        }
    }

    void Run(ptrdiff_t lo, ptrdiff_t hi, int depthLeft) {
        while (lo < hi) {
            step_(placed_);
            if (hi - lo < kSmall) {
                InsertionSort(lo, hi);
                placed_ += static_cast<size_t>(hi - lo + 1);
                return;
            }
            if (depthLeft-- <= 0) {
                std::make_heap(a_ + lo, a_ + hi + 1, less_);
                std::sort_heap(a_ + lo, a_ + hi + 1, less_);
                placed_ += static_cast<size_t>(hi - lo + 1);
                return;
            }
            ptrdiff_t p = Partition(lo, hi);
            ++placed_;
            // A part of one element is placed too: it goes through Run to be counted.
            if (lo + hi < 2 * p) {  // the right part is the smaller
                if (p < hi) Run(p + 1, hi, depthLeft);
                hi = p - 1;
            } else {
                if (lo < p) Run(lo, p - 1, depthLeft);
                lo = p + 1;
            }
        }
        if (lo == hi) ++placed_;
    }

    // Three sample positions drawn by a fixed-seed generator: structured inputs (sorted, reversed,
    // organ pipes left behind by the partition) then cannot line up with the samples.
    uint64_t seed_ = 0x9E3779B97F4A7C15ull;
    ptrdiff_t Sample(ptrdiff_t lo, ptrdiff_t hi) {
        seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<ptrdiff_t>((seed_ >> 33) % static_cast<uint64_t>(hi - lo + 1));
    }

    void MedianToLow(ptrdiff_t lo, ptrdiff_t hi) {
        if (hi - lo < 2) return;
        const ptrdiff_t x = Sample(lo, hi), y = Sample(lo, hi), z = Sample(lo, hi);
        ptrdiff_t m;
        if (less_(a_[x], a_[y]))
            m = less_(a_[y], a_[z]) ? y : (less_(a_[x], a_[z]) ? z : x);
        else
            m = less_(a_[x], a_[z]) ? x : (less_(a_[y], a_[z]) ? z : y);
        if (m != lo) std::swap(a_[lo], a_[m]);
    }

    ptrdiff_t Partition(ptrdiff_t lo, ptrdiff_t hi) {
        MedianToLow(lo, hi);
        while (lo != hi) {
            // Pivot at lo: bring hi down past the elements that belong after it.
            while (lo < hi && !less_(a_[hi], a_[lo])) --hi;
            if (lo == hi) break;
            std::swap(a_[lo], a_[hi]);  // the pivot is now at hi
            while (lo < hi && !less_(a_[hi], a_[lo])) ++lo;
            if (lo != hi) std::swap(a_[lo], a_[hi]);  // the pivot is back at lo
        }
        return lo;
    }
};

// Answers the elements placed, which is n.
template <class T, class Less, class Step>
size_t QuickSort(T* a, size_t n, Less less, Step step) {
    return QuickSorter<T, Less, Step>(a, less, step).Sort(static_cast<ptrdiff_t>(n));
}

}  // namespace sortdetail
