#pragma once
// The pull-down engine: a framed list of catalogue items, one highlighted, its help on row 2.
#include "console/keys.h"
#include "menus/menu_catalogue.h"

constexpr int kPullDownQuit = -1;

// Shows the items of list with the frame's top-left corner at the linear screen position pos and
// waits for a choice. Answers the chosen line's index (from 0), kPullDownQuit for Esc or Q, or, when
// sideKeys is set, the KeyCode of Left, Right, Tab or Shift-Tab so the caller can move to the
// neighbouring menu (without the flag those keys beep). A letter picks the first line beginning
// with it at once. The menu is left on the screen: the caller repairs what it covered.
int PullDown(int pos, ItemList list, int sideKeys);

// True for an answer of PullDown that is a side key rather than a line index or a quit.
bool IsPullDownSideKey(int answer);

// The pull-down of button index of the main bar, opened below its button with the side keys on.
int OpenButtonPullDown(int index);
