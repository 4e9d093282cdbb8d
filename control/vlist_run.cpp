/*
 * Runs the list printer: it sets up drives, options and country values, points the loader's hooks
 * at functions that write to the error stream, then loads, sorts and prints. The hooks carry no
 * context of their own, so they share the file-level streams object, which VlistRun fills before
 * anything can report. Each reported error raises one counter there, and that counter decides the
 * exit status at the end.
 */
#include "control/vlist_run.h"

#include <string>
#include <string_view>

#include "control/command_line.h"
#include "control/control_state.h"
#include "control/country_info.h"
#include "filelist/file_list.h"
#include "filelist/list_read.h"
#include "filelist/load_services.h"
#include "filelist/loader.h"
#include "filelist/show_switches.h"
#include "filelist/startup_load.h"
#include "fs/crit_error.h"
#include "fs/fs_state.h"
#include "platform/ascii.h"
#include "platform/files/dos.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "sort/sort_state.h"
#include "view/entry_format.h"
#include "view/list_view.h"

namespace {

// The hooks are plain functions: the run's streams and its error count live here.
struct VlistStreams {
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
    // Above zero it makes the exit status 1 and suppresses the closing "No files" line.
    int errorsSeen = 0;
    std::string emptyPattern;  // the last path searched that held nothing, for the "No files" line
};
VlistStreams streams;

void NoteNoFiles(std::string_view pattern, int) { streams.emptyPattern = pattern; }

// Answers the drive letter in upper case, "c:/x" giving 'C', or a blank when the path has no colon
// in second place.
char DriveOf(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        const char d = path[0];
        return AsciiUpper(d);
    }
    return ' ';
}

// A missing file gets its own wording here; all other codes use the shared critical-error text.
std::string MediaErrorText(int rc, char drive) {
    return rc == host::ERROR_FILE_NOT_FOUND ? std::string("File not Found") : CritErrorMessage(rc, drive);
}

// Tells the loader what to do next: 1 tries again, -2 skips. A silent retry returns before the
// counter is raised, so an error that clears up on a retry leaves the exit status alone.
int ReportMediaError(int rc, std::string_view path) {
    if (rc == host::ERROR_FILE_NOT_FOUND) {
        // Retried silently first, as the full-screen program does; CritError counts the repeats.
        fsState.lastRc = rc;
        if (CritError() == 2) return 1;
    }
    ++streams.errorsSeen;
    // A string_view need not end in a null, so its length is passed with %.*s.
    std::fprintf(streams.err, "vlist: %.*s: %s (rc = %d)\n", static_cast<int>(path.size()), path.data(),
                 MediaErrorText(rc, DriveOf(path)).c_str(), rc);
    return -2;  // skip it and go on
}

void ReportRefused(std::string_view path, std::string_view reason) {
    ++streams.errorsSeen;
    std::fprintf(streams.err, "vlist: %.*s: %.*s\n", static_cast<int>(path.size()), path.data(),
                 static_cast<int>(reason.size()), reason.data());
}

void ReportUnresolved(std::string_view path) {
    ++streams.errorsSeen;
    std::fprintf(streams.err, "vlist: %.*s: %s\n", static_cast<int>(path.size()), path.data(),
                 UnresolvedReason(path));
}

// Stands where a question could be asked, and answers 'Y' at once after telling the error.
char ListNotOpened(std::string_view name) {
    ++streams.errorsSeen;
    std::fprintf(streams.err, "vlist: %.*s: Cannot open list to read\n", static_cast<int>(name.size()), name.data());
    return 'Y';
}

void ListLineMissing(std::string_view line, int lineNumber) {
    ++streams.errorsSeen;
    std::fprintf(streams.err, "vlist: Line#%d, File in list does not exist: %.*s\n", lineNumber,
                 static_cast<int>(line.size()), line.data());
}

void ReportNoMemoryToStream() {
    ++streams.errorsSeen;
    std::fputs("vlist: Request canceled: Not enough memory\n", streams.err);
}

// Errors of services outside the loader's own retry loops: told, then skipped. Never a question.
int CritToStream(int rc, char driveLetter) {
    ++streams.errorsSeen;
    std::fprintf(streams.err, "vlist: %c: %s (rc = %d)\n", driveLetter, MediaErrorText(rc, driveLetter).c_str(), rc);
    return -2;
}

// Prints the first visibleCount() positions of the order array, each of which holds an entry's
// index. Lines gather in one buffer that is written out once it reaches 65536 bytes; the 131072
// reserved leave room for the line that crosses that mark. An empty list prints nothing.
void PrintList() {
    const TailStyle style = CurrentTailStyle();  // the list view's defaults: sizes, last write
    std::string text;
    text.reserve(1 << 17);
    const int visible = fileList.visibleCount();
    for (int p = 0; p < visible; ++p) {
        AppendExListLine(text, static_cast<int>(fileList.order[p]), style);
        text.push_back('\n');
        if (text.size() >= (1 << 16)) {
            std::fwrite(text.data(), 1, text.size(), streams.out);
            text.clear();
        }
    }
    // Writes what is left below the threshold.
    std::fwrite(text.data(), 1, text.size(), streams.out);
    std::fflush(streams.out);
}

}  // namespace

int VlistRun(int argc, char** argv, std::FILE* out, std::FILE* err) {
    // Starting from a fresh object keeps the error count and pattern of an earlier call in the
    // same process out of this run.
    streams = VlistStreams{out, err, 0, {}};
    // Set before the command line is looked at, so that the shared code handling it already finds
    // the flag.
    controlState.listPrinter = true;
    AnswerHelpRequest(argc, argv);
    std::string error;
    if (host::HostDrivesInitFromEnv(&error) != 0) {
        std::fprintf(err, "vlist: %s\n", error.c_str());
        return 1;
    }
    CheckCommandLine(argc, argv);
    SetCurrentSortSpec(StringOption(StrOpt::DEFAULTSORT));
    controlState.subtreeFlag = OptionIs(Opt::STARTUP, 'T') ? 1 : 0;
    ReadCountryInfo();

    std::string listSpec;
    ParseCommandLine(argc, argv, listSpec);

    // The hooks must be in place before AllocList and LoadAtStartUp, because both can fail and
    // report through them.
    loadErrorSink.report = ReportMediaError;
    loadHooks.pathRefused = ReportRefused;
    loadHooks.pathUnresolved = ReportUnresolved;
    loadHooks.noFiles = NoteNoFiles;
    loadHooks.readList = ReadList;
    listReadHooks.askOpenFailed = ListNotOpened;
    listReadHooks.tellMissing = ListLineMissing;
    fileListHooks.reportNoMemory = ReportNoMemoryToStream;
    SetCritErrorHandler(CritToStream);
    if (!AllocList()) return -1;
    LoadShowSwitches();

    const int status = LoadAtStartUp(listSpec, controlState.subtreeFlag);
    // Only status 2 leads to the sort; after any other result the entries print in the order the
    // load left them.
    if (status == 2) DefaultSort();
    PrintList();
    // Like a search tool, a run whose named paths found nothing says so and fails.
    if (status == 1 && !streams.errorsSeen) {
        // The pattern is empty when NoteNoFiles was never called, and then there is no path to
        // name.
        if (streams.emptyPattern.empty()) std::fputs("vlist: No files!!\n", err);
        else std::fprintf(err, "vlist: %s: No files!!\n", streams.emptyPattern.c_str());
        return 1;
    }
    // A partial failure still prints what was found: with one missing path out of three, the
    // entries of the other two are listed and the status is 1.
    return streams.errorsSeen ? 1 : 0;
}
