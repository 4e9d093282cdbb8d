#pragma once
// Messages and questions on the top four rows: the message line (row 1), the answer line (row 2)
// and a frame round rows 0 to 3 for the dialogs that wait. Everything is drawn in role INPUT; the
// callers draw the menu bar again afterwards.
#include <string>
#include <string_view>

#include "console/keys.h"

// The text centred on the message line (cut to 76 cells when longer than 77); returns at once.
void ShowMessage(std::string_view text);
// The same for a message per file of a long run: shown on the terminal at most about 30 times a
// second (and always before the next question waits for a key).
void ShowProgressMessage(std::string_view text);
// A framed box with the text and "Press any key to continue."; answers the key.
KeyCode ShowMessageWait(std::string_view text);
// The text (at most 46 cells) and ", type any key to abort/continue." on row 2; answers the key.
KeyCode AskContinue(std::string_view text);
// Error beep, the text, and "press [ESC] to quit, ..."; true when the key was Esc.
bool AskEscape(std::string_view text);
// The framed help of the selection mode.
void ShowMarkHelp();

// Prompt modes: one of Y, N, G; any one letter; any other value is the length of a typed line.
constexpr int kPromptYesNo = 1;
constexpr int kPromptLetter = 2;
// Asks question in a framed box. Modes 1 and 2 answer one upper-case letter (Esc is "N") and
// always 1. Otherwise answers 1 with the typed line (leading blanks skipped, upper-cased when upper
// is set) or 0 when it was left with Esc or empty.
int Prompt(std::string& answer, std::string_view question, int mode, bool upper);
// A typed answer of at most width bytes that tells Esc from an empty line: -1 Esc, 0 an empty line,
// 1 a typed line (in answer, as Prompt gives it).
int PromptLine(std::string& answer, std::string_view question, int width, bool upper);
