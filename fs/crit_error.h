#pragma once
// Critical-error reporting: turns fsState.lastRc into a message and an answer.
//
// Answers: 0 nothing to report (lastRc was 0); 1 retry; 2 retry silently (file not found);
// -1 give up the operation; -2 skip this file and go on.
// Callers: store the code in fsState.lastRc, call CritError, repeat the service while the answer is
// above 0.
#include <string>

int CritError();

// The part that talks to the user: receives the code (never 0 or 2) and the drive letter, answers
// 1, -1 or -2. The screen version (message line and Continue/Retry/Format/Quit menu) replaces the
// default, which writes one line to standard error and skips the file without waiting for input.
using CritErrorHandler = int (*)(int rc, char driveLetter);
void SetCritErrorHandler(CritErrorHandler handler);  // null restores the default
int DefaultCritErrorHandler(int rc, char driveLetter);

// The message for a code, with the code and the drive text (" A:") filled in where it has them.
std::string CritErrorMessage(int rc, char driveLetter);
// Codes whose menu offers Format (23, 25, 26, 27, 31) and codes Retry cannot help (65, 67, 107).
bool CritOffersFormat(int rc);
bool CritRetryRefused(int rc);
