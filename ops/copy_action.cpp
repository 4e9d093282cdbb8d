// The Copy and Subcopy buttons: obtaining and checking the target, then CopyFiles.
#include <string>

#include "console/messages.h"
#include "console/screen.h"
#include "fs/fs_services.h"
#include "menus/menu_bar.h"
#include "ops/copy_files.h"
#include "ops/targets.h"
#include "settings/settings_block.h"

namespace {

constexpr std::string_view kCopyQuestion = "Enter drive or path (e.g. d:\\dir) for copying to.";
constexpr std::string_view kSubcopyQuestion = "Give drive or path for SubCopy.";

// The current directory of the current drive, as a full path.
std::string CurrentDirectory() {
    const char drive = CurDrive();
    std::string dir;
    CurDir(dir, drive - 'A' + 1);
    fsState.lastRc = 0;
    return std::string(1, drive) + ":\\" + dir;
}

// The typed target, or the argument: false when the prompt was abandoned or left empty.
bool TargetText(std::string& w, bool argumentGiven, std::string_view question) {
    if (argumentGiven) return true;
    return Prompt(w, question, 75, false) == 1 && !w.empty();
}

// The since-date, then the target, each typed.
bool SinceDateAndTarget(std::string& w, uint32_t& sinceDate, std::string_view question) {
    if (!AskSinceDate(w, sinceDate)) return false;
    w.clear();
    return Prompt(w, question, 75, false) == 1 && !w.empty();
}

// A target without wild cards loses its quotes and gets an upper-case drive letter; false when it
// was refused.
bool CleanTarget(std::string& w) {
    if (RefuseWildCards(w)) return false;
    StripQuotes(w);
    UpperDriveLetter(w);
    return true;
}

bool DriveOnly(const std::string& w) { return w.size() == 2 && w[1] == ':'; }

}  // namespace

void CopyAction(int option, std::string_view argument) {
    std::string w(argument);
    const bool argumentGiven = !argument.empty();
    int askCreate = OptionIs(Opt::CREATEDIRS, 'P') ? 1 : 0;
    uint32_t sinceDate = 0;
    switch (option) {
    case kCopyNormal:
    case kCopyUpdate:
    case kCopyNoEas:
    case kCopyExist:
    case kCopyMissing:
        if (!TargetText(w, argumentGiven, kCopyQuestion)) return;
        break;
    case kCopyDate:
        if (!SinceDateAndTarget(w, sinceDate, kCopyQuestion)) return;
        break;
    case kCopyAppend:
        if (!TargetText(w, argumentGiven, "Enter file name to append to.")) return;
        break;
    case kCopyChange:
        w = CurrentDirectory();
        break;
    default:
        return;
    }
    if (!CleanTarget(w)) return;
    // A typed device word means the device at every target prompt, whatever the current folder holds.
    if (option != kCopyChange && IsDeviceWord(w)) w.push_back(':');
    const bool checked = option == kCopyNormal || option == kCopyDate || option == kCopyUpdate;
    if (checked) {
        if (option != kCopyDate) CompleteTarget(w);
        if (DriveOnly(w) ? !DriveTarget(w, w[0] - 64) : !CheckTargetDir(w, askCreate)) return;
    }
    const int position = MenuColumn(MenuRecord::Copy) + (option + 5) * screenState.screenCols;
    CopyFiles(option, w, sinceDate, position, askCreate, argumentGiven);
}

void SubcopyAction(int option, std::string_view argument) {
    std::string w(argument);
    const bool argumentGiven = !argument.empty();
    int askCreate = OptionIs(Opt::CREATEDIRS, 'P') ? 1 : 0;
    uint32_t sinceDate = 0;
    switch (option) {
    case kSubNormal - 10:
    case kSubUpdate - 10:
        if (!TargetText(w, argumentGiven, kSubcopyQuestion)) return;
        break;
    case kSubDate - 10:
        if (!SinceDateAndTarget(w, sinceDate, kSubcopyQuestion)) return;
        break;
    case kSubBackup - 10:
        if (!TargetText(w, argumentGiven, "Give drive for SubCopy Backup.")) return;
        break;
    case kSubRestore - 10:
        if (!TargetText(w, argumentGiven, "Give path for SubCopy Restore to copy under.")) return;
        break;
    case kSubChange - 10:
        w = CurrentDirectory();
        break;
    default:
        return;
    }
    if (!CleanTarget(w)) return;
    const int position = MenuColumn(MenuRecord::Subcopy) + (option + 5) * screenState.screenCols;
    if (option == kSubChange - 10) {
        CopyFiles(kSubChange, w, sinceDate, position, askCreate, argumentGiven);
        return;
    }
    if (option == kSubNormal - 10 || option == kSubUpdate - 10) CompleteTarget(w);
    // A drive alone means its root here: the whole source path goes below it.
    if (DriveOnly(w)) w.push_back('\\');
    if (!CheckTargetDir(w, askCreate)) return;
    CopyFiles(option + 10, w, sinceDate, position, askCreate, argumentGiven);
}
