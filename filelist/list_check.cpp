/*
 * Checks the file list against itself: counters, order and totals are recomputed from the entries
 * and compared with the stored values, without changing the list. CheckFileList hands a list of
 * capacity 0 to CheckFreed and otherwise goes from array sizes to order, entries and marks,
 * because each stage indexes with values the earlier ones have proved in range. The first mismatch
 * ends the check, with Fail writing the reason.
 */
#include "filelist/list_check.h"

#include <cstdio>
#include <vector>

#include "filelist/file_list.h"
#include "settings/settings_block.h"

namespace {

// A reason's format: at most two conversions, each %lld or %llx, for the two numbers Fail passes.
// Checked while compiling.
struct NumberFormat {
    // Being consteval, the constructor runs in the compiler, and reaching the throw makes the call
    // an error there. The tests read left to right and stop at the first mismatch, so a format
    // ending in a lone % is never read past its 0.
    consteval NumberFormat(const char* format) : text(format) {  // NOLINT: formats are written as literals
        int conversions = 0;
        for (const char* p = format; *p; ++p) {
            if (*p != '%') continue;
            if (p[1] == '%') {
                ++p;
                continue;
            }
            if (p[1] != 'l' || p[2] != 'l' || (p[3] != 'd' && p[3] != 'x') || ++conversions > 2)
                throw "a list-check reason takes up to two %lld or %llx";
            // Together with the loop's own step this passes the four characters of %lld.
            p += 3;
        }
    }
    const char* text;
};

// Always answers false, so that a check can return the call directly. The reason may be null when
// only the verdict matters; a longer text is cut to 159 characters. Both numbers are passed even
// when the format uses fewer, which printf formatting permits.
bool Fail(std::string* reason, NumberFormat format, long long a = 0, long long b = 0) {
    if (reason) {
        char text[160];
        std::snprintf(text, sizeof text, format.text, a, b);
        *reason = text;
    }
    return false;
}

// Looks at counters only, since the arrays of a freed list may have no block to read.
bool CheckFreed(const FileList& l, std::string* reason) {
    if (l.entryCount || l.orderCount || l.fileCount)
        return Fail(reason, "freed list holds %lld entries (%lld in order)", l.entryCount, l.orderCount);
    if (l.unlistedCount || l.unlistedDirs || l.unlistedFiles || l.unlistedBytes || l.unlistedAllocBytes)
        return Fail(reason, "freed list has unlisted counters (%lld entries)", l.unlistedCount);
    if (l.markedFiles || l.markedDirs || l.markedBytes)
        return Fail(reason, "freed list has %lld marked files, %lld marked dirs", l.markedFiles, l.markedDirs);
    if (l.totalBytes || l.totalAllocBytes)
        return Fail(reason, "freed list totals %lld bytes", static_cast<long long>(l.totalBytes));
    return true;
}

}  // namespace

bool CheckFileList(std::string* reason, OrderCheck orderCheck) {
    const FileList& l = fileList;
    // Must precede the range test below, which would refuse even an empty list at capacity 0.
    if (l.capacity == 0) return CheckFreed(l, reason);

    const int32_t n = l.entryCount;
    // The count has to stay below the capacity, not just reach it: with capacity 512, 511 entries
    // pass and 512 fail.
    if (n < 0 || n >= l.capacity) return Fail(reason, "entryCount %lld outside capacity %lld", n, l.capacity);
    if (l.orderCount != n) return Fail(reason, "orderCount %lld but entryCount %lld", l.orderCount, n);
    const size_t cap = static_cast<size_t>(l.capacity);
    // The extra slot lets the terminating 0 stand behind the last entry.
    if (l.names.size() < cap + 1 || l.paths.size() < cap + 1)
        return Fail(reason, "names/paths hold %lld slots for capacity %lld", static_cast<long long>(l.names.size()),
                    l.capacity);
    if (l.marks.size() < cap || l.listed.size() < cap || l.attributes.size() < cap || l.sizes.size() < cap ||
        l.allocSizes.size() < cap || l.order.size() < cap || l.orderPos.size() < cap ||
        l.writeDates.size() < cap || l.writeTimes.size() < cap || l.createDates.size() < cap ||
        l.createTimes.size() < cap || l.accessDates.size() < cap || l.accessTimes.size() < cap)
        return Fail(reason, "an entry array is shorter than capacity %lld", l.capacity);

    // order is a permutation of the entry numbers.
    std::vector<bool> seen(static_cast<size_t>(n), false);
    // n positions that all hold numbers below n, with none repeated, must name every entry once.
    // For n = 3, the order 0, 2, 2 fails at position 2. The range test comes first because e
    // indexes seen.
    for (int32_t p = 0; p < n; ++p) {
        const uint32_t e = l.order[p];
        if (e >= static_cast<uint32_t>(n)) return Fail(reason, "order[%lld] = %lld is no entry", p, e);
        if (seen[e]) return Fail(reason, "entry %lld twice in order (position %lld)", e, p);
        seen[e] = true;
    }

    if (l.names[n] != 0 || l.paths[n] != 0)
        return Fail(reason, "names/paths not null at entryCount %lld", n);

    // Marks are compared with the characters now in the settings, so a mark left from a different
    // setting is reported as a bad byte.
    const uint8_t setMark = SetMarkChar();
    const uint8_t safeMark = static_cast<uint8_t>(Option(Opt::SAFECHAR));
    int32_t files = 0, unlisted = 0, unlistedDirCount = 0, unlistedNonDirs = 0;
    uint64_t total = 0, totalAlloc = 0, unlistedFileBytes = 0, unlistedFileAlloc = 0;
    for (int32_t e = 0; e < n; ++e) {
        if (!l.names[e] || !l.paths[e]) return Fail(reason, "entry %lld has no name or no path", e);
        const uint8_t m = l.marks[e];
        if (m != kMarkBlank && m != setMark && m != safeMark && m != kMarkErased)
            return Fail(reason, "entry %lld has mark byte 0x%llx", e, m);
        if (l.listed[e] != 0 && l.listed[e] != kListed)
            return Fail(reason, "entry %lld has listed byte 0x%llx", e, l.listed[e]);
        const bool dir = (l.attributes[e] & kAttrDirectory) != 0;
        // Erased files are counted here too; only their bytes are left out of the totals below.
        if (!dir) ++files;
        // An erased file has left the totals; an erased directory's entry still counts.
        if (dir || m != kMarkErased) {
            total += l.sizes[e];
            totalAlloc += l.allocSizes[e];
        }
        if (!l.listed[e]) {
            ++unlisted;
            // Directory sizes stay out of the unlisted bytes, as in UnlistEntry and
            // RecountUnlisted, although they are part of the totals.
            if (dir) {
                ++unlistedDirCount;
            } else {
                ++unlistedNonDirs;
                unlistedFileBytes += l.sizes[e];
                unlistedFileAlloc += l.allocSizes[e];
            }
        }
    }
    if (files != l.fileCount) return Fail(reason, "fileCount %lld but %lld files", l.fileCount, files);
    if (total != l.totalBytes || totalAlloc != l.totalAllocBytes)
        return Fail(reason, "totalBytes %lld but the sizes add up to %lld", static_cast<long long>(l.totalBytes),
                    static_cast<long long>(total));
    if (l.unlistedCount != l.unlistedDirs + l.unlistedFiles)
        return Fail(reason, "unlistedCount %lld is not dirs + files (%lld)", l.unlistedCount,
                    l.unlistedDirs + l.unlistedFiles);
    if (l.unlistedCount != unlisted)
        return Fail(reason, "unlistedCount %lld but %lld entries are unlisted", l.unlistedCount, unlisted);
    if (l.unlistedDirs != unlistedDirCount || l.unlistedFiles != unlistedNonDirs)
        return Fail(reason, "unlistedDirs %lld / unlistedFiles %lld do not fit the unlisted entries", l.unlistedDirs,
                    l.unlistedFiles);
    if (l.unlistedBytes != unlistedFileBytes || l.unlistedAllocBytes != unlistedFileAlloc)
        return Fail(reason, "unlistedBytes %lld do not fit the unlisted entries' sizes (%lld)",
                    static_cast<long long>(l.unlistedBytes), static_cast<long long>(unlistedFileBytes));

    // Relies on unlistedCount and orderCount, both verified above, so it lies between 0 and n.
    const int32_t visible = l.visibleCount();
    int32_t markedFiles = 0, markedDirs = 0;
    uint64_t markedBytes = 0;
    for (int32_t p = 0; p < n; ++p) {
        const uint32_t e = l.order[p];
        // With 5 entries of which 2 are unlisted, positions 0 to 2 must be listed and 3 and 4 not.
        // UnlistEntry alone can break this until its caller restores the order, so the test
        // applies only on request.
        if (orderCheck == OrderCheck::ListedFirst && (p < visible) != (l.listed[e] != 0))
            return Fail(reason, "position %lld (visible %lld) breaks listed-first", p, visible);
        // Safe-marked and erased entries are not counted as marked, nor is anything behind the
        // visible part.
        if (p >= visible || l.marks[e] != setMark) continue;
        ((l.attributes[e] & kAttrDirectory) ? markedDirs : markedFiles)++;
        // A marked directory adds its size as well, unlike in the unlisted bytes.
        markedBytes += l.sizes[e];
    }
    if (markedFiles != l.markedFiles || markedDirs != l.markedDirs || markedBytes != l.markedBytes)
        return Fail(reason, "marked counters %lld files / %lld dirs differ from the marks", l.markedFiles,
                    l.markedDirs);
    return true;
}
