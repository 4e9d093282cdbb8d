// The VELTA_FAULT test switch.
#include "platform/fault_env.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/dos.h"

namespace host {

namespace detail {
// Turns a fault text into armed failures. HostFaultsFromEnv passes the variable to
// HostFaultsFromText, which parses every entry before it arms anything, so a malformed entry late
// in the text leaves no trace. Ordinary service names then go to HostInjectFault, while the key
// fault, the opening signal and the step pause live in the globals here, set last and read through
// the small functions around them.
bool keyFaultArmed = false;
namespace {
int keyFaultRemaining = 0;
int keyFaultRc = 0;
}  // namespace

// Counts down one call at a time: with nth 3 the first two calls answer 0, and the third brings
// the counter to 0, disarms the fault and answers the code.
int KeyFaultCheckSlow() {
    if (--keyFaultRemaining > 0) return 0;
    keyFaultArmed = false;
    return keyFaultRc;
}
}  // namespace detail

void HostInjectKeyFault(int nth, int rc) {
    // A code of 0 would read as no fault, so such a request is ignored and a fault armed earlier
    // stays.
    if (nth < 1 || rc == 0) return;
    detail::keyFaultRemaining = nth;
    detail::keyFaultRc = rc;
    detail::keyFaultArmed = true;
}

void HostClearKeyFault() {
    detail::keyFaultArmed = false;
    detail::keyFaultRemaining = 0;
}

namespace {
int signalAtOpen = 0;
}  // namespace

namespace detail {
int stepPauseMs = 0;
void StepPauseSlow() { std::this_thread::sleep_for(std::chrono::milliseconds(stepPauseMs)); }
}  // namespace detail

int SignalAtOpen() { return std::exchange(signalAtOpen, 0); }

namespace {

constexpr std::string_view kKeyService = "KbdCharIn";
constexpr std::string_view kSignalAtOpen = "SignalAtOpen";
constexpr std::string_view kSlowStep = "SlowStep";
constexpr int kMaxNth = 1000000;
constexpr int kMaxRc = 65535;

// service is a view into the caller's text, so a spec must not outlive it.
struct FaultSpec {
    std::string_view service;
    int nth = 0;
    int rc = 0;
};

// A whole decimal number in [low, high]; no sign, no blanks.
bool ParseNumber(std::string_view text, int low, int high, int& value) {
    // Seven digits hold kMaxNth and cannot overflow an int.
    if (text.empty() || text.size() > 7) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && p == end && text[0] != '-' && value >= low && value <= high;
}

bool ParseEntry(std::string_view entry, FaultSpec& fault) {
    const size_t first = entry.find(':');
    if (first == std::string_view::npos) return false;
    // A third colon stays in the last field and fails there: "FindNext:2:5:1" gives "5:1", which
    // is not a whole number.
    const size_t second = entry.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    fault.service = entry.substr(0, first);
    return !fault.service.empty() &&
           ParseNumber(entry.substr(first + 1, second - first - 1), 1, kMaxNth, fault.nth) &&
           ParseNumber(entry.substr(second + 1), 1, kMaxRc, fault.rc);
}

}  // namespace

bool HostFaultsFromText(std::string_view text) {
    std::vector<FaultSpec> specs;
    int keyEntries = 0;
    for (bool more = !text.empty(); more;) {
        const size_t comma = text.find(',');
        FaultSpec fault;
        if (!ParseEntry(text.substr(0, comma), fault)) return false;
        if (fault.service == kKeyService && ++keyEntries > 1) return false;  // one key fault at a time
        specs.push_back(fault);
        // After a trailing comma the loop runs once more on empty text, which ParseEntry refuses.
        more = comma != std::string_view::npos;
        if (more) text.remove_prefix(comma + 1);
    }
    // Names are checked by arming; an unknown one takes back what came before it (at start nothing
    // else is armed).
    for (const FaultSpec& s : specs) {
        if (s.service == kKeyService || s.service == kSignalAtOpen || s.service == kSlowStep) continue;
        if (!HostInjectFault(s.service, s.nth, s.rc)) {
            HostClearFaults();
            return false;
        }
    }
    for (const FaultSpec& s : specs) {
        if (s.service == kKeyService) HostInjectKeyFault(s.nth, s.rc);
        // For this entry and SlowStep the middle number must be valid but has no effect.
        if (s.service == kSignalAtOpen && s.rc < 65) signalAtOpen = s.rc;
        if (s.service == kSlowStep) detail::stepPauseMs = s.rc;
    }
    return true;
}

void HostFaultsFromEnv() {
    static bool read = false;
    if (read) return;
    read = true;
    const char* text = std::getenv("VELTA_FAULT");
    if (text == nullptr || *text == '\0') return;
    HostFaultsFromText(text);
}

}  // namespace host
