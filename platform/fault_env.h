#pragma once
// Test switch: VELTA_FAULT makes chosen services of a running program fail, so that end-to-end tests
// can reach the fatal paths. Not a user setting.
//
//   VELTA_FAULT=SERVICE:N:RC[,SERVICE:N:RC...]
//
// SERVICE is a host file service as HostInjectFault names it ("DosQueryCurrentDisk", "FindNext") or
// "KbdCharIn"; the N-th call from start (N >= 1) answers RC (1..65535). For KbdCharIn only reads
// that deliver a key count, so a test can type N keys and know which one fails; that key is used up.
// Text that does not follow the form arms nothing, and says nothing.
#include <string_view>

namespace host {

// "SignalAtOpen:1:SIG" raises signal SIG just after the terminal's screen was first taken over, the
// earliest moment a signal from outside can come.
//
// Reads VELTA_FAULT once per process and arms what it names. Unset or empty costs nothing.
void HostFaultsFromEnv();
// Arms the faults the text names; answers false (and arms nothing) for text that is refused.
bool HostFaultsFromText(std::string_view text);

// The n-th key read from now answers rc; HostClearKeyFault disarms it.
void HostInjectKeyFault(int nth, int rc);
void HostClearKeyFault();

// The signal the switch asks for at the terminal's opening (0 none); answered once.
int SignalAtOpen();

// "SlowStep:1:MS" makes every step of a file copy (at least one per file) and every file deletion
// take MS milliseconds longer, so that a test can type into a run that would otherwise be over.
namespace detail {
extern int stepPauseMs;
void StepPauseSlow();
}  // namespace detail
inline void StepPause() {
    if (detail::stepPauseMs) detail::StepPauseSlow();
}

namespace detail {
extern bool keyFaultArmed;
int KeyFaultCheckSlow();
}  // namespace detail
// The keyboard service asks KeyFaultArmed first (one branch when unset), then KeyFaultCheck for
// each read that delivers a key: the injected code or 0.
inline bool KeyFaultArmed() { return detail::keyFaultArmed; }
inline int KeyFaultCheck() { return detail::keyFaultArmed ? detail::KeyFaultCheckSlow() : 0; }

}  // namespace host
