/*
 * Checks the table as it stands on the screen: the exact bytes of heading and rows, the cut into
 * pages, the width of each cell, and what is shown when there is no register or an empty one. Each
 * test prepares a temporary directory, runs the program with PlainListing and looks at the
 * recorded screens. PlainListing must be given one pause for each page expected, as the last page
 * is followed by the menu's pause.
 */
#include "listing/show_table.h"

#include <gtest/gtest.h>

#include "listing/listing_screens.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

const std::string PauseText = "Press any key to continue";

// RawRow gives the full width of the screen, so the expected text is filled up with blanks. It
// must be in CP866 already, since resize counts bytes.
std::string Padded(std::string cp866) {
  cp866.resize(ScreenCols, ' ');
  return cp866;
}

TEST(ShowTable, HeaderSeparatorAndRowByteForByte) {
  TempDir dir;
  WriteRegisterFile({MakeRecord({.Number = 1,
                                 .SecName = "Иванов",
                                 .Name = "Иван",
                                 .Patronymic = "Петрович",
                                 .Speciality = 7,
                                 .Group = "ЭК-11",
                                 .Enter = 1998})});
  RunResult r = RunProgram(PlainListing(1));
  ASSERT_FALSE(r.RanOut);
  std::vector<ScreenModel> pages = TablePages(r);
  ASSERT_EQ(pages.size(), 1u);
  const ScreenModel& page = pages[0];

  const std::string header = std::string("  N  \xB3") + Utf8ToCp866("           ФИО           ") +
                             "\xB3" + Utf8ToCp866(" Группа ") + "\xB3" +
                             Utf8ToCp866(" Специальность ") + "\xB3" +
                             Utf8ToCp866(" Год поступления");
  const std::string separator = std::string(5, '\xC4') + "\xC5" + std::string(25, '\xC4') +
                                "\xC5" + std::string(8, '\xC4') + "\xC5" +
                                std::string(15, '\xC4') + "\xC5" + std::string(16, '\xC4');
  // A hex escape takes in every hex digit that follows it, so the blank after \xB3 also keeps the
  // 7 and the 1998 out of the escape.
  const std::string row = std::string("1    \xB3 ") + Utf8ToCp866("Иванов И.П.             ") +
                          "\xB3 " + Utf8ToCp866("ЭК-11  ") + "\xB3 7             \xB3 1998";
  // The columns are 5, 25, 8, 15 and 16 wide with four lines between them: 69 + 4 = 73. The row
  // ends after the year's four digits, at 57 + 5 = 62, as the last cell is not filled up.
  ASSERT_EQ(header.size(), 73u);
  ASSERT_EQ(separator.size(), 73u);
  ASSERT_EQ(row.size(), 62u);
  EXPECT_EQ(RawRow(page, 1), Padded(header));
  EXPECT_EQ(RawRow(page, 2), Padded(separator));
  EXPECT_EQ(RawRow(page, 3), Padded(row));
  // The closing empty line, then the menu's pause.
  EXPECT_EQ(Row(page, 4), "");
  EXPECT_EQ(Row(page, 5), PauseText);
  // Each line stands one past the columns before it: 5 + 1 = 6, 6 + 25 + 1 = 32, 32 + 8 + 1 = 41,
  // 41 + 15 + 1 = 57. Cells counts from 0, the screen from 1.
  for (int col : {6, 32, 41, 57}) {
    EXPECT_EQ(page.Cells[0][col - 1], 0xB3) << col;
    EXPECT_EQ(page.Cells[1][col - 1], 0xC5) << col;
    EXPECT_EQ(page.Cells[2][col - 1], 0xB3) << col;
  }
}

// Both ends belong to the range.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST(ShowTable, PagesCoverTwentyPositionsWithAPauseBetweenThem) {
  struct Case {
    std::size_t Count;
    std::vector<std::size_t> Deleted;  // positions
    std::vector<std::vector<int>> Pages;
  };
  std::vector<int> firstWithoutThird = Range(1, 20);
  // Position 2 holds number 3.
  firstWithoutThird.erase(firstWithoutThird.begin() + 2);
  // A deleted record keeps its place in the page: with position 2 deleted the first page has 19
  // rows and still ends at 20, and 21 does not move up.
  const Case cases[] = {
      {20, {}, {Range(1, 20)}},
      {21, {}, {Range(1, 20), {21}}},
      {25, {2}, {firstWithoutThird, Range(21, 25)}},
      // A page whose positions are all deleted is its heading alone.
      {22, {20, 21}, {Range(1, 20), {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Count);
    TempDir dir;
    std::vector<StudentRec> records = NumberedRecords(c.Count);
    for (std::size_t pos : c.Deleted) records[pos].Deleted = 1;
    WriteRegisterFile(records);
    RunResult r = RunProgram(PlainListing(static_cast<int>(c.Pages.size())));
    ASSERT_FALSE(r.RanOut);
    std::vector<ScreenModel> pages = TablePages(r);
    ASSERT_EQ(pages.size(), c.Pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(PageNumbers(pages[p]), c.Pages[p]) << "page " << p + 1;
      // Rows begin at row 3, so a full page has its pause in row 23. The last page has an empty
      // line first: with 21 alone on it, row 4 is empty and row 5 holds the pause.
      int below = 3 + static_cast<int>(c.Pages[p].size());
      if (p + 1 < pages.size()) {
        EXPECT_EQ(Row(pages[p], below), PauseText) << "page " << p + 1;
      } else {
        EXPECT_EQ(Row(pages[p], below), "");
        EXPECT_EQ(Row(pages[p], below + 1), PauseText);
      }
    }
  }
}

TEST(ShowTable, CellsAreCutToTheirWidths) {
  TempDir dir;
  StudentRec noInitials = MakeRecord({.Number = 7, .SecName = "Петров"});
  // Len stays 0, so the X must not turn up as an initial; the row for number 7 shows a blank
  // before each point.
  noInitials.Name.Chars[0] = 'X';  // bytes behind an empty text mean nothing
  WriteRegisterFile({
      MakeRecord({.Number = 1,
                  .SecName = "Абвгдежзийклмнопрст",  // 19
                  .Name = "Иван",
                  .Patronymic = "Петрович"}),
      MakeRecord({.Number = 2,
                  .SecName = "Абвгдежзийклмнопрсту",  // 20
                  .Name = "Иван",
                  .Patronymic = "Петрович"}),
      MakeRecord({.Number = 3, .SecName = "Сидоров", .Group = "ЭКОНОМ-101", .Enter = 12345}),
      MakeRecord({.Number = 65535, .Speciality = 65535, .Enter = 65535}),
      noInitials,
  });
  RunResult r = RunProgram(PlainListing(1));
  ASSERT_FALSE(r.RanOut);
  std::vector<ScreenModel> pages = TablePages(r);
  ASSERT_EQ(pages.size(), 1u);
  // After its leading blank the name cell holds 24 characters: 19 letters with " И.П." just fit,
  // and 20 lose the last point. The group is cut to 7 characters and the year to 4, so 12345 shows
  // as 1234, while number and speciality have room for all five digits of 65535.
  const char* const expected[] = {
      "1    │ Абвгдежзийклмнопрст И.П.│        │ 0             │ 0",
      "2    │ Абвгдежзийклмнопрсту И.П│        │ 0             │ 0",
      "3    │ Сидоров  . .            │ ЭКОНОМ-│ 0             │ 1234",
      "65535│   . .                   │        │ 65535         │ 6553",
      "7    │ Петров  . .             │        │ 0             │ 0",
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(pages[0], 3 + i), expected[i]) << i;
}

TEST(ViewDatabase, WithoutARegisterSaysNoDataAndAsksNothing) {
  TempDir dir;
  RunResult r = RunProgram(PlainListing(0));  // the n is the menu's pause
  ASSERT_FALSE(r.RanOut);
  // Screens[0] is the menu before key 1, so Screens[1] is what that key led to.
  const ScreenModel& pause = r.Screens[1];
  EXPECT_EQ(Row(pause, 12), "Ошибка: нет данных");
  EXPECT_EQ(Row(pause, 13), PauseText);
  EXPECT_FALSE(ShownSomewhere(r, "Сортировать"));
  EXPECT_FALSE(PathExists("qorvan.dat"));
}

TEST(ViewDatabase, AnEmptyRegisterAsksTheQuestionAndListsOnlyAnEmptyLine) {
  TempDir dir;
  WriteFileBytes("qorvan.dat", "");
  RunResult r = RunProgram(PlainListing(1));
  ASSERT_FALSE(r.RanOut);
  // Four keys are pressed, and one more screen is left at the end.
  ASSERT_EQ(r.Screens.size(), 5u);  // menu, question, pause, menu, good bye
  EXPECT_EQ(Row(r.Screens[1], 13), "Сортировать данные [y/n] ?");
  const ScreenModel& pause = r.Screens[2];
  EXPECT_EQ(Row(pause, 3), "--- Основное меню ---");  // the screen was not cleared
  // Row 13 held the question one screen earlier; after the answer it is empty, and the pause
  // stands right below it.
  EXPECT_EQ(Row(pause, 13), "");
  EXPECT_EQ(Row(pause, 14), PauseText);
  EXPECT_TRUE(TablePages(r).empty());
}

}  // namespace
