#include "ops/list_write.h"

#include "console/messages.h"
#include "console/screen.h"
#include "filelist/file_list.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "ops/open_report.h"
#include "ops/targets.h"
#include "platform/files/dos.h"
#include "view/entry_format.h"
#include "view/list_view.h"

namespace {

// The list goes through a temporary beside the target, so the open is told here, in the words the
// other operations use for their own opens.
void TellOpenFailure(std::string_view path, int rc) {
    ShowMessage(path);
    AskContinue(OpenErrorMessage(rc));
}

// Names the entries left out of a list inside the message box: one by its name, several by
// their count and the first of them.
void TellLeftOut(const std::string& first, int count) {
    const uint8_t a = Attr(Role::INPUT);
    DrawBox(0, 0, 3, 79, a);
    if (count == 1) {
        ShowMessage(first);
        AskContinue("Name cannot be read back from a list, left out");
        return;
    }
    ShowMessage(first + " and " + std::to_string(count - 1) + " more");
    AskContinue(std::to_string(count) + " names cannot be read back, left out");
}

// Writes every line; false after a short write (told), with the file cut back to its last whole
// line so that no cut name is ever read back. The names the list could not give back are left
// out and told after the others are written.
bool WriteLines(host::HostFile& file, std::string_view name, ListKind kind) {
    std::string text, firstLeftOut;
    int leftOut = 0;
    uint64_t whole = 0;  // bytes of whole lines in the file
    const int visible = fileList.visibleCount();
    for (int p = 0; p <= visible; ++p) {
        if (p < visible) {
            const int e = static_cast<int>(fileList.order[p]);
            if (IsMarkedFile(e)) {
                std::string full;
                EntryFullPath(full, e);
                if (kind == ListKind::Names && !NameFitsList(full)) {
                    if (leftOut++ == 0) firstLeftOut = full;
                } else {
                    text += ListLine(e, kind);
                }
            }
        }
        if (text.empty() || (p < visible && text.size() < 8192)) continue;
        size_t written = 0;
        const int rc = file.Write(text.data(), text.size(), written);
        if (rc != 0 || written < text.size()) {
            const size_t lineEnd = std::string_view(text.data(), written).rfind('\n');
            file.Truncate(whole + (lineEnd == std::string_view::npos ? 0 : lineEnd + 1));
            fsState.lastRc = rc;
            if (rc != 0) SetCritDriveOf(name);
            if (rc == 0 || CritError() == 0) AskContinue("List write error");
            return false;
        }
        whole += written;
        text.clear();
    }
    if (leftOut > 0) TellLeftOut(firstLeftOut, leftOut);
    return true;
}

// A name beside target that nothing holds yet, created empty and open.
int CreateBeside(std::string_view target, std::string& temp, host::HostFile& file) {
    int rc = 0;
    for (int n = 0; n < 100; ++n) {
        temp = std::string(target) + ".~" + std::to_string(n);
        rc = host::DosOpen(temp, host::OpenMode::CreateNew, file);
        if (rc != host::ERROR_FILE_EXISTS) return rc;
    }
    return rc;
}

}  // namespace

bool NameFitsList(std::string_view fullName) {
    if (fullName.empty()) return true;
    if (fullName.find_first_of("\r\n") != std::string_view::npos) return false;
    if (static_cast<unsigned char>(fullName.back()) < 0x20) return false;
    return !(fullName.find(' ') != std::string_view::npos && fullName.find('"') != std::string_view::npos);
}

std::string ListLine(int e, ListKind kind) {
    std::string line;
    if (kind == ListKind::Details) {
        AppendExListLine(line, e, CurrentTailStyle());
    } else {
        EntryFullPath(line, e);
        // A name with a blank is quoted, or the reader would take the rest for a note.
        if (line.find(' ') != std::string::npos) line = '"' + line + '"';
    }
    line += '\n';  // the host's line end; lists with CR LF still read
    return line;
}

int WriteList(std::string_view name, ListKind kind) {
    std::string target(name);
    if (target.size() > 1 && target.back() == ':' && IsDeviceWord(std::string_view(target).substr(0, target.size() - 1)))
        target.pop_back();

    host::HostFile file;
    if (IsDeviceWord(target)) {
        const int rc = host::DosOpen(target, host::OpenMode::CreateTruncate, file);
        if (rc != 0) {
            TellOpenFailure(target, rc);
            return 1;
        }
        const bool ok = WriteLines(file, target, kind);
        file.Close();
        return ok ? 0 : 1;
    }

    // Something that exists under the name must be a plain file: a pipe or a device is refused.
    bool exists = false;
    {
        host::HostFile probe;
        if (host::DosOpen(target, host::OpenMode::Read, probe) == 0) {
            exists = true;
            if (IsDevice(probe, target)) return 1;
        }
    }
    std::string temp;
    const int rc = CreateBeside(target, temp, file);
    if (rc != 0) {
        TellOpenFailure(target, rc);
        return 1;
    }
    bool ok = WriteLines(file, target, kind);
    if (ok && file.Close() != 0) {
        AskContinue("List write error");
        ok = false;
    }
    file.Close();
    // A new list keeps the lines written before a failure; an old one stays whole instead.
    if (ok || !exists) {
        const int placed = exists ? host::DosCopy(temp, target, host::DCPY_EXISTING) : host::DosMove(temp, target);
        if (placed != 0) {
            TellOpenFailure(target, placed);
            ok = false;
        }
        if (placed == 0 && !exists) return ok ? 0 : 1;
    }
    // The temporary is ours: a medium that refused its delete for a moment gets a second try, and
    // one left all the same is named so that the user can remove it.
    if (host::DosDelete(temp) != 0 && host::DosDelete(temp) != 0) {
        fsState.lastRc = 0;
        ShowMessage(temp);
        AskContinue("Temporary list file could not be deleted");
    }
    return ok ? 0 : 1;
}
