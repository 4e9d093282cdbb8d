#pragma once
// The in-place quicksort of the display order: the pivot starts at the low end and travels between
// the two ends while the partition runs; the smaller part is sorted by recursion and the larger by
// the loop, so the depth stays logarithmic.
//
// Two guards keep it O(n log n) on the inputs a file list really has (already sorted, reversed,
// sorted again by the same key): the pivot is the median of the first, middle and last element,
// moved to the low end before partitioning, and a range that still recurses too deep is finished by
// heapsort. Neither changes the result: the comparators are strict orders, so the sorted order is
// unique.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace sortdetail {

// Less(x, y) answers whether x belongs before y; Step() is called once per partition step.
template <class T, class Less, class Step>
class QuickSorter {
public:
    QuickSorter(T* a, Less less, Step step) : a_(a), less_(less), step_(step) {}

    void Sort(ptrdiff_t n) {
        if (n < 2) return;
        int depth = 0;
        for (ptrdiff_t m = n; m > 1; m >>= 1) depth += 2;
        Run(0, n - 1, depth + 8);
    }

private:
    T* a_;
    Less less_;
    Step step_;

    void Run(ptrdiff_t lo, ptrdiff_t hi, int depthLeft) {
        while (lo < hi) {
            step_();
            if (depthLeft-- <= 0) {
                std::make_heap(a_ + lo, a_ + hi + 1, less_);
                std::sort_heap(a_ + lo, a_ + hi + 1, less_);
                return;
            }
            ptrdiff_t p = Partition(lo, hi);
            if (lo + hi < 2 * p) {  // the right part is the smaller
                if (p + 1 < hi) Run(p + 1, hi, depthLeft);
                hi = p - 1;
            } else {
                if (lo < p - 1) Run(lo, p - 1, depthLeft);
                lo = p + 1;
            }
        }
    }

    void MedianToLow(ptrdiff_t lo, ptrdiff_t hi) {
        if (hi - lo < 2) return;
        ptrdiff_t mid = lo + (hi - lo) / 2;
        ptrdiff_t m;
        if (less_(a_[lo], a_[mid]))
            m = less_(a_[mid], a_[hi]) ? mid : (less_(a_[lo], a_[hi]) ? hi : lo);
        else
            m = less_(a_[lo], a_[hi]) ? lo : (less_(a_[mid], a_[hi]) ? hi : mid);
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

template <class T, class Less, class Step>
void QuickSort(T* a, size_t n, Less less, Step step) {
    QuickSorter<T, Less, Step>(a, less, step).Sort(static_cast<ptrdiff_t>(n));
}

}  // namespace sortdetail
