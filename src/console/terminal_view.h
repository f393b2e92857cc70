#pragma once

// Which part of the 80x25 screen a terminal of another size shows: all of it
// from the top left when it fits; with fewer rows the rows up to the cursor's,
// so the row being typed on stays visible; with fewer columns the left ones.
struct TerminalView {
  int Top;   // first screen row shown, from 1
  int Rows;  // screen rows shown
  int Cols;  // screen columns shown
};

TerminalView FitView(int termRows, int termCols, int cursorRow);
