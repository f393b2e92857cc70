/*
 * Trims the last screen to its used part and turns it into terminal text, so that the user's
 * screen gets no needless blank rows.
 */
#include "console/final_screen.h"

#include "text/cp866.h"

FinalScreen MakeFinalScreen(const ScreenModel& last) {
  FinalScreen f;
  int lastRow = ScreenRows;
  auto blank = [&](int r) {
    for (std::uint8_t cell : last.Cells[r - 1])
      if (cell != ' ') return false;
    return true;
  };
  while (lastRow > 0 && blank(lastRow)) --lastRow;
  for (int r = 1; r <= lastRow; ++r) {
    const std::uint8_t* cells = last.Cells[r - 1];
    int end = ScreenCols;
    while (end > 0 && cells[end - 1] == ' ') --end;
    std::u32string row;
    for (int c = 0; c < end; ++c) row.push_back(Cp866Glyph(cells[c]));
    f.Rows.push_back(row);
  }
  f.CursorCol = last.Col;
  f.CursorRow = last.Row;
  // On a blank screen lastRow is 0, so the cursor always counts as below.
  f.CursorBelow = last.Row > lastRow;
  return f;
}

std::string FinalScreenText(const FinalScreen& f, const std::string& clear,
                            const std::string& placeCursor) {
  std::string out = clear;
  for (std::size_t i = 0; i < f.Rows.size(); ++i) {
    if (i > 0) out += "\r\n";
    for (char32_t ch : f.Rows[i]) AppendUtf8(out, ch);
  }
  if (f.CursorBelow) {
    // Output stands on the last row written, or on row 1 if there is none. With 3 rows and the
    // cursor at row 5, column 4, two line ends and three blanks follow.
    int from = f.Rows.empty() ? 1 : static_cast<int>(f.Rows.size());
    for (int r = from; r < f.CursorRow; ++r) out += "\r\n";
    out.append(static_cast<std::size_t>(f.CursorCol - 1), ' ');
  } else {
    out += placeCursor;
  }
  return out;
}
