#pragma once
// The terminal backend behind the console services: ncursesw draws the grid, the keyboard is read
// from the terminal directly and decoded with the key tables.
#include <string>

#include "platform/terminal/console.h"

namespace host::terminal {

// Takes the terminal over (alternate screen, raw keyboard, probes); answers 0 or a nonzero code
// with the reason.
int Open(std::string* reason);
// Gives the terminal back; safe to call twice and from the exit actions.
void Close();
// Sends the grid's changes and the cursor.
void Present();
// One key packet (the console services' KbdCharIn on this backend).
int CharIn(KbdKeyInfo& key, int waitFlag);
// The held modifiers as the terminal tells them, polled where it can be (Linux console).
uint16_t ShiftState();
void FlushInput();
int SaveModes();
int SetRawMode();
int RestoreModes();
void Beep(int frequency, int milliseconds);

// terminal_child.cpp: the hand-over to a child program (see platform/child.h).
void HandToUser();
void UserModesAgain();
void TakeBack();
void WriteUserScreen(std::string_view text);
void WipeUserLine();
int UserKey();

}  // namespace host::terminal
