// IsDevice and MoveFile.
#include "console/messages.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"

// Answers 1 only after closing the file and telling the user, so the caller must not go on using
// it.
int IsDevice(host::HostFile& file, std::string_view name) {
    std::string_view word = name;
    // "con:" and "con" are treated alike.
    if (!word.empty() && word.back() == ':') word.remove_suffix(1);
    for (const char* allowed : {"prn", "con", "lpt1", "lpt2"})
        if (host::NamesEqualNoCase(word, allowed)) return 0;
    uint32_t type = 0, attr = 0;
    int answer;
    do {
        fsState.lastRc = host::DosQueryHType(file, type, attr);
        answer = CritError();
    } while (answer > 0);
    // A query that was skipped or given up counts as no device, and the file stays open.
    if (answer < 0) return 0;
    if ((type & 0xFF) == 0) return 0;
    file.Close();
    ShowMessage(name);
    AskContinue("Filename is an installed driver");
    return 1;
}

int MoveFile(std::string_view oldName, std::string_view newName) { return host::DosMove(oldName, newName); }
