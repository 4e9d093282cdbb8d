#include "filelist/filters_showhide.h"

#include "filelist/file_list.h"
#include "filelist/show_switches.h"

namespace {

uint32_t KindBit(ShowKind kind) {
    switch (kind) {
        case ShowKind::Hidden: return kAttrHidden;
        case ShowKind::Readonly: return kAttrReadOnly;
        case ShowKind::System: return kAttrSystem;
        case ShowKind::Directory: return kAttrDirectory;
    }
    return 0;
}

int& KindSwitch(ShowKind kind) {
    switch (kind) {
        case ShowKind::Hidden: return showSwitches.showHidden;
        case ShowKind::Readonly: return showSwitches.showReadOnly;
        case ShowKind::System: return showSwitches.showSystem;
        case ShowKind::Directory: break;
    }
    return showSwitches.showDirs;
}

// True when the entry's attributes are shown by every switch.
bool PassesSwitches(uint32_t attr) {
    if ((attr & kAttrHidden) && !showSwitches.showHidden) return false;
    if ((attr & kAttrReadOnly) && !showSwitches.showReadOnly) return false;
    if ((attr & kAttrSystem) && !showSwitches.showSystem) return false;
    if ((attr & kAttrDirectory) && !showSwitches.showDirs) return false;
    return true;
}

// The marked counters from the marks of the listed entries: those hidden now drop out, those
// shown again come back, so the counters always describe the marks on the screen.
void RecountListedMarks() {
    FileList& f = fileList;
    f.markedFiles = f.markedDirs = 0;
    f.markedBytes = 0;
    const uint8_t set = SetMarkChar();
    for (int32_t e = 0; e < f.entryCount; ++e)
        if (f.listed[e] && f.marks[e] == set) MarkEntry(e);
}

}  // namespace

void RecountUnlisted() {
    FileList& f = fileList;
    f.unlistedDirs = 0;
    f.unlistedFiles = 0;
    f.unlistedBytes = 0;
    f.unlistedAllocBytes = 0;
    for (int32_t e = 0; e < f.entryCount; ++e) {
        if (f.listed[e]) continue;
        // A directory is a directory whichever switch hid it: Files counts only files.
        if (!(f.attributes[e] & kAttrDirectory)) {
            ++f.unlistedFiles;
            f.unlistedBytes += f.sizes[e];
            f.unlistedAllocBytes += f.allocSizes[e];
        } else {
            ++f.unlistedDirs;
        }
    }
    f.unlistedCount = f.unlistedDirs + f.unlistedFiles;
}

void ApplyShowHide(ShowKind kind, bool show) {
    FileList& f = fileList;
    KindSwitch(kind) = show ? 1 : 0;
    const uint32_t bit = KindBit(kind);
    for (int32_t p = 0; p < f.orderCount; ++p) {
        const uint32_t e = f.order[p];
        const uint32_t attr = f.attributes[e];
        if (!(attr & bit)) continue;
        if (!show)
            f.listed[e] = 0;
        else if (!f.listed[e] && PassesSwitches(attr))
            f.listed[e] = kListed;
    }
    // The counters are rebuilt rather than stepped: an entry may be shown again by another kind
    // than the one that hid it, and stepping would then move it between the wrong counters.
    RecountUnlisted();
    RecountListedMarks();
}
