/*
 * Works out which part of the screen a terminal shows.
 */
#include "console/terminal_view.h"

#include <algorithm>

#include "console/screen_model.h"

TerminalView FitView(int termRows, int termCols, int cursorRow) {
  TerminalView v{};
  v.Rows = std::clamp(termRows, 0, ScreenRows);
  v.Cols = std::clamp(termCols, 0, ScreenCols);
  // Ten rows with the cursor on row 15 give Top 6.
  v.Top = std::max(1, cursorRow - v.Rows + 1);
  return v;
}
