/*
 * Turns the program's arguments into one text of blank-terminated tokens for the list loader, or
 * ends the run with usage, the version line or a profiling run. ExamineCommandLine decides from
 * plain strings and hands back a result; the functions that take argc and argv act on it by
 * printing, setting controlState and leaving through ExitProgram. CheckCommandLine and
 * ParseCommandLine each examine the arguments afresh, and of the two only ParseCommandLine stores
 * the subtree flag, the sort keys and the text.
 */
#include "control/command_line.h"

#include <cstdio>

#include "control/control_state.h"
#include "control/host_path_argument.h"
#include "control/load_profile.h"
#include "platform/ascii.h"
#include "platform/terminal/exit_actions.h"
#include "settings/settings_block.h"
#include "sort/sort_state.h"

// The count is repeated in the header's extern declaration, so a new line changes both. A count
// larger than the lines would leave null pointers for ShowUsageAndExit to print.
const std::array<const char*, 23> kUsageText = {
    "VELTA 1.13",
    "A file manager for the text console: build a list of files, mark them,",
    "then copy, move, erase, rename or run commands on every marked file.",
    "",
    "Usage:    VELTA [[path] [@listname] [option]]",
    "          Hard Profiling: velta /PROFILE profile target",
    "          Dynamic Profiling: VL_PRO=/path/profile velta",
    "",
    "path:     Any filename like  C: D:\\subdir file*.exe ",
    "          or a Linux path like  /tmp/x ~/src '/var/log/*.log'",
    "listname: preceded with '@' this uses the filename as a list of files",
    "option:   /D /T /Sxyxy..",
    "          /D - don't use subtree search",
    "          /T - check subtrees",
    "          /S - sort, x is field to sort, y is direction",
    "              x = F-filename, E-extension, P-path, S-size, D-date, A-Archive",
    "              y = A-Ascending, D-Descending",
    "options may be upper or lower case",
    "more than one listname, pathname, or /D/T option may be specified",
    "example: VELTA @list1 /d c: /t e: /SFA",
    "   reads list1, files in C: root, all files in E:, sorts by name ascending.",
    "drives:   VELTA_DRIVES=\"C=/;D=/srv/data\" maps letters to folders (unset: C=/)",
    "--help or -h shows this text, --version the version line",
};

const std::array<const char*, 20> kVlistUsageText = {
    "VELTA 1.13",
    "vlist prints the files that paths and list files name, one line each, loaded",
    "and sorted as VELTA does at start: size, date, time, attributes, full name.",
    "",
    "Usage:    vlist [[path] [@listname] [option]]",
    "",
    "path:     Any filename like  C: D:\\subdir file*.exe ",
    "          or a Linux path like  /tmp/x ~/src '/var/log/*.log'",
    "listname: preceded with '@' this uses the filename as a list of files",
    "option:   /D /T /Sxyxy..",
    "          /D - don't use subtree search",
    "          /T - check subtrees",
    "          /S - sort, x is field to sort, y is direction",
    "              x = F-filename, E-extension, P-path, S-size, D-date, A-Archive",
    "              y = A-Ascending, D-Descending",
    "options may be upper or lower case",
    "example: vlist /etc /D /SN",
    "   lists the files in /etc without its subfolders, sorted by name.",
    "drives:   VELTA_DRIVES=\"C=/;D=/srv/data\" maps letters to folders (unset: C=/)",
    "--help or -h shows this text, --version the version line",
};

namespace {

constexpr std::string_view kUserProf = "/USERPROF=";

// Only the first ten characters are folded to upper case, so "/UserProf=x" matches while
// "/userprof" without the equals sign does not.
bool BeginsWithUserProf(std::string_view arg) {
    return arg.size() >= kUserProf.size() && AsciiUpperCopy(arg.substr(0, kUserProf.size())) == kUserProf;
}

// One message line with the argument in place of its %s, whole however long the argument is.
std::string Line(std::string_view format, const std::string& arg) {
    std::string line(format);
    // Only the first %s is replaced and the inserted text is not searched again, so an argument
    // that itself holds %s prints as typed.
    if (const size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, arg);
    return line;
}

}  // namespace

// Works in two passes: one for the help and version words, then one that classifies each argument
// and adds its token and a blank. For example, "/d" and "c:" give /D "c:" with a closing blank, 8
// characters in all. Errors are collected rather than returned at once, so one run reports every
// bad argument.
CommandLineResult ExamineCommandLine(const std::vector<std::string>& args, int startSubtree,
                                     const HostPathProbe* probe) {
    CommandLineResult r;
    r.subtreeFlag = startSubtree;
    if (args.empty()) return r;
    if (!probe) probe = &RealHostPathProbe();

    for (const std::string& a : args) {
        // The usual asks of a Linux program win over everything else on the line.
        if (a == "--help" || a == "-h") {
            r.action = CommandLineAction::ShowUsage;
            return r;
        }
        if (a == "--version") {
            r.action = CommandLineAction::ShowVersion;
            return r;
        }
    }

    // An error only sets this flag; the action is chosen after the loop, when all messages are
    // gathered.
    bool usage = false;
    bool subtreeFixed = false;
    bool tooLong = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& typed = args[i];
        // Options are recognised in any case; paths keep the case they were typed in.
        const std::string arg = AsciiUpperCopy(typed);
        std::string path;
        bool isPath = false;
        if (arg.empty()) {
            // An empty argument names nothing.
        } else if (arg[0] != '/') {
            path = typed;
            // Anything without a leading slash counts as a path here, "@" list names and "?"
            // included; the latter is sorted out after the loop.
            isPath = true;
        } else if (IsHostPathArgument(typed, *probe)) {
            switch (MapHostPath(typed, *probe, path)) {
            case HostPathMapping::Mapped: isPath = true; break;
            case HostPathMapping::NoDrive:
                r.messages += Line("%s is on no drive: VELTA_DRIVES maps no folder that holds it\n", typed);
                usage = true;
                break;
            case HostPathMapping::NotNameable:
                r.messages += Line("Invalid path %s\n", typed);
                usage = true;
                break;
            }
        } else if (arg.size() >= 2 && (arg[1] == 'D' || arg[1] == 'T')) {
            // The first /D or /T fixes the default for the run; every one still reaches the loader.
            if (!subtreeFixed) {
                r.subtreeFlag = arg[1] == 'T' ? 1 : 0;
                subtreeFixed = true;
            }
            r.listSpec += arg;
        } else if (arg.size() >= 2 && arg[1] == 'S') {
            if (arg.size() - 2 > kSortSpecMax) {
                r.messages += Line("Sort option too long (at most 15 letters): %s\n", arg);
                usage = true;
            } else {
                // A later /S replaces the keys of an earlier one. A bare "/S" gives an empty text
                // but still counts as given, so it overrides the default sort.
                r.sortSpecGiven = true;
                r.sortSpec = arg.substr(2);
                r.listSpec += arg;
            }
        } else if (BeginsWithUserProf(arg)) {
            // Taken at start when it is the first argument (keeping its case); ignored elsewhere.
            if (i == 0 && arg.size() - kUserProf.size() > kProfilePathMax) {
                r.messages += "Profile name too long\n";
                usage = true;
            }
        } else if (arg == "/PROFILE") {
            // The profile and the target are the two arguments after the option, nothing else.
            if (i == 0 && args.size() == 3) {
                r.action = CommandLineAction::HardProfile;
                r.hardProfile = args[1];
                r.hardTarget = args[2];
                return r;
            }
            r.messages += "to /PROFILE you must specify a profile name, and an VELTA tempfile name!!\n";
            usage = true;
        } else {
            r.messages += Line("Invalid option %s: no option, file or folder has that name\n", arg);
            usage = true;
        }
        if (isPath) {
            // A double quote would end the token early and let the rest read as options or paths.
            if (path.find('"') != std::string::npos) {
                r.messages += Line("Invalid path %s\n", typed);
                usage = true;
            } else {
                r.listSpec += '"' + path + '"';
            }
        }
        // The blank is added even for an argument that gave no token, and it counts towards the
        // limit. With its quotes and blank a path costs its length plus 3, so a lone path may have
        // 246 characters.
        r.listSpec += ' ';
        if (r.listSpec.size() > kListSpecMax) tooLong = true;
    }
    if (tooLong) {
        r.messages += "Too many paths and options: the command line may name at most 249 characters of them\n";
        usage = true;
    }
    if (usage) {
        r.action = CommandLineAction::UsageError;
    } else if (args[0] == "?") {
        r.action = CommandLineAction::ShowUsage;
    }
    // The loop has built tokens even for "?" or a faulty line; clearing them means a caller gets a
    // text only together with Run.
    if (r.action != CommandLineAction::Run) r.listSpec.clear();
    return r;
}

// The answer points into argv[1] itself, so nothing is copied and the caller must not free it.
const char* UserProfileArgument(int argc, char** argv) {
    if (argc < 2 || !BeginsWithUserProf(argv[1])) return nullptr;
    return argv[1] + kUserProf.size();
}

void ShowUsageAndExit(const std::string& messages, int status) {
    std::fputs(messages.c_str(), stdout);
    if (controlState.listPrinter) {
        for (const char* line : kVlistUsageText) std::printf("%s\n", line);
    } else {
        for (const char* line : kUsageText) std::printf("%s\n", line);
    }
    // The buffered text is written out before the exit steps begin.
    std::fflush(stdout);
    exitState.fatalExit = true;
    ExitProgram(status);
}

namespace {
CommandLineResult Examine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ExamineCommandLine(args, controlState.subtreeFlag);
}
}  // namespace

namespace {
[[noreturn]] void ShowVersionAndExit() {
    std::printf("%s\n", kVersionLine);
    std::fflush(stdout);
    exitState.fatalExit = true;
    ExitProgram(0);
}
}  // namespace

// Needs no return after a match, since both calls end the program; the first matching argument
// decides.
void AnswerHelpRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") ShowUsageAndExit({}, 0);
        if (a == "--version") ShowVersionAndExit();
    }
}

// Version requests have already ended the program in the first call. A /PROFILE request passes
// through here and is left to ParseCommandLine.
void CheckCommandLine(int argc, char** argv) {
    AnswerHelpRequest(argc, argv);
    CommandLineResult r = Examine(argc, argv);
    if (r.action == CommandLineAction::ShowUsage) ShowUsageAndExit(r.messages, 0);
    if (r.action == CommandLineAction::UsageError) ShowUsageAndExit(r.messages, 1);
}

void ParseCommandLine(int argc, char** argv, std::string& listSpec) {
    // The flag must be set before Examine, which hands it on as the start value that is kept when
    // no /D or /T is given.
    controlState.subtreeFlag = OptionIs(Opt::STARTUP, 'T') ? 1 : 0;
    SetCurrentSortSpec(StringOption(StrOpt::DEFAULTSORT));
    listSpec.clear();

    CommandLineResult r = Examine(argc, argv);
    // The cases without a break rely on their calls never returning; if one did, control would run
    // into the next case.
    switch (r.action) {
    case CommandLineAction::ShowUsage: ShowUsageAndExit(r.messages, 0);
    case CommandLineAction::ShowVersion: ShowVersionAndExit();
    case CommandLineAction::UsageError: ShowUsageAndExit(r.messages, 1);
    case CommandLineAction::HardProfile: {
        int status = RunHardProfiling(r.hardProfile, r.hardTarget);
        std::fflush(stdout);
        exitState.fatalExit = true;
        ExitProgram(status);
    }
    case CommandLineAction::Run: break;
    }
    controlState.subtreeFlag = r.subtreeFlag;
    // DEFAULTSORT, set above, stays in force unless a /S was given.
    if (r.sortSpecGiven) SetCurrentSortSpec(r.sortSpec);
    listSpec = r.listSpec;
}
