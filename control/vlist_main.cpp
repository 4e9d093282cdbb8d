// vlist: loads what the arguments name exactly as the full-screen program does at start, sorts it
// with the default sort, and prints one ExList line per visible entry (tail, blank, full name).
// No terminal is needed; media errors go to standard error and the entry is skipped.
#include <cstdio>
#include <string>
#include <string_view>

#include "control/command_line.h"
#include "control/control_state.h"
#include "control/country_info.h"
#include "filelist/file_list.h"
#include "filelist/load_services.h"
#include "filelist/load_spec.h"
#include "filelist/show_switches.h"
#include "filelist/startup_load.h"
#include "platform/dos.h"
#include "settings/settings_block.h"
#include "sort/default_sort.h"
#include "sort/sort_state.h"
#include "view/entry_format.h"
#include "view/list_view.h"

namespace {

int errorsSeen = 0;

int ReportToStderr(int rc, std::string_view path) {
    ++errorsSeen;
    std::fprintf(stderr, "vlist: %.*s: %s (rc = %d)\n", static_cast<int>(path.size()), path.data(),
                 rc == 5 ? "Access Denied" : rc == 3 ? "Path not Found" : rc == 21 ? "Drive not ready"
                 : "error", rc);
    return -2;  // skip it and go on
}

void RefusedToStderr(std::string_view path, std::string_view reason) {
    ++errorsSeen;
    std::fprintf(stderr, "vlist: %.*s: %.*s\n", static_cast<int>(path.size()), path.data(),
                 static_cast<int>(reason.size()), reason.data());
}

void UnresolvedToStderr(std::string_view path) {
    ++errorsSeen;
    const bool driveNamed = path.size() >= 2 && path[1] == ':';
    const bool driveKnown = !driveNamed || host::HostDrive(path[0]) != nullptr;
    std::fprintf(stderr, "vlist: %.*s: %s\n", static_cast<int>(path.size()), path.data(),
                 driveKnown ? "Path not Found" : "Invalid Drive");
}

void NoMemoryToStderr() {
    ++errorsSeen;
    std::fputs("vlist: Request canceled: Not enough memory\n", stderr);
}

void PrintList() {
    const TailStyle style = CurrentTailStyle();  // the list view's defaults: sizes, last write
    std::string out;
    out.reserve(1 << 17);
    const int visible = fileList.visibleCount();
    for (int p = 0; p < visible; ++p) {
        AppendExListLine(out, static_cast<int>(fileList.order[p]), style);
        out.push_back('\n');
        if (out.size() >= (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (host::HostDrivesInitFromEnv(&error) != 0) {
        std::fprintf(stderr, "vlist: VELTA_DRIVES: %s\n", error.c_str());
        return 1;
    }
    CheckCommandLine(argc, argv);
    SetCurrentSortSpec(StringOption(StrOpt::DEFAULTSORT));
    controlState.subtreeFlag = OptionIs(Opt::STARTUP, 'T') ? 1 : 0;
    ReadCountryInfo();

    std::string listSpec;
    ParseCommandLine(argc, argv, listSpec);

    loadErrorSink.report = ReportToStderr;
    loadHooks.pathRefused = RefusedToStderr;
    loadHooks.pathUnresolved = UnresolvedToStderr;
    fileListHooks.reportNoMemory = NoMemoryToStderr;
    if (!AllocList()) return -1;
    LoadShowSwitches();

    const int status = LoadAtStartUp(listSpec, controlState.subtreeFlag);
    if (status == 2) DefaultSort();
    PrintList();
    return errorsSeen ? 1 : 0;
}
