#pragma once
// The progress box of the operations on marked files: a thermometer of files done against files
// marked and, with disk figures, the target drive's free space and a thermometer of its used space.
// ProgressRun carries the run's box state through the file loop and draws the completion message.
#include <cstdint>
#include <string>
#include <string_view>

// Blanks rows 6 to 20 (columns 27 to 52 with disk figures, 33 to 52 without) in THERMB and writes
// the labels, the disk size and the marked-file count. drive: 1 for A.
void DrawProgressBox(uint64_t diskSize, int drive, bool diskFigures);
// The files bar in column 36 and the processed count on row 19; with disk figures the free space on
// row 8 and the used-space bar in column 28.
void UpdateProgressBox(uint32_t processed, uint32_t total, uint64_t freeSpace, uint8_t attr,
                       uint64_t diskSize, bool diskFigures);

struct ProgressRun {
    bool thermometer = false;  // THERMO "Y" (and the operation shows a box)
    bool diskFigures = false;  // DISKSPACE "Y" and the target is a drive
    bool framePending = true;  // the box must be drawn before the next file
    int drive = 0;             // target drive, 1 for A
    std::string folder;        // target folder: its own file system gives the figures, when set
    uint64_t diskSize = 0;
    uint64_t freeSpace = 0;
    uint32_t total = 0;        // markedFiles when the box was last drawn
    uint32_t processed = 0;    // files done since then
    int64_t freeReadMs = INT64_MIN;  // when freeSpace was last read from the drive
    bool fileSeen = false;     // StopAsked has been past the first file

    // A new run is not stopped yet.
    ProgressRun();

    // Before each position: draws the box when a frame is pending (processed back to 0, total
    // from the marked files).
    void FrameIfPending();
    // Before each marked file (nextSize: its size, where it is to be written): brings the free space
    // up to date and, with the thermometer on, updates the box (at most about 30 drawings a second,
    // so the display never slows the work down).
    void BeforeFile(uint64_t nextSize = UINT64_MAX);
    // Before each file but the first: whether Esc was typed and the user chose to stop the run.
    bool StopAsked();
    // After a menu covered the box: draws it again at once.
    void Redraw();
    // The end of a run that finished its loop: unless the operation was given its argument, the
    // thermometer is off or nothing was marked, redraws the list, the box with its final figures,
    // shows message (saying the run was stopped, when it was) and keeps the key that closes it in
    // opsState.pendingKey. Keys typed during the run are dropped first.
    void Finish(std::string_view message, bool argumentGiven);

private:
    int ReadFree(uint64_t& bytes) const;
    int ReadSize(uint64_t& bytes) const;
};

// How far the work on one large file has come (done of total bytes), at the end of row 2, shown
// on the terminal at most about 30 times a second; nothing for a file under 64 MiB.
void ShowFileShare(uint64_t done, uint64_t total);

// The completion message on its own: message, answer row blanked, the closing key kept for the
// main loop.
void ShowCompletion(std::string_view message);
