#pragma once
// The full-screen face of the critical-error reporter: the message on the top rows and the
// Continue/Retry/(Format)/Quit menu. Installed by the full-screen program; the batch program keeps
// the default that writes to standard error.
#include <string>

int ScreenCritErrorHandler(int rc, char driveLetter);
void InstallScreenCritError();

// Runs the format command line; answers false when it could not be run. Until a command runner
// is plugged in, Format says so and gives the operation up rather than pretending it formatted.
using FormatRunner = bool (*)(const std::string& commandLine);
void SetFormatRunner(FormatRunner runner);
