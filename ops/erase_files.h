#pragma once
// Deleting files and directory trees, plainly or after overwriting their data.
#include <cstdint>
#include <string_view>

#include "ops/step.h"

namespace host {
class HostFile;
}

// The byte values of the three overwrite passes, in order, and the block each pass writes.
inline constexpr uint8_t kSecurePasses[3] = {0xAA, 0x55, 0xFF};
inline constexpr size_t kSecureBlock = 8192;

// Deletes one file, asking CritError about a failure and trying again while it says so.
// GoOn deleted (or the reporter let it go), Stop the operation, Skip: the file stays.
Step EraseFile(std::string_view path);

// Overwrites the file's whole length three times (0xAA, 0x55, 0xFF), each pass forced to the
// medium before the next, then deletes it. GoOn deleted; Skip (it does not open, it is a device,
// or a write failed, after the message); Stop the user stopped it with Esc inside a pass (the file
// stays, partly overwritten, and the message names it); otherwise EraseFile's answer. A symbolic
// link is deleted as a link: what it points to is another file's data and is not touched.
Step SecureErase(std::string_view path);

// The overwrite passes on the open file path names; the file is closed afterwards either way. GoOn
// done; Skip after "Write error" under the file's path (a block fell short, or a pass could not be
// forced to the medium); Stop the user stopped it with Esc (after the message naming the file).
Step OverwritePasses(host::HostFile& file, std::string_view path);

// Deletes the directory with everything below it (secure: every file overwritten first); when it
// is the current directory of its drive only what is below it. Links inside are removed as links,
// never followed. Read-only files inside are deleted without a question. 0 when everything asked
// for was deleted, 1 otherwise (also when the user stopped it, or when the drive's current
// directory could not be read, in which case nothing is touched).
int DeleteTree(std::string_view dir, bool secure);
