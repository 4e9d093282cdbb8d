// errno to return codes, and the fault-injection switch of the tests.
#include <cerrno>
#include <cstring>

#include "platform/files/dos_internal.h"

namespace host {

// Translates host errors into return codes and lets tests make a chosen call of a service fail.
// Injected faults wait in one list; FaultCheckSlow counts them down as calls arrive, hands back
// the code of one that is due and can tally calls as well. The faultsArmed flag sums up both uses
// and has to be brought up to date whenever the list or the counting switch changes.
int RcFromErrno(int err, ErrnoUse use) {
    switch (err) {
    case 0: return NO_ERROR;
    case ENOENT: return use == ErrnoUse::Path ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return use == ErrnoUse::Name ? ERROR_INVALID_NAME : ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EIO: return ERROR_GEN_FAILURE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOTSUP: return ERROR_EAS_NOT_SUPPORTED;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    // An errno without its own case still becomes an error, so no failure can pass as NO_ERROR.
    default: return ERROR_GEN_FAILURE;
    }
}

namespace detail {

// True just while a fault is queued or calls are being counted.
bool faultsArmed = false;

namespace {
bool countingCalls = false;
std::array<uint64_t, static_cast<size_t>(HostService::Count)> callCounts{};

struct Fault {
    HostService service;
    int remaining;  // calls still to pass before the failing one
    int rc;
};
std::vector<Fault>& Faults() {
    static std::vector<Fault> faults;
    return faults;
}
}  // namespace

int FaultCheckSlow(HostService service) {
    if (countingCalls) ++callCounts[static_cast<size_t>(service)];
    auto& faults = Faults();
    for (size_t i = 0; i < faults.size(); ++i) {
        Fault& f = faults[i];
        if (f.service != service) continue;
        // A fault queued with nth 3 drops to 2 and 1 on two calls and fires on the third. Firing
        // returns at once, so later entries for the same service are not counted down by that
        // call: nth 1 followed by nth 2 fail the first and third calls.
        if (--f.remaining > 0) continue;
        int rc = f.rc;
        faults.erase(faults.begin() + static_cast<long>(i));
        faultsArmed = !faults.empty() || countingCalls;
        return rc;
    }
    return 0;
}

}  // namespace detail

void HostInjectFault(HostService service, int nth, int rc) {
    if (nth < 1 || service == HostService::Count) return;
    detail::Faults().push_back({service, nth, rc});
    detail::faultsArmed = true;
}

namespace {
// Indexed by the HostService value, so the order must match the enum. The assertion below compares
// only the number of entries, not their order.
constexpr const char* kServiceNames[] = {
    "FindFirst", "FindNext", "QueryPathInfo", "SetPathInfo", "SetFileMode", "GetEA", "SetEA",
    "Open", "Read", "Write", "Move", "Copy", "Delete", "CreateDir", "DeleteDir", "QueryFSInfo",
    "QueryCurrentDisk", "QueryCurrentDir", "SetDefaultDisk", "SetCurrentDir", "QueryHType",
    "QueryFileInfo", "GetDateTime",
};
static_assert(std::size(kServiceNames) == static_cast<size_t>(HostService::Count));
}  // namespace

bool HostInjectFault(std::string_view serviceName, int nth, int rc) {
    // "DosOpen" and "Open" name the same service. The result tells whether the name was found; an
    // nth below 1 still queues nothing.
    if (serviceName.substr(0, 3) == "Dos") serviceName.remove_prefix(3);
    for (size_t i = 0; i < std::size(kServiceNames); ++i) {
        if (serviceName == kServiceNames[i]) {
            HostInjectFault(static_cast<HostService>(i), nth, rc);
            return true;
        }
    }
    return false;
}

int HostPendingFaults() { return static_cast<int>(detail::Faults().size()); }

void HostClearFaults() {
    detail::Faults().clear();
    // Counting survives a clear, so the flag has to stay up while it is on.
    detail::faultsArmed = detail::countingCalls;
}

void HostCountCalls(bool on) {
    detail::countingCalls = on;
    // Starting resets the tallies; stopping keeps them, so they can still be read afterwards.
    if (on) detail::callCounts.fill(0);
    detail::faultsArmed = on || !detail::Faults().empty();
}

uint64_t HostCallCount(HostService service) {
    return service == HostService::Count ? 0 : detail::callCounts[static_cast<size_t>(service)];
}

const char* HostServiceName(HostService service) {
    return service == HostService::Count ? "" : kServiceNames[static_cast<size_t>(service)];
}

}  // namespace host
