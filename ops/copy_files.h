#pragma once
// Copy and subcopy: the actions of the Copy and Subcopy buttons and the engine that walks the
// marked files, plus the per-file copy that move uses too.
#include <cstdint>
#include <string>
#include <string_view>

#include "ops/long_names.h"
#include "ops/run_writes.h"
#include "ops/step.h"
#include "platform/files/dos.h"

// Copy kinds: Copy option i is kind i, Subcopy option i is kind i + 10; a device target is kind 8.
enum CopyKind : int {
    kCopyNormal = 0, kCopyDate = 1, kCopyAppend = 2, kCopyChange = 3, kCopyUpdate = 4, kCopyNoEas = 5,
    kCopyExist = 6, kCopyMissing = 7, kCopyDevice = 8,
    kSubNormal = 10, kSubDate = 11, kSubBackup = 12, kSubRestore = 13, kSubChange = 14, kSubUpdate = 15,
};

// The Copy button's action: option 0..7 of its pull-down, argument the operands of a COPY command
// (empty from the menu: the target is asked). Higher options do nothing.
void CopyAction(int option, std::string_view argument);
// The Subcopy button's action: option 0..5.
void SubcopyAction(int option, std::string_view argument);

// Copies every marked file in display order by kind to target. menuPosition: where follow-up menus
// open. askCreate: 1 while missing directories are asked about. argumentGiven: the action had its
// operands (no completion message then).
void CopyFiles(int kind, std::string target, uint32_t sinceDate, int menuPosition, int& askCreate,
               bool argumentGiven);

// One file with "Copying to" (copying) or " Moving to" and the target on row 2. GoOn copied; Again
// the same file once more (the user changed the diskette after a full disk, or asked for a retry);
// Stop; Skip the file is left (after the user was told). A failed copy never leaves a
// partial target and never touches an old one. replace false: a file found under the target's name
// is never replaced (the copy fails with access denied instead).
// details (when given) passes what the caller holds to the copy service and takes what it learnt.
Step CopyOneFile(const std::string& source, const std::string& target, bool append, bool copying, bool noEas,
                bool replace = true, host::CopyDetails* details = nullptr);
// The copy itself: the platform's copy service (data, extended attributes and time; noEas: the data
// only). The service's return code.
int CopyData(const std::string& source, const std::string& target, bool append, bool noEas, bool replace = true,
             host::CopyDetails* details = nullptr);

// The steps after a file was copied or moved to target: the long name set or removed, the safe
// mark, and the list's attributes for the source given to the target. targetAttributes: the
// target's attribute word where the copy knows it (-1 not known).
void CompleteCopiedFile(int entry, const std::string& target, const TargetName& name, bool setAttributes,
                        int targetAttributes = -1);

// 1 when source and target name one file through different names (another drive letter, case,
// a link): told to the user, and the file must be skipped. targetMissing (when given) is set when
// the target was found missing in a folder that exists, so that the steps after need not look again.
int RefuseSameFile(const std::string& source, const std::string& target, bool* targetMissing = nullptr);
// A target whose name is a device's (prn, con, lpt1, lpt2) with no file of that name there would
// send the file to the printer or the terminal instead of making it: told, and 1 to skip the file.
int RefuseDeviceTarget(const std::string& target);
// A target that names a file this run wrote (writes) is never replaced by a later file of the run.
// On a volume of short names the target takes a free numbered name, as other clashing short names
// do (name then carries source's name as the long name to keep); elsewhere a name that differs only
// in case from the written one (a case twin) is made under its own spelling, where the file system
// keeps such names apart. Answers 0 write to target (renumbered or not); 1 write it as a case twin
// (CopyDetails::caseTwin); -1 refused with a word to the user: the file is skipped.
int AvoidWrittenFile(std::string& target, TargetName& name, const std::string& source, const RunWrites& writes);
