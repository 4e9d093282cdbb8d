#include "sort/sort_list.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filelist/file_list.h"
#include "settings/settings_block.h"
#include "sort/quick_sort.h"
#include "sort/sort_state.h"
#include "sort/sort_text_key.h"

namespace {

// One listed entry with its key precomputed, so that most comparisons touch nothing but this record.
// Twenty bytes: the records are the largest thing the program holds beside the list itself, and a
// sort of the whole list is when its memory peaks.
#pragma pack(push, 4)
struct Rec {
    // The key in the sort's direction: compare as unsigned words. A number key leaves k1 to the
    // position before the sort, which keeps entries of equal keys in their order.
    uint64_t k0, k1;
    uint32_t entry;    // the entry number; kLongKey marks a text key of 16 bytes or more
};
#pragma pack(pop)
static_assert(sizeof(Rec) == 20);
constexpr uint32_t kLongKey = 0x80000000u;

bool IsTextKey(SortKey key) { return key == SortKey::Fullname || key == SortKey::Name || key == SortKey::Extension; }
bool IsNumberKey(SortKey key) { return !IsTextKey(key) && key != SortKey::Path; }

struct NoStep {
    void operator()(size_t) const {}
};

// Every 16 partition steps the hook hears how many entries are in place; the sort's end reports the
// whole total, so the display always ends full.
struct ProgressStep {
    uint32_t steps = 0;
    uint32_t total = 0;
    SortProgressHook hook = nullptr;
    void operator()(size_t placed) {
        ++steps;
        if (steps % 16 == 0) hook(static_cast<uint32_t>(placed), total);
    }
};

bool ProgressWanted(bool progress) { return progress && OptionIs(Opt::THERMO, 'Y'); }

void ShowBox(std::string_view name, bool showSorting, bool progress) {
    if (ProgressWanted(progress) && sortState.box) sortState.box(name, showSorting);
}

template <class T, class Less>
void RunQuickSort(T* a, size_t n, Less less, bool progress) {
    if (ProgressWanted(progress) && sortState.progress) {
        ProgressStep step{0, static_cast<uint32_t>(n), sortState.progress};
        sortdetail::QuickSort(a, n, less, std::ref(step));
        if (n > 0) sortState.progress(step.total, step.total);
    } else {
        sortdetail::QuickSort(a, n, less, NoStep{});
    }
}

void RebuildOrderPos(const uint32_t* order, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) fileList.orderPos[order[i]] = i;
}

// Ranks of the directory texts, into each record's k0: entries share path blocks, so there are far
// fewer distinct paths than entries; after this a path compares as one number.
void FillPathRanks(std::vector<Rec>& recs) {
    std::unordered_map<TextRef, uint64_t> rankOf;
    std::vector<uint32_t> firstEntry;  // one entry per distinct block
    TextRef last = 0;
    for (const Rec& r : recs) {
        const TextRef p = fileList.paths[r.entry];
        if (p == last) continue;
        last = p;
        if (rankOf.emplace(p, 0).second) firstEntry.push_back(r.entry);
    }
    std::vector<TextKey> keys(firstEntry.size());
    for (size_t i = 0; i < firstEntry.size(); ++i) keys[i] = MakeTextKey(SortKey::Path, firstEntry[i]);
    std::vector<uint32_t> idx(firstEntry.size());
    for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(),
              [&](uint32_t x, uint32_t y) { return CompareTextKeys(keys[x], keys[y]) < 0; });
    uint64_t rank = 0;
    for (size_t i = 0; i < idx.size(); ++i) {
        if (i > 0 && CompareTextKeys(keys[idx[i - 1]], keys[idx[i]]) != 0) ++rank;
        rankOf[fileList.paths[firstEntry[idx[i]]]] = rank;
    }
    last = 0;
    uint64_t lastRank = 0;
    for (Rec& r : recs) {
        const TextRef p = fileList.paths[r.entry];
        if (p != last) {
            last = p;
            lastRank = rankOf[p];
        }
        r.k0 = lastRank;
    }
}

void FillKeys(std::vector<Rec>& recs, SortKey key) {
    switch (key) {
    case SortKey::Fullname:
    case SortKey::Name:
    case SortKey::Extension:
        for (Rec& r : recs) {
            TextKey k = MakeTextKey(key, r.entry);
            uint64_t k0 = 0, k1 = 0;
            TextKeyPrefix(k, k0, k1);
            r.k0 = k0, r.k1 = k1;
            if (k.size() >= 16) r.entry |= kLongKey;
        }
        return;
    case SortKey::Path:
        FillPathRanks(recs);
        break;
    case SortKey::Unsort:
        break;
    default:
        for (Rec& r : recs) r.k0 = NumberKey(key, r.entry);
        break;
    }
    for (Rec& r : recs) r.k1 = fileList.orderPos[r.entry];
}

// Number keys never tie: their k1 is the position before the sort, which no two entries share. So
// the order is that of one unsigned number per entry, the key (less the smallest) above the
// position's bits, whenever both fit in 64 bits; those numbers sort by their digits, least
// significant first, in a few linear passes instead of n log n comparisons. The result is the
// comparator's order exactly, so nothing but the time differs.
class NumberSort {
public:
    static constexpr int kDigitBits = 11;
    static constexpr size_t kBuckets = size_t{1} << kDigitBits;

    // Sorts the listed entries of order[0 .. count-1] by key into order[0 ..) and answers how many
    // were placed; false (order untouched) when key and position need more than 64 bits. otherBytes:
    // the caller's working memory, for the record of the peak.
    bool Run(uint32_t* order, uint32_t count, SortKey key, int dir, bool progress, size_t otherBytes,
             size_t& placed) {
        const bool whole = count == static_cast<uint32_t>(fileList.orderCount);
        // The listed entries in the order their texts lie in (whole list) or in display order.
        auto forListed = [&](auto&& f) {
            if (whole) {
                for (uint32_t e = 0; e < count; ++e)
                    if (fileList.listed[e]) f(e);
            } else {
                for (uint32_t i = 0; i < count; ++i)
                    if (fileList.listed[order[i]]) f(order[i]);
            }
        };
        auto keyOf = [key, dir](uint32_t e) {
            const uint64_t k = NumberKey(key, e);
            return dir < 0 ? ~k : k;
        };
        uint64_t least = ~uint64_t{0}, most = 0;
        size_t n = 0;
        forListed([&](uint32_t e) {
            const uint64_t k = keyOf(e);
            least = std::min(least, k);
            most = std::max(most, k);
            ++n;
        });
        if (n == 0) {
            placed = 0;
            return true;
        }
        const int positionBits = std::bit_width(count - 1);  // positions before the sort are below count
        const int bits = std::bit_width(most - least) + positionBits;
        if (bits > 64) return false;
        keys_.resize(n);
        spare_.resize(n);
        size_t j = 0;
        forListed([&](uint32_t e) {
            keys_[j++] = (keyOf(e) - least) << positionBits | fileList.orderPos[e];
        });
        NoteRecordBytes(otherBytes);
        SortDigits(bits, progress);
        // The numbers carry the positions before the sort, and order still holds the entry of each.
        const uint64_t positionMask = (uint64_t{1} << positionBits) - 1;
        for (size_t i = 0; i < n; ++i) spare_[i] = order[keys_[i] & positionMask];
        for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(spare_[i]);
        placed = n;
        return true;
    }

private:
    std::vector<uint64_t> keys_, spare_;

    void NoteRecordBytes(size_t otherBytes) {
        const size_t bytes = (keys_.capacity() + spare_.capacity()) * sizeof(uint64_t) + otherBytes;
        if (bytes > sortState.recordBytesPeak) sortState.recordBytesPeak = bytes;
    }

    // Stable counting passes over the digits that are not the same in every number.
    void SortDigits(int bits, bool progress) {
        const size_t n = keys_.size();
        const int digits = (bits + kDigitBits - 1) / kDigitBits;
        std::vector<uint32_t> counts(static_cast<size_t>(digits) * kBuckets);
        for (uint64_t k : keys_)
            for (int d = 0; d < digits; ++d) ++counts[d * kBuckets + ((k >> (d * kDigitBits)) & (kBuckets - 1))];
        const bool report = ProgressWanted(progress) && sortState.progress;
        for (int d = 0; d < digits; ++d) {
            uint32_t* c = &counts[d * kBuckets];
            const uint64_t first = (keys_[0] >> (d * kDigitBits)) & (kBuckets - 1);
            if (c[first] == n) continue;  // one value for all: the pass would change nothing
            uint32_t sum = 0;
            for (size_t b = 0; b < kBuckets; ++b) {
                const uint32_t here = c[b];
                c[b] = sum;
                sum += here;
            }
            for (uint64_t k : keys_) spare_[c[(k >> (d * kDigitBits)) & (kBuckets - 1)]++] = k;
            keys_.swap(spare_);
            if (report && d + 1 < digits)
                sortState.progress(static_cast<uint32_t>(n * (d + 1) / digits), static_cast<uint32_t>(n));
        }
    }
};

}  // namespace

void SortList(uint32_t* order, uint32_t count, SortKey key, bool showSorting, bool progress) {
    RebuildOrderPos(order, count);
    ShowBox(KeyInfo(key).name, showSorting, progress);

    // Unlisted entries go behind the listed ones whatever the key, in their previous order: they
    // need no sorting, only setting aside.
    std::vector<uint32_t> unlisted;
    for (uint32_t i = 0; i < count; ++i)
        if (!fileList.listed[order[i]]) unlisted.push_back(order[i]);
    const int dir = sortState.sortDirection < 0 ? -1 : 1;
    if (IsNumberKey(key)) {
        size_t placed = 0;
        if (NumberSort().Run(order, count, key, dir, progress, unlisted.capacity() * sizeof(uint32_t), placed)) {
            if (placed > 0 && ProgressWanted(progress) && sortState.progress)
                sortState.progress(static_cast<uint32_t>(placed), static_cast<uint32_t>(placed));
            for (uint32_t e : unlisted) order[placed++] = e;
            return;
        }
    }

    std::vector<Rec> recs;
    recs.reserve(count);
    if (count == static_cast<uint32_t>(fileList.orderCount)) {
        // The whole list: visit the entries in entry order, which is the order their texts lie in
        // memory; where each starts from does not matter, the previous position goes with it.
        for (uint32_t e = 0; e < count; ++e)
            if (fileList.listed[e]) recs.push_back(Rec{0, 0, e});
    } else {
        for (uint32_t i = 0; i < count; ++i)
            if (fileList.listed[order[i]]) recs.push_back(Rec{0, 0, order[i]});
    }
    const size_t recordBytes = recs.capacity() * sizeof(Rec) + unlisted.capacity() * sizeof(uint32_t);
    if (recordBytes > sortState.recordBytesPeak) sortState.recordBytesPeak = recordBytes;
    FillKeys(recs, key);
    // Only the key turns round: equal keys stay in their previous order either way.
    const bool textKey = IsTextKey(key);
    if (dir < 0)
        for (Rec& r : recs) {
            r.k0 = ~r.k0;
            if (textKey) r.k1 = ~r.k1;
        }

    auto less = [key, dir](const Rec& x, const Rec& y) {
        if (x.k0 != y.k0) return x.k0 < y.k0;
        if (x.k1 != y.k1) return x.k1 < y.k1;
        if ((x.entry & y.entry & kLongKey) != 0) {
            int r = CompareTextKeys(MakeTextKey(key, x.entry & ~kLongKey), MakeTextKey(key, y.entry & ~kLongKey), 16);
            if (r != 0) return r * dir < 0;
        }
        // Equal text keys (number keys never get here: their k1 differ) keep their previous order.
        return fileList.orderPos[x.entry & ~kLongKey] < fileList.orderPos[y.entry & ~kLongKey];
    };
    RunQuickSort(recs.data(), recs.size(), less, progress);

    uint32_t p = 0;
    for (const Rec& r : recs) order[p++] = r.entry & ~kLongKey;
    for (uint32_t e : unlisted) order[p++] = e;
}

void SetLoadOrder(int direction) {
    const uint32_t n = static_cast<uint32_t>(fileList.orderCount);
    for (uint32_t i = 0; i < n; ++i) fileList.order[i] = direction < 0 ? n - 1 - i : i;
}

void SortByKey(SortKey key, int direction, bool progress) {
    sortState.sortDirection = direction < 0 ? -1 : 1;
    const uint32_t n = static_cast<uint32_t>(fileList.orderCount);
    if (key == SortKey::Unsort) {
        SetLoadOrder(sortState.sortDirection);
        SortList(fileList.order.data(), n, key, false, false);
    } else {
        SortList(fileList.order.data(), n, key, true, progress);
    }
}
