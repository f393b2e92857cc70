#include "console/terminal_view.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalView, ShowsTheRowsUpToTheCursorAndTheColumnsThatFit) {
  struct Case {
    int TermRows, TermCols, CursorRow;
    int Top, Rows, Cols;
  };
  const Case cases[] = {
      {25, 80, 25, 1, 25, 80},                            // exactly the screen
      {50, 200, 25, 1, 25, 80},                           // larger: the top left
      {24, 80, 12, 1, 24, 80},                            // the menu fits in 24 rows
      {24, 80, 24, 1, 24, 80},  {24, 80, 25, 2, 24, 80},  // a prompt on row 25 stays visible
      {10, 60, 12, 3, 10, 60},  {10, 60, 1, 1, 10, 60},  {1, 1, 25, 25, 1, 1},
  };
  for (const Case& c : cases) {
    TerminalView v = FitView(c.TermRows, c.TermCols, c.CursorRow);
    EXPECT_EQ(v.Top, c.Top) << c.TermRows << "x" << c.TermCols << " cursor row " << c.CursorRow;
    EXPECT_EQ(v.Rows, c.Rows);
    EXPECT_EQ(v.Cols, c.Cols);
  }
}

}  // namespace
