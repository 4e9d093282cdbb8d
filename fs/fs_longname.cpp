// The ".LONGNAME" attribute and the long-name probe.
#include <cstring>

#include "fs/fs_services.h"
#include "platform/ascii.h"

namespace {

constexpr char kLongNameEa[] = ".LONGNAME";
constexpr char kProbeName[] = "Pickle.Zit.Pickle";
constexpr size_t kLongNameMax = 260;

bool KeptInLongName(unsigned char c) {
    if (c >= 0x80) return true;  // letters of the code page; UTF-8 sequences stay whole
    if ((c >= '0' && c <= '9') || IsAsciiLetter(static_cast<char>(c))) return true;
    return c != 0 && std::strchr(" !#$%&'()+,-.;=@[]_`{}~", c) != nullptr;
}

// The probe file created in folder (a drive prefix "D:" for its current folder, or a path ending in
// "\\"): 0 long names taken, 1 refused, 5 no answer.
int ProbeAt(const std::string& folder) {
    const std::string probe = folder + kProbeName;
    host::HostFile f;
    int rc = host::DosOpen(probe, host::OpenMode::CreateNew, f);
    if (folder.size() == 2 && (rc == host::ERROR_FILENAME_EXCED_RANGE || rc == host::ERROR_INVALID_NAME)) {
        // A current directory near the longest path refuses the probe for its length, not for its
        // name: the drive's root answers for the volume.
        const std::string atRoot = folder + "\\" + kProbeName;
        host::HostFile r;
        const int atRootRc = host::DosOpen(atRoot, host::OpenMode::CreateNew, r);
        if (atRootRc == 0) {
            r.Close();
            host::DosDelete(atRoot);
        }
        if (atRootRc == 0 || atRootRc == host::ERROR_FILE_EXISTS) rc = 0;
        else if (atRootRc != host::ERROR_FILENAME_EXCED_RANGE && atRootRc != host::ERROR_INVALID_NAME) rc = atRootRc;
    }
    if (rc == 0) {
        f.Close();
        // The probe is ours: a medium that refused the first delete for a moment gets a second.
        if (host::DosDelete(probe) != 0) host::DosDelete(probe);
        return 0;
    }
    if (rc == host::ERROR_FILE_EXISTS) return 0;  // somebody's file of that name: long names work, and it stays
    if (rc == host::ERROR_ACCESS_DENIED || rc == host::ERROR_SHARING_VIOLATION || rc == host::ERROR_DISK_FULL ||
        rc == 99 /* device in use */ || rc == host::ERROR_WRITE_PROTECT || rc == host::ERROR_NOT_READY ||
        rc == host::ERROR_PATH_NOT_FOUND)
        return 5;
    return 1;
}

}  // namespace

std::string FilterLongName(std::string_view value) {
    value = value.substr(0, kLongNameMax);
    std::string out;
    for (char c : value)
        if (KeptInLongName(static_cast<unsigned char>(c))) out += c;
    return out;
}

int SetLongName(std::string_view name, std::string_view longName) {
    if (longName.empty()) return 0;
    // The value is the name and its terminating 0, without a type prefix.
    std::string value(longName.substr(0, kLongNameMax - 1));
    value += '\0';
    return host::DosSetEA(name, kLongNameEa, value);
}

int ClearLongName(std::string_view name) { return host::DosDeleteEA(name, kLongNameEa); }

int GetLongName(std::string_view name, std::string& text) {
    std::string value;
    int rc = host::DosGetEA(name, kLongNameEa, value);
    text = FilterLongName(value);
    return rc;
}

int LongNameProbe(std::string_view path) {
    bool share = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    std::string key;
    if (share) {
        size_t seen = 0, end = path.size();
        for (size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '\\' && ++seen == 4) {
                end = i + 1;
                break;
            }
        }
        key.assign(path.substr(0, end));
    } else if (!path.empty()) {
        key.assign(1, AsciiUpper(path[0]));
    } else {
        return 1;
    }
    for (const LongNameSlot& slot : fsState.probeSlots) {
        if (share ? host::NamesEqualNoCase(slot.share, key) : (slot.drive == key[0] && slot.share.empty()))
            return slot.result;
    }

    int result = ProbeAt(share ? (key.back() == '\\' ? key : key + "\\") : key + ":");
    if (result == 5 && !share) {
        // A folder that takes no new file (no write permission, no free inode) says nothing about
        // the names the volume takes: the drive's root and the folder named answer for it.
        result = ProbeAt(key + ":\\");
        const size_t slash = path.rfind('\\');
        if (result == 5 && slash != std::string_view::npos && slash > 2)
            result = ProbeAt(std::string(path.substr(0, slash + 1)));
    }
    // "No answer" is not remembered: the next call may find the diskette in or the lock gone. A full
    // table, or a share prefix too long for a slot, probes without remembering.
    bool fits = !share || key.size() <= FsState::kProbeShareMax;
    if (result != 5 && fits && static_cast<int>(fsState.probeSlots.size()) < FsState::kProbeSlots) {
        LongNameSlot slot;
        slot.result = result;
        if (share) slot.share = key;
        else slot.drive = key[0];
        fsState.probeSlots.push_back(slot);
    }
    return result;
}
