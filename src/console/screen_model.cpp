/*
 * Keeps the screen's cells and cursor in memory; ModelPut wraps through ModelLineEnd, which
 * scrolls through ModelScrollUp when the cursor is on the bottom row.
 */
#include "console/screen_model.h"

#include <cstring>

void ModelClear(ScreenModel& s) {
  std::memset(s.Cells, ' ', sizeof s.Cells);
  s.Col = 1;
  s.Row = 1;
}

bool SameModel(const ScreenModel& a, const ScreenModel& b) {
  return a.Col == b.Col && a.Row == b.Row && std::memcmp(a.Cells, b.Cells, sizeof a.Cells) == 0;
}

void ModelScrollUp(ScreenModel& s) {
  // Source and destination overlap by all but one row, so this must be memmove.
  std::memmove(s.Cells[0], s.Cells[1], sizeof s.Cells - sizeof s.Cells[0]);
  std::memset(s.Cells[ScreenRows - 1], ' ', sizeof s.Cells[0]);
}

void ModelLineEnd(ScreenModel& s) {
  s.Col = 1;
  if (s.Row == ScreenRows)
    ModelScrollUp(s);
  else
    ++s.Row;
}

void ModelPut(ScreenModel& s, std::uint8_t ch) {
  s.Cells[s.Row - 1][s.Col - 1] = ch;
  if (s.Col == ScreenCols)
    ModelLineEnd(s);
  else
    ++s.Col;
}
