#pragma once
// The list view's rows and columns, derived from the screen geometry each time they are needed so
// that a refit takes effect at the next drawing.
#include "console/screen.h"

inline int ListLast() { return screenState.listLast; }
inline int ScreenCols() { return screenState.screenCols; }

constexpr int kHeaderRow = 4;
constexpr int kFirstListRow = 5;
inline int ListRow(int windowLine) { return kFirstListRow + windowLine; }
inline int FooterRow() { return screenState.listLast + 6; }

// Columns of a list line and of the header.
inline int NameColumn() { return 1; }
inline int NameWidth() { return screenState.nameExtra + 13; }
inline int PathColumn() { return screenState.nameExtra + 15; }
inline int PathWidth() { return screenState.extraCols - screenState.nameExtra + 34; }
inline int TailColumn() { return screenState.extraCols + 49; }

// The end-of-list tone (sounds only with SCROLLBEEP "Y").
void ScrollEndBeep();
