/*
 * Plays scripted keys through the whole program against a small register file and checks the
 * screens it showed: the sort questions, the order of the listed records, the page breaks and the
 * messages when memory is short. Each test writes its register first, then hands RunProgram a
 * script completed by FinishListing or built by PlainListing. RanOut is checked before any screen
 * is judged, so a script that does not fit the dialogue ends the test there.
 */
#include "listing/sort_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "listing/listing_screens.h"
#include "register/record_block.h"
#include "support/record_fixtures.h"

namespace {

bool SameScreen(const ScreenModel& a, const ScreenModel& b) {
  return std::memcmp(a.Cells, b.Cells, sizeof a.Cells) == 0 && a.Col == b.Col && a.Row == b.Row;
}

TEST(SortDialog, OffersSevenFieldsIgnoresOtherKeysThenAsksTheDirectionAndTheSelection) {
  TempDir dir;
  WriteRegisterFile({MakeRecord({.Number = 1, .SecName = "Петров"}),
                     MakeRecord({.Number = 2, .SecName = "Иванов"}),
                     MakeRecord({.Number = 3, .SecName = "Сидоров"})});
  KeyScript keys;
  keys.Key('1').Key('y');
  // Ignored at the field choice: a letter, 0, 8, 9, Esc, Enter, a special key.
  keys.Type("a").Key('0').Key('8').Key('9').Esc().Enter().Special(59);
  keys.Key('2').Key('y').Key('n');
  RunResult r = RunProgram(FinishListing(keys, 1));
  ASSERT_FALSE(r.RanOut);
  // The checks below index screens up to 12, so a shorter run has to stop here rather than read
  // past the end.
  ASSERT_GE(r.Screens.size(), 14u);

  const ScreenModel& fields = r.Screens[2];
  const char* const rows[] = {"По какому полю сортировать ?",
                              "",
                              "1.Number",
                              "2.SecName",
                              "3.Birth",
                              "4.Address",
                              "5.Speciality",
                              "6.Group",
                              "7.Enter"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Row(fields, i + 1), rows[i]) << i;
  EXPECT_EQ(Row(fields, 10), "");
  EXPECT_EQ(fields.Col, 1);
  EXPECT_EQ(fields.Row, 10);
  // Screens 3 to 10 lie between the first field question and the direction question. Cells and
  // cursor must both match, so an ignored key may neither echo nor move the cursor.
  for (int i = 3; i <= 10; ++i) EXPECT_TRUE(SameScreen(r.Screens[i], fields)) << i;

  const ScreenModel& direction = r.Screens[11];
  EXPECT_EQ(Row(direction, 10), "Сортировать по возрастанию [y/n] ?");
  const ScreenModel& selection = r.Screens[12];
  EXPECT_EQ(Row(selection, 10), "Делать выборку по ключевому полю [y/n] ?");
  // The selection question replaces the direction question on row 10, which is why row 11 stays
  // empty. Its 40 characters leave the cursor in column 41.
  EXPECT_EQ(selection.Col, 41);
  EXPECT_EQ(Row(selection, 11), "");

  EXPECT_EQ(ListedNumbers(r), (std::vector<int>{2, 1, 3}));
}

TEST(SortDialog, SortsWithTheExchangeTieOrderAndSelectsInOneRun) {
  TempDir dir;
  const std::uint16_t births[] = {3, 1, 2, 1, 3, 9, 1};
  std::vector<StudentRec> records;
  for (int i = 0; i < 7; ++i)
    records.push_back(MakeRecord({.Number = static_cast<std::uint16_t>(i + 1),
                                  .SecName = "Фамилия",
                                  .Birth = births[i],
                                  .Deleted = static_cast<std::uint8_t>(i == 6)}));
  WriteRegisterFile(records);
  KeyScript keys;
  // Field 3 is Birth, sorted ascending. The limits 1 and 3 are inclusive: records with Birth 1 or
  // 3 stay, and only the 9 of number 6 falls outside.
  keys.Key('1').Key('y').Key('3').Key('y').Key('y').Line("1").Line("3");
  RunResult r = RunProgram(FinishListing(keys, 1));
  ASSERT_FALSE(r.RanOut);
  // Ascending puts 7, 4, 2 (Birth 1) and 1, 5 (Birth 3) in this order; the
  // selection hides 6, and 7 stays deleted.
  EXPECT_EQ(ListedNumbers(r), (std::vector<int>{4, 2, 3, 1, 5}));
}

TEST(SortDialog, PageBreaksFallByPositionInTheSortedArray) {
  TempDir dir;
  std::vector<StudentRec> records = NumberedRecords(21);
  records[20].Deleted = 1;  // number 21 sorts to position 0 when descending
  WriteRegisterFile(records);
  KeyScript keys;
  keys.Key('1').Key('y').Key('1').Key('n').Key('n');
  RunResult r = RunProgram(FinishListing(keys, 2));
  ASSERT_FALSE(r.RanOut);
  std::vector<ScreenModel> pages = TablePages(r);
  ASSERT_EQ(pages.size(), 2u);
  std::vector<int> first;
  // A page covers 20 positions of the sorted array, hidden ones included. Deleted number 21 uses
  // up position 0, so page one shows the 19 numbers 20 to 2, and number 1 at position 20 opens
  // page two. Counting only visible rows would fit all 20 on one page.
  for (int n = 20; n >= 2; --n) first.push_back(n);
  EXPECT_EQ(PageNumbers(pages[0]), first);
  EXPECT_EQ(PageNumbers(pages[1]), std::vector<int>{1});
}

TEST(SortDialog, AnEmptyRegisterStillGetsBothQuestionsAndTheSelection) {
  TempDir dir;
  WriteFileBytes("qorvan.dat", "");
  KeyScript keys;
  keys.Key('1').Key('y').Key('7').Key('y').Key('y').Line("1").Line("2");
  RunResult r = RunProgram(FinishListing(keys, 1));
  ASSERT_FALSE(r.RanOut);
  EXPECT_TRUE(ShownSomewhere(r, "Сортировать по возрастанию [y/n] ?"));
  EXPECT_TRUE(ShownSomewhere(r, "Наибольшее значение:"));
  EXPECT_TRUE(TablePages(r).empty());
}

// Short of memory the listing says what it could not do, on a line of its
// own, and goes on: without a copy the table is empty; without room for the
// sort's work the records stay in file order.
TEST(SortDialog, ShortOfMemoryTheListingSaysSoAndGoesOn) {
  TempDir dir;
  WriteRegisterFile(NumberedRecords(3));
  // The destructor lifts the limit even when a failed ASSERT returns early, so it cannot leak into
  // later tests.
  struct Limit {
    explicit Limit(std::size_t bytes) { LimitBlocks(bytes); }
    ~Limit() { LimitBlocks(NoBlockLimit); }
  };
  {
    // Room for two records cannot hold a copy of three.
    Limit limit(RecordSize * 2);
    RunResult r = RunProgram(PlainListing(1));  // the menu's pause
    ASSERT_FALSE(r.RanOut);
    EXPECT_TRUE(ShownSomewhere(r, "Недостаточно памяти для копии базы"));
    EXPECT_TRUE(ShownSomewhere(r, "Сортировать данные [y/n] ?"));
    EXPECT_TRUE(TablePages(r).empty());
  }
  {
    // Room for exactly three records lets the copy succeed, so it is the sort's own work that
    // fails.
    Limit limit(RecordSize * 3);
    KeyScript keys;
    keys.Key('1').Key('y').Key('1').Key('n').Key('n');
    RunResult r = RunProgram(FinishListing(keys, 1));
    ASSERT_FALSE(r.RanOut);
    EXPECT_TRUE(ShownSomewhere(r, "Недостаточно памяти для сортировки"));
    EXPECT_TRUE(ShownSomewhere(r, "Делать выборку по ключевому полю [y/n] ?"));
    // The script asked for Number descending, so a sort that worked would list 3, 2, 1; file order
    // shows that it was skipped.
    EXPECT_EQ(ListedNumbers(r), (std::vector<int>{1, 2, 3}));
  }
}

}  // namespace
