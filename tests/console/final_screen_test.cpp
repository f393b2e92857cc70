/*
 * Checks what is left on the terminal when the console screen is given up. MakeFinalScreen cuts a
 * ScreenModel down to its rows of text and the cursor's place, and FinalScreenText turns that into
 * the one string to write out. Each case gives a model and the result expected from both steps.
 */
#include "console/final_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Line {
  int Row;
  const char* Bytes;  // code page 866, written from column 1
};

ScreenModel Model(const std::vector<Line>& lines, int col, int row) {
  ScreenModel s;
  ModelClear(s);
  // Row counts from 1 but Cells from 0. The copy leaves out the terminating zero, so the cells
  // behind the text stay as ModelClear set them.
  for (const Line& l : lines) std::memcpy(s.Cells[l.Row - 1], l.Bytes, std::strlen(l.Bytes));
  s.Col = col;
  s.Row = row;
  return s;
}

TEST(FinalScreen, LeavesTheRowsDownToTheLastNonBlankOneAndTheCursorWhereItWas) {
  struct Case {
    const char* Name;
    ScreenModel Last;
    std::vector<std::u32string> Rows;
    // True when the cursor's row lies past the last row of text, so line ends and blanks can reach
    // it. With text down to row 3 and the cursor at column 3 of row 6, that takes three line ends
    // and two blanks. Otherwise the string ends with the cursor sequence.
    bool Below;
    std::string Text;  // with "<clear>" and "<cup>" for the terminal's sequences
  };
  const Case cases[] = {
      {"the program's goodbye",
       Model({{1, "Good bye"}}, 1, 2),
       {U"Good bye"},
       true,
       "<clear>Good bye\r\n"},
      {"a blank screen", Model({}, 1, 1), {}, true, "<clear>"},
      {"a blank screen, the cursor further down", Model({}, 5, 3), {}, true, "<clear>\r\n\r\n    "},
      {"blank rows between and below, trailing blanks cut",
       Model({{1, "a  "}, {3, " b"}}, 3, 6),
       {U"a", U"", U" b"},
       true,
       "<clear>a\r\n\r\n b\r\n\r\n\r\n  "},
      {"the cursor on a row of text",
       Model({{1, "one"}, {2, "two"}, {3, "three"}}, 2, 2),
       {U"one", U"two", U"three"},
       false,
       "<clear>one\r\ntwo\r\nthree<cup>"},
      {"the cursor behind the last row's text",
       Model({{4, "x"}}, 2, 4),
       {U"", U"", U"", U"x"},
       false,
       "<clear>\r\n\r\n\r\nx<cup>"},
      // Control bytes and the upper half as their glyphs.
      {"glyphs", Model({{1, "\x01\xA6\x7F\xC4"}}, 1, 2), {U"☺ж⌂─"}, true, "<clear>☺ж⌂─\r\n"},
  };
  for (const Case& c : cases) {
    FinalScreen f = MakeFinalScreen(c.Last);
    EXPECT_EQ(f.Rows, c.Rows) << c.Name;
    EXPECT_EQ(f.CursorBelow, c.Below) << c.Name;
    EXPECT_EQ(f.CursorCol, c.Last.Col) << c.Name;
    EXPECT_EQ(f.CursorRow, c.Last.Row) << c.Name;
    EXPECT_EQ(FinalScreenText(f, "<clear>", "<cup>"), c.Text) << c.Name;
  }
}

}  // namespace
