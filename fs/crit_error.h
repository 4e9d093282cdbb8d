#pragma once
// Critical-error reporting: turns fsState.lastRc into a message and an answer.
//
// Answers: 0 nothing to report (lastRc was 0); 1 retry; 2 retry silently (file not found);
// -1 give up the operation; -2 skip this file and go on.
// Callers: store the code in fsState.lastRc, call CritError, repeat the service while the answer is
// above 0.
#include <string>
#include <string_view>

int CritError();

// Sets fsState.critDrive to the drive a path lands on: its own letter, the current drive for a path
// without one, and no drive (-1) for a network path; the path is what the next error names.
void SetCritDriveOf(std::string_view path);
// The drive index (0 = A) SetCritDriveOf gives a path, or -1 for none.
int CritDriveOf(std::string_view path);

// The part that talks to the user: receives the code (never 0 or 2) and the drive letter (0 when the
// failing path has no drive, as on a network share), finds the path in fsState.critPath (empty
// when the error is about a drive rather than a file), answers
// 1, -1 or -2. The screen version (message line and Continue/Retry/Format/Quit menu) replaces the
// default, which writes one line to standard error and skips the file without waiting for input.
using CritErrorHandler = int (*)(int rc, char driveLetter);
void SetCritErrorHandler(CritErrorHandler handler);  // null restores the default
int DefaultCritErrorHandler(int rc, char driveLetter);

// The message for a code, with the code and the drive text (" A:") filled in where it has them.
std::string CritErrorMessage(int rc, char driveLetter);
// A name that cannot exist (no such file, folder, drive or share, an invalid or too long name):
// "not there" rather than an error.
bool IsNameNotThere(int rc);
// A code of the medium or the device (write protect 19 to lock violation 33, drive locked 108)
// that the user can mend and retry.
bool IsMediaError(int rc);
// Tells the user of a media error on the path's drive through CritError: true to try again, false
// when the user went on without it or gave up.
bool RetryAfterMediaError(int rc, std::string_view path);

// Codes whose menu offers Format (23, 25, 26, 27, 31) and codes Retry cannot help (65, 67, 107).
bool CritOffersFormat(int rc);
bool CritRetryRefused(int rc);
