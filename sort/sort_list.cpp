#include "sort/sort_list.h"

#include <algorithm>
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

}  // namespace

void SortList(uint32_t* order, uint32_t count, SortKey key, bool showSorting, bool progress) {
    RebuildOrderPos(order, count);
    ShowBox(KeyInfo(key).name, showSorting, progress);

    // Unlisted entries go behind the listed ones whatever the key, in their previous order: they
    // need no sorting, only setting aside.
    std::vector<Rec> recs;
    std::vector<uint32_t> unlisted;
    recs.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!fileList.listed[order[i]]) unlisted.push_back(order[i]);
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
    const int dir = sortState.sortDirection < 0 ? -1 : 1;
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
