// The footer line: Line, Files, Size, M, mark mode, drive letter and free space.
#include "console/keyboard.h"
#include "filelist/file_list.h"
#include "settings/country_values.h"
#include "view/drive_space.h"
#include "view/geometry.h"
#include "view/list_view.h"
#include "view/window.h"

namespace {

constexpr std::string_view kTemplate =
    "Line=0     Files=0     Size=0             M=0     *Toggle d:Space=0             ";

struct Field {
    int column;
    int width;
};
constexpr Field kLine{5, 5}, kFiles{17, 5}, kSize{28, 13}, kMarked{44, 5}, kMode{50, 7}, kDrive{58, 1},
    kSpace{66, 13};

// A size in its field; one too wide is shown scaled (K, M, G, T by 1,024) rather than cut.
void PutNumber(Field f, uint64_t value, bool grouped) {
    const std::string text = FitNumber(value, f.width, grouped ? countryValues.thousandsSeparator : 0);
    WritePadded(text, f.width, Attr(Role::FOOTING), Pos(FooterRow(), f.column));
}

// A count in its field: whole where it fits, scaled by 1,000 where it does not.
void PutCount(Field f, uint64_t value) {
    WritePadded(FitCount(value, f.width, countryValues.thousandsSeparator), f.width, Attr(Role::FOOTING),
                Pos(FooterRow(), f.column));
}

uint64_t NonNegative(int64_t v) { return v < 0 ? 0 : static_cast<uint64_t>(v); }

}  // namespace

void DrawFooterCounts() {
    const FileList& l = fileList;
    PutCount(kLine, l.entryCount == 0 ? 0 : NonNegative(int64_t{windowState.current} + 1));
    uint64_t size;
    if (l.markedFiles != 0 || l.markedDirs != 0)
        size = l.markedBytes;
    else if (listView.showSize)
        size = l.totalBytes - l.unlistedBytes;
    else
        size = l.totalAllocBytes - l.unlistedAllocBytes;
    PutNumber(kSize, size, true);
    PutCount(kMarked, NonNegative(int64_t{l.markedDirs} + l.markedFiles));
}

void DrawMarkModeField() {
    if (fileList.entryCount == 0) return;
    static const char* const kModes[] = {"*Toggle", "*Mark", "*Unmark"};
    const int mode = listView.markMode >= 0 && listView.markMode <= 2 ? listView.markMode : 0;
    const Role role = PowerMarkHeld() ? Role::POWER : Role::FOOTING;
    WritePadded(kModes[mode], kMode.width, Attr(role), Pos(FooterRow(), kMode.column));
}

void DrawDriveSpace() {
    char letter = '?';
    uint64_t freeBytes = 0;
    if (!CurrentDriveSpace(letter, freeBytes)) {
        letter = '?';
        freeBytes = 0;
    }
    // WritePadded applies UPPERDISP to the letter.
    WritePadded(std::string_view(&letter, 1), kDrive.width, Attr(Role::FOOTING), Pos(FooterRow(), kDrive.column));
    PutNumber(kSpace, freeBytes, true);
}

void DrawFooter() {
    const uint8_t attr = Attr(Role::FOOTING);
    FillCells(' ', ScreenCols(), attr, Pos(FooterRow(), 0));
    WriteText(kTemplate, static_cast<int>(kTemplate.size()), attr, Pos(FooterRow(), 0), 0);
    DrawMarkModeField();
    PutCount(kFiles, NonNegative(int64_t{fileList.fileCount} - fileList.unlistedFiles));
    DrawDriveSpace();
    DrawFooterCounts();
}
