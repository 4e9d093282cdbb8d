#pragma once
// Signals while the terminal is taken over: a resize arrives through a self-pipe the key reader
// watches; a terminating signal (TERM, HUP, INT, QUIT) gives the terminal back from the handler
// with async-signal-safe calls only, then ends the program with the signal's conventional status.
#include <string>

namespace host::signals {

// Installs the handlers. restoreBytes are written to outFd and the saved terminal modes set on
// inFd when a terminating signal arrives. Answers 0 or an errno value.
int Install(int inFd, int outFd, const std::string& restoreBytes, const void* savedTermios);
// Replaces what a terminating signal writes (after the terminal's protocols were negotiated).
void SetRestoreBytes(const std::string& restoreBytes);
// Holds the terminating signals back while it lives (a resize still arrives): one that comes
// meanwhile is delivered when the hold ends, with the restore bytes set by then. Used while the
// terminal is changed and the bytes that undo the change are not set yet.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    unsigned char saved_[128];  // the previous signal mask (a sigset_t)
};
// Puts the previous handlers back and closes the pipe.
void Uninstall();
// The read end of the self-pipe (-1 when not installed).
int WakeFd();
// Empties the pipe; answers true when a resize was signalled since the last call.
bool TakeResize();

}  // namespace host::signals
