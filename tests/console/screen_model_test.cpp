/*
 * Checks the screen of 80 columns and 25 rows that ScreenModel keeps, and then the console's own
 * cursor calls through RunDialog. ModelPut and ModelLineEnd both move the cursor, and either one
 * scrolls the rows up when it would leave row 25. The model tests call ModelClear before anything
 * else, which gives them blank cells and the cursor at column 1 of row 1.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/harness.h"

namespace {

TEST(ScreenModel, WritingWrapsAfterColumn80AndScrollsBelowRow25) {
  ScreenModel s;
  ModelClear(s);
  for (int i = 0; i < 80; ++i) ModelPut(s, 'a');
  EXPECT_EQ(s.Col, 1);
  EXPECT_EQ(s.Row, 2);
  ModelPut(s, 'b');
  EXPECT_EQ(Row(s, 1), std::string(80, 'a'));
  EXPECT_EQ(Row(s, 2), "b");

  // Filling the bottom-right cell scrolls at once.
  s.Col = 80;
  s.Row = 25;
  ModelPut(s, 'z');
  // One scroll moved z from row 25 to 24 and b from row 2 to 1, pushing the row of a out.
  EXPECT_EQ(Row(s, 24).back(), 'z');
  EXPECT_EQ(Row(s, 1), "b");
  EXPECT_EQ(s.Col, 1);
  EXPECT_EQ(s.Row, 25);
}

TEST(ScreenModel, LineEndOnTheLastRowScrollsUpOneRow) {
  ScreenModel s;
  ModelClear(s);
  for (int r = 1; r <= 25; ++r) {
    ModelPut(s, static_cast<std::uint8_t>('A' + r - 1));
    // No line end follows Y on row 25, so the single call after the loop causes the only scroll.
    if (r < 25) ModelLineEnd(s);
  }
  ModelLineEnd(s);
  EXPECT_EQ(Row(s, 1), "B");
  EXPECT_EQ(Row(s, 24), "Y");
  EXPECT_EQ(Row(s, 25), "");
  EXPECT_EQ(s.Col, 1);
  EXPECT_EQ(s.Row, 25);
}

TEST(ScreenModel, ControlBytesFillCellsLikeAnyOther) {
  ScreenModel s;
  ModelClear(s);
  // Carriage return, line feed and the rest are stored, not obeyed: five bytes from column 1 leave
  // the cursor at column 6 of the same row.
  for (std::uint8_t b : {13, 10, 7, 0, 27}) ModelPut(s, b);
  EXPECT_EQ(s.Row, 1);
  EXPECT_EQ(s.Col, 6);
  EXPECT_EQ(s.Cells[0][0], 13);
  EXPECT_EQ(s.Cells[0][4], 27);
}

TEST(Console, CursorMovesOnlyToPlacesOnTheScreen) {
  RunResult r = RunDialog(KeyScript(), [] {
    Write("abc");
    SetCursor(5, 7);
    EXPECT_EQ(GetCursor().Col, 5);
    EXPECT_EQ(GetCursor().Row, 7);
    // Each place is off the screen, and the call is dropped whole, not moved to the nearest edge:
    // {81, 1} leaves the cursor at 5, 7 and not at 80, 1.
    for (auto [c, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-1, -1}}) {
      SetCursor(c, row);
      EXPECT_EQ(GetCursor().Col, 5);
      EXPECT_EQ(GetCursor().Row, 7);
    }
    ClearScreen();
    EXPECT_EQ(GetCursor().Col, 1);
    EXPECT_EQ(GetCursor().Row, 1);
  });
  EXPECT_EQ(ScreenText(r.Final), "");
}

}  // namespace
