/*
 * Runs command texts against entries of the file list and brings the list up to date afterwards.
 * The single and "+" forms expand the text into the shared buffer, hand the terminal to the user,
 * echo the line, run it and read the entries again; the expansion has to come first because it
 * sets the quiet flag that the echo and the failure notice consult. The "*" form does no expansion
 * and puts the paths of the marked files behind the text. An entry found gone keeps its place in
 * the list, with zero sizes and the erased mark.
 */
#include "exec/marked_runs.h"

#include <string>

#include "console/messages.h"
#include "console/screen.h"
#include "exec/exec_state.h"
#include "exec/expand_command.h"
#include "exec/name_parts.h"
#include "exec/run_child.h"
#include "exec/shell_quote.h"
#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/marks_safe.h"
#include "platform/terminal/child.h"
#include "platform/files/dos.h"
#include "view/entry_format.h"
#include "view/window.h"

namespace {

int EntryAt(int position) { return static_cast<int>(fileList.order[position]); }

// The selection mode before a "+" or "*" run: true to go on. It works on the program's screen and
// keyboard, also where an earlier piece of a macro left the terminal with the user.
bool SelectMarks() {
    if (execHooks.select) {
        if (host::ConsoleWithUser()) RetakeScreen();
        return execHooks.select(" ") == 0;
    }
    return fileList.markedFiles > 0 || fileList.markedDirs > 0;
}

void Echo(const char* command) {
    std::string text = "\n";
    if (!execState.quietRun) {
        text += command;
        text += "\n";
    }
    host::UserScreenWrite(text);
}

// A run that waits for no key names a child that failed, which would otherwise vanish unseen.
void RunQuietlyTold(const std::string& command) {
    // A 1 from RunChild says only that the command processor ran; TellFailedChild looks at the
    // exit status itself and stays silent when it is 0.
    if (RunChild(command) == 1 && execState.quietRun) TellFailedChild(command);
}

void TellTooLongOnUserScreen() {
    host::UserScreenWrite(std::string("\n") + std::string(kCommandTooLong) + "\n");
}

}  // namespace

// *position is written only on success, so when nothing is left it still names the last file
// taken, which RunForEachMarked needs as the end of its range.
int NextMarkedFile(int* position) {
    const int visible = fileList.visibleCount();
    for (int p = *position + 1; p < visible; ++p) {
        if (IsMarkedFile(EntryAt(p))) {
            SafeMarkAfterRun(EntryAt(p));
            *position = p;
            return 1;
        }
    }
    return 0;
}

void RefreshEntry(int e) {
    std::string path;
    EntryFullPath(path, e);
    host::FileStatus3 info;
    // A path lookup, not a directory search: a name holding '*' or '?' must not match another file.
    const int rc = host::DosQueryPathInfo(path, info);
    if (rc == 0) {
        RefreshEntryData(e, EntryFromStatus(info, {}));
        return;
    }
    if (rc != host::ERROR_FILE_NOT_FOUND && rc != host::ERROR_PATH_NOT_FOUND) return;  // not known to be gone
    if (fileList.marks[e] == kMarkErased) return;
    fileList.totalBytes -= fileList.sizes[e];
    fileList.totalAllocBytes -= fileList.allocSizes[e];
    // UnmarkCount takes the entry's size off the marked bytes, so it must run before the size is
    // zeroed below: for a marked file of 500 bytes the other order would leave 500 bytes counted.
    if (IsMarked(e)) UnmarkCount(e);
    fileList.sizes[e] = 0;
    fileList.allocSizes[e] = 0;
    fileList.marks[e] = kMarkErased;
}

void RunCommandText(std::string_view text) {
    if (!text.empty() && text.front() == '+') return RunForEachMarked(text.substr(1));
    if (!text.empty() && text.front() == '*') return RunForAllMarked(text.substr(1));
    if (fileList.visibleCount() <= 0) return;
    int position = windowState.current;
    if (ExpandCommand(text, &position, 0) == ExpandResult::TooLong) {
        ShowMessageWait(kCommandTooLong);
        return;
    }
    HandConsoleToUser();
    Echo(execState.commandBuffer);
    RunQuietlyTold(execState.commandBuffer);
    HideCursor();
    RefreshEntry(EntryAt(windowState.current));
}

void RunForEachMarked(std::string_view text) {
    if (!SelectMarks()) return;
    HandConsoleToUser();
    bool first = true;
    for (int p = 0; p < fileList.visibleCount(); ++p) {
        const int e = EntryAt(p);
        // Marked directories get a run of their own here, while /+ and the "*" form take files
        // only.
        if (!IsMarked(e)) continue;
        // Each /+ in the text moves last forward. With marked files at positions 2, 5 and 9 and
        // one /+, the first round uses 2 and 5 and leaves last at 5, so the next round starts
        // looking at 6 and finds 9.
        int last = p;
        if (ExpandCommand(text, &last, 1) == ExpandResult::TooLong) {
            TellTooLongOnUserScreen();
            p = last;
            continue;
        }
        if (first && !execState.quietRun) host::UserScreenWrite("\nExecuting command on marked files...\n\n");
        first = false;
        Echo(execState.commandBuffer);
        SafeMarkAfterRun(e);
        RunQuietlyTold(execState.commandBuffer);
        RefreshEntry(e);
        // The files /+ took into this command were used by it too.
        for (int q = p + 1; q <= last; ++q) {
            // The range can also hold entries that /+ passed over. A file it took carries the set
            // mark, or the safe mark once SafeMarkAfterRun has changed it, so both are accepted.
            const uint8_t mark = fileList.marks[EntryAt(q)];
            if (IsFile(EntryAt(q)) && (mark == SetMarkChar() || mark == SafeMarkChar())) RefreshEntry(EntryAt(q));
        }
        p = last;
    }
    HideCursor();
}

void RunForAllMarked(std::string_view text) {
    if (!SelectMarks()) return;
    std::string command(text);
    std::string path;
    for (int p = 0; p < fileList.visibleCount(); ++p) {
        const int e = EntryAt(p);
        if (!IsMarkedFile(e)) continue;
        EntryFullPath(path, e);
        command += ' ';
        AppendShellText(command, HostNameParts(path).full);
        // Tested while the line is still being built, before the terminal is handed over or a mark
        // is changed, so a refusal leaves the entries as they were.
        if (command.size() >= kExecBufferSize) {
            ShowMessageWait(kCommandTooLong);
            return;
        }
    }
    SetCommandBuffer(command);
    HandConsoleToUser();
    if (!execState.quietRun) host::UserScreenWrite("\nExecuting command against all marked files...\n\n");
    RunQuietlyTold(execState.commandBuffer);
    // The marks change only after the run, so this pass finds the files on the command line by the
    // same test that put them there.
    for (int p = 0; p < fileList.visibleCount(); ++p) {
        const int e = EntryAt(p);
        if (!IsMarkedFile(e)) continue;
        SafeMarkAfterRun(e);
        RefreshEntry(e);
    }
    HideCursor();
}
