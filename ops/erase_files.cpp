#include "ops/erase_files.h"

#include <cstring>
#include <iterator>
#include <string>

#include "console/messages.h"
#include "fs/crit_error.h"
#include "fs/fs_services.h"
#include "ops/open_report.h"
#include "ops/progress_box.h"
#include "ops/stop_check.h"
#include "platform/files/dos_tree.h"

namespace {

// Runs a removal, asking CritError after each failure, again while it answers a retry. GoOn
// removed (or the reporter let it go), Stop, or Skip: it stays.
template <class Remove>
Step RemoveReported(std::string_view path, Remove remove) {
    fsState.lastRc = 0;
    for (;;) {
        const int rc = remove();
        fsState.lastRc = rc;
        if (rc) SetCritDriveOf(path);
        const int answer = CritError();
        if (answer == 0) return Step::GoOn;
        if (answer == -1) return Step::Stop;
        if (answer < 0) return Step::Skip;
    }
}

// What a step's answer tells the tree deletion: 0 the entry is gone, -1 stop, 1 it stays.
int TreeAnswer(Step step) { return step == Step::GoOn ? 0 : step == Step::Stop ? -1 : 1; }

// Tells why a file could not be opened for overwriting: the path on the answer line and the
// reason, as every open error of the operations is told.
void ReportOpenFailure(std::string_view path, int rc) {
    ShowMessage(path);
    AskContinue(OpenErrorMessage(rc));
    fsState.lastRc = 0;
}

// Overwrites and removes the entries of a tree being deleted.
class EraseVisitor : public host::TreeVisitor {
public:
    explicit EraseVisitor(bool secure) : secure_(secure) {}
    int File(host::TreeEntry& entry) override {
        if (StopBetweenFiles()) return -1;
        if (secure_ && entry.IsRegular()) {
            host::HostFile file;
            if (const int rc = entry.OpenForOverwrite(file)) {
                ReportOpenFailure(entry.DosPath(), rc);
                return 1;
            }
            if (const Step s = OverwritePasses(file, entry.DosPath()); s != Step::GoOn) return TreeAnswer(s);
        }
        // Links, devices, FIFOs and sockets hold no data of their own: they are only removed.
        return TreeAnswer(RemoveReported(entry.DosPath(), [&entry] { return entry.Remove(); }));
    }
    void MountLeft(const std::string& dosPath) override {
        ShowMessage(dosPath);
        AskContinue("Mounted file system left, not erased");
        fsState.lastRc = 0;
    }

private:
    bool secure_;
};

// The host path of a DOS path, empty when it does not resolve.
std::string HostOf(std::string_view dosPath) {
    std::string host;
    return host::DosPathToHost(dosPath, host) == 0 ? host : std::string();
}

std::string ParentOf(std::string_view dir) {
    const size_t slash = dir.find_last_of('\\');
    if (slash == std::string_view::npos) return std::string(dir);
    std::string parent(dir.substr(0, slash));
    if (parent.size() == 2 && parent[1] == ':') parent += '\\';
    return parent;
}

// Runs the tree deletion, asking CritError while the directory cannot be worked on at all.
// 0 all deleted, otherwise 1.
int DeleteTreeReported(std::string_view dir, bool secure, bool keepTop) {
    EraseVisitor visitor(secure);
    for (;;) {
        const int r = host::DosDeleteTree(dir, visitor, keepTop);
        if (r == 0) return 0;
        if (r == host::ERROR_DIR_NOT_EMPTY || r == host::ERROR_OPERATION_ABORTED) return 1;
        fsState.lastRc = r;
        SetCritDriveOf(dir);
        if (CritError() <= 0) return 1;
    }
}

}  // namespace

Step EraseFile(std::string_view path) {
    return RemoveReported(path, [path] { return host::DosDelete(path); });
}

Step OverwritePasses(host::HostFile& file, std::string_view path) {
    static char buffer[kSecureBlock];
    auto fail = [&file, path](std::string_view text) {
        file.Close();
        ShowMessage(path);
        AskContinue(text);
        fsState.lastRc = 0;
        return Step::Skip;
    };
    uint64_t length = 0;
    if (file.Seek(0, 2, length) != 0) return fail("Write error");
    const uint64_t blocks = length / kSecureBlock;
    const size_t rest = static_cast<size_t>(length % kSecureBlock);
    const uint64_t work = length * std::size(kSecurePasses);
    uint64_t done = 0;
    for (const uint8_t value : kSecurePasses) {
        std::memset(buffer, value, sizeof buffer);
        uint64_t at = 0;
        bool ok = file.Seek(0, 0, at) == 0;
        for (uint64_t b = 0; ok && b < blocks; ++b) {
            size_t written = 0;
            file.Write(buffer, kSecureBlock, written);
            ok = written == kSecureBlock;
            done += kSecureBlock;
            if (b % 1024 == 1023) {
                ShowFileShare(done, work);
                if (StopInsideFile(length, "the file stays partly overwritten")) {
                    file.Close();
                    ShowMessage(path);
                    AskContinue("Stopped: the file is left partly overwritten");
                    return Step::Stop;
                }
            }
        }
        if (!ok) return fail("Write error");
        if (rest) {
            size_t written = 0;
            file.Write(buffer, rest, written);
            if (written < rest) return fail("Write Error");
        }
        // Each pass reaches the medium before the next one replaces it in the cache.
        if (file.SyncData() != 0) return fail("Write error");
    }
    file.Close();
    return Step::GoOn;
}

Step SecureErase(std::string_view path) {
    host::TreeEntry entry;
    if (const int rc = host::DosOpenEntry(path, entry)) {
        ReportOpenFailure(path, rc);
        return Step::Skip;
    }
    if (entry.IsLink()) return EraseFile(path);
    if (!entry.IsRegular()) {
        host::HostFile file;
        if (host::DosOpen(path, host::OpenMode::Read, file) == 0) IsDevice(file, path);
        return Step::Skip;
    }
    host::HostFile file;
    if (const int rc = entry.OpenForOverwrite(file)) {
        ReportOpenFailure(path, rc);
        return Step::Skip;
    }
    if (const Step s = OverwritePasses(file, path); s != Step::GoOn) return s;
    // The overwritten file itself goes, in the folder already open, whatever the path names now.
    return RemoveReported(path, [&entry] { return entry.Remove(); });
}

int DeleteTree(std::string_view dir, bool secure) {
    const char letter = host::DosPathDrive(dir);
    if (letter == 0) return DeleteTreeReported(dir, secure, false);  // a share has no current directory
    std::string org;
    if (!CurDir(org, letter - 'A' + 1)) return 1;
    const std::string orgPath = std::string(1, letter) + ":\\" + org;
    const std::string dirHost = HostOf(dir);
    if (dirHost.empty()) return DeleteTreeReported(dir, secure, false);
    // The current directory of its drive cannot go: only what is below it.
    const bool current = dirHost == HostOf(orgPath);
    const int r = DeleteTreeReported(dir, secure, current);
    // A current directory that was inside the tree is gone: its drive stays where the tree was.
    if (host::DosSetCurrentDir(orgPath) != 0) host::DosSetCurrentDir(ParentOf(dir));
    return r;
}
