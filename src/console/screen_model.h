#pragma once
#include <cstdint>

// The 80x25 screen as the program sees it: code page 866 bytes and a cursor.
// Everything written goes here first; back ends only show it.
inline constexpr int ScreenCols = 80;
inline constexpr int ScreenRows = 25;

struct ScreenModel {
  std::uint8_t Cells[ScreenRows][ScreenCols];
  int Col;  // 1..80
  int Row;  // 1..25
};

void ModelClear(ScreenModel& s);
// The same cells and the same cursor: showing one after the other changes nothing.
bool SameModel(const ScreenModel& a, const ScreenModel& b);
// Fills the cell at the cursor with any byte (control bytes too, as glyphs)
// and moves on, wrapping after column 80 and scrolling below row 25.
void ModelPut(ScreenModel& s, std::uint8_t ch);
void ModelLineEnd(ScreenModel& s);
void ModelScrollUp(ScreenModel& s);
