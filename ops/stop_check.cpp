#include "ops/stop_check.h"

#include <string>

#include "console/keyboard.h"
#include "console/messages.h"
#include "ops/ops_state.h"
#include "ops/progress_box.h"

namespace {

// S (or Esc again) stops, G goes on; any other letter asks again.
bool AskStop(std::string_view question) {
    // Keys typed before the question came up are no answer to it.
    FlushKbd();
    std::string answer;
    for (;;) {
        Prompt(answer, question, kPromptLetter, true);
        if (answer == "S" || answer == "N") break;
        if (answer == "G") return false;
    }
    opsState.runStopped = true;
    return true;
}

}  // namespace

bool StopBetweenFiles() {
    if (!EscTypedMeanwhile()) return false;
    return AskStop("Stop after this file?  S = Stop, G = Go on");
}

bool StopInsideFile(uint64_t size, std::string_view consequence) {
    if (size < kStopInsideFrom || !EscTypedMeanwhile()) return false;
    return AskStop("Stop now (" + std::string(consequence) + ")?  S = Stop, G = Go on");
}

bool CopyProgress(uint64_t done, uint64_t total) {
    ShowFileShare(done, total);
    return !StopInsideFile(total, "this file is not copied");
}
