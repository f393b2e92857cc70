#pragma once
#include <string>
#include <vector>

#include "console/screen_model.h"

// What the program leaves on the user's normal screen when it ends, the same
// for every back end: it drew on a screen of its own, which goes away at the
// exit, so the last screen is written again where the user goes on working.
struct FinalScreen {
  // The rows to leave from the top down to the last one that is not blank,
  // each as its glyphs without its trailing blanks; none for a blank screen.
  std::vector<std::u32string> Rows;
  // Where the cursor ends, from 1, as the program left it.
  int CursorCol = 1;
  int CursorRow = 1;
  // The cursor lies below the rows: it is reached by line ends and blanks
  // after the last row, as typing would reach it (a shorter terminal then
  // scrolls). Otherwise it is placed on one of the rows.
  bool CursorBelow = true;
};

FinalScreen MakeFinalScreen(const ScreenModel& last);

// The screen for a text terminal in UTF-8: clear (the terminal's clearing
// sequence), the rows with CR LF between them, then the cursor moved to its
// place; placeCursor is the terminal's sequence that puts the cursor at
// CursorCol and CursorRow, used when it is on one of the rows.
std::string FinalScreenText(const FinalScreen& f, const std::string& clear,
                            const std::string& placeCursor);
