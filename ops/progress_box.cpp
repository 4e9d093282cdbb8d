#include "ops/progress_box.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "console/keyboard.h"
#include "console/messages.h"
#include "console/screen.h"
#include "platform/terminal/console.h"
#include "settings/country_values.h"
#include "filelist/file_list.h"
#include "fs/fs_services.h"
#include "ops/ops_state.h"
#include "ops/stop_check.h"
#include "sort/thermometer.h"
#include "view/entry_format.h"
#include "view/list_view.h"

namespace {

constexpr int kFilesColumn = 36, kDiskColumn = 28;
constexpr int64_t kMinDrawIntervalMs = 33;
// A file from this size on shows how far the work on it has come.
constexpr uint64_t kShowShareFrom = 64ull << 20;
// Below this much room beyond the next file the free space is read before every file.
constexpr uint64_t kFreeSpaceSlack = 256ull << 20;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Label(std::string_view text, int row, int column, int width = 12) {
    WriteText(text, width, Attr(Role::THERMB), Pos(row, column), 0);
}

std::string Grouped(uint64_t value, int width) { return FitNumber(value, width, countryValues.thousandsSeparator); }

}  // namespace

void DrawProgressBox(uint64_t diskSize, int drive, bool diskFigures) {
    const uint8_t a = Attr(Role::THERMB);
    const int left = diskFigures ? 27 : 33;
    for (int row = 6; row <= 20; ++row) FillCells(' ', 53 - left, a, Pos(row, left));
    if (diskFigures) {
        char letter[3] = {static_cast<char>('A' + drive - 1), ':', '\0'};
        Label(letter, 6, 37);
        Label("Free Space", 7, 40);
        Label("Disk Size", 10, 40);
        std::string size = Grouped(diskSize, 12);
        size.erase(0, size.find_first_not_of(' '));
        Label(size, 11, 40, 13);
        Label("Disk", 20, 28, 4);
    }
    Label("Total Files", 15, 40);
    Label(std::to_string(fileList.markedFiles), 16, 40);
    Label("Processed", 18, 40);
    Label("Files", 20, 35, 5);
    opsState.lastDrawMs = INT64_MIN;
}

void UpdateProgressBox(uint32_t processed, uint32_t total, uint64_t freeSpace, uint8_t attr,
                       uint64_t diskSize, bool diskFigures) {
    DrawThermometer(processed, total, kFilesColumn);
    WriteText(std::to_string(processed), 12, attr, Pos(19, 40), 0);
    if (diskFigures) {
        FillCells(' ', 11, attr, Pos(8, 40));
        std::string free = Grouped(freeSpace, 11);
        free.erase(0, free.find_first_not_of(' '));
        WriteText(free, 11, attr, Pos(8, 40), 0);
        DrawThermometer(diskSize > freeSpace ? diskSize - freeSpace : 0, diskSize, kDiskColumn);
    }
    ++opsState.progressDrawings;
}

int ProgressRun::ReadFree(uint64_t& bytes) const {
    return folder.empty() ? DiskFree(drive, bytes) : FolderFree(folder, bytes);
}

int ProgressRun::ReadSize(uint64_t& bytes) const {
    return folder.empty() ? DiskSize(drive, bytes) : FolderSize(folder, bytes);
}

void ProgressRun::FrameIfPending() {
    if (!thermometer || !framePending) return;
    if (diskFigures && ReadSize(diskSize) != 0) diskSize = 0;
    total = static_cast<uint32_t>(fileList.markedFiles);
    processed = 0;
    framePending = false;
    DrawProgressBox(diskSize, drive, diskFigures);
}

void ProgressRun::BeforeFile(uint64_t nextSize) {
    // Reading the free space is a call to the file system per file. Between redraws the last figure
    // serves while the drive has ample room for the next file: the space check needs the true
    // figure only near a full disk, and a disk that fills meanwhile fails the copy safely anyway.
    const int64_t now = NowMs();
    const bool ample = freeSpace != UINT64_MAX && nextSize != UINT64_MAX && freeSpace >= kFreeSpaceSlack &&
                       freeSpace - kFreeSpaceSlack >= nextSize;
    if (!ample || freeReadMs == INT64_MIN || now - freeReadMs >= kMinDrawIntervalMs) {
        if (ReadFree(freeSpace) != 0) freeSpace = UINT64_MAX;  // not a lettered drive: not known
        fsState.lastRc = 0;
        freeReadMs = now;
    }
    if (!thermometer) return;
    // A file that may not fit brings up a question: the box under it must be current.
    const bool mayNotFit = freeSpace != UINT64_MAX && nextSize != UINT64_MAX && nextSize > freeSpace;
    if (!mayNotFit && opsState.lastDrawMs != INT64_MIN && now - opsState.lastDrawMs < kMinDrawIntervalMs) return;
    opsState.lastDrawMs = now;
    UpdateProgressBox(processed, total, freeSpace == UINT64_MAX ? 0 : freeSpace, Attr(Role::THERMB), diskSize,
                      diskFigures);
}

ProgressRun::ProgressRun() { opsState.runStopped = false; }

bool ProgressRun::StopAsked() {
    if (!fileSeen) {
        fileSeen = true;
        return false;
    }
    return StopBetweenFiles();
}

void ProgressRun::Redraw() {
    if (thermometer) DrawProgressBox(diskSize, drive, diskFigures);
}

void ProgressRun::Finish(std::string_view message, bool argumentGiven) {
    FlushKbd();
    std::string shown(message);
    if (opsState.runStopped) {
        const size_t at = shown.find("is complete");
        if (at != std::string::npos) shown.replace(at, 11, "was stopped");
    }
    if (argumentGiven || !thermometer || total == 0) return;
    DrawDriveSpace();
    RedrawList(0, 0);
    DrawProgressBox(diskSize, drive, diskFigures);
    if (ReadFree(freeSpace) != 0) freeSpace = 0;
    fsState.lastRc = 0;
    UpdateProgressBox(processed, total, freeSpace, Attr(Role::THERMB), diskSize, diskFigures);
    ShowCompletion(shown);
}

void ShowFileShare(uint64_t done, uint64_t total) {
    if (total < kShowShareFrom) return;
    char text[8];
    std::snprintf(text, sizeof text, "%3u%%", static_cast<unsigned>(std::min(done, total) * 100 / total));
    WriteText(text, 4, Attr(Role::INPUT), Pos(2, screenState.screenCols - 6), 0);
    host::VioPresentThrottled();
}

void ShowCompletion(std::string_view message) {
    ShowMessage(message);
    FillCells(' ', 78, Attr(Role::INPUT), Pos(2, 1));
    opsState.pendingKey = GetKey();
}
