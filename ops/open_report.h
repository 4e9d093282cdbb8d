#pragma once
// Opening a file with the failure told on the screen.
#include <string_view>

#include "platform/files/dos.h"

// Opens path in mode into file. 0 opened; -1 failed, after showing the path on the message
// line and naming the error ("Error, opening file - EACCESS" and the like) with AskContinue.
// fsState.lastRc is 0 afterwards either way: the failure has been told.
int OpenReport(std::string_view path, host::OpenMode mode, host::HostFile& file);

// The message OpenReport shows for a return code of the open service.
std::string_view OpenErrorMessage(int rc);
