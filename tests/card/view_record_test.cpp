/*
 * Feeds scripted keys to the full-screen program and compares the screens it draws while one
 * record is viewed: the card with its question, then the marks list. A test writes a register into
 * a temporary directory, builds the key script and notes its length at points of interest. After
 * the single run those lengths serve as indexes into the recorded screens, so a position must be
 * noted before the key that leaves its screen is added.
 */
#include "card/view_record.h"

#include <gtest/gtest.h>

#include "card_test_util.h"

namespace {

const char* const Pause = "Press any key to continue";

std::vector<std::string> With(std::vector<std::string> rows, const std::vector<std::string>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

TEST(ViewRecord, ShowsTheCardThenTheMarksInSlotOrderAfterAYes) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord()});
  std::string before = ReadFileBytes("qorvan.dat");
  KeyScript keys;
  keys.Key('4').Line("1");
  // With this many keys consumed the program is waiting for the answer, so the screen at this
  // index still shows the question.
  std::size_t cardAt = keys.Codes.size();
  keys.Key('y');
  std::size_t marksAt = keys.Codes.size();
  keys.Key(' ').Key('0');
  RunResult r = RunProgram(keys);
  ASSERT_FALSE(r.RanOut);
  {
    SCOPED_TRACE("card");
    ExpectScreen(r.Screens[cardAt], With(IvanovCard(), {"Показать успеваемость [y/n] ?"}), 30, 11);
  }
  {
    SCOPED_TRACE("marks: slot 9 before slot 10, whatever the subject numbers");
    ExpectScreen(r.Screens[marksAt],
                 {"Иванов И.П. ЭК-11", "Оценки по предметам", "", "Иностранный язык: не аттестован",
                  "Высшая математика: 5", "", Pause},
                 26, 7);
  }
  // Viewing is read-only: the register must be byte for byte what it was before the run.
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
}

TEST(ViewRecord, NoLeavesTheCardAndEndsWithOneMoreLine) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord()});
  KeyScript keys;
  keys.Key('4').Line("65537");  // only the low 16 bits count: record 1
  // One past the current length skips the screen that waits for 'n' and lands on the one shown
  // after it.
  std::size_t pauseAt = keys.Codes.size() + 1;
  keys.Key('n').Key(' ').Key('0');
  RunResult r = RunProgram(keys);
  ExpectScreen(r.Screens[pauseAt], With(IvanovCard(), {"", Pause}), 26, 12);
}

TEST(ViewRecord, RecordFromElsewhereAndRecordWithoutMarks) {
  TempDir dir;
  // Empty first name and patronymic whose meaningless bytes are not blank, an
  // empty address, extreme numbers, slots that are empty, outside the
  // catalogue or hold a mark above 15.
  StudentRec odd =
      MakeRecord({.Number = 7, .SecName = "Сидоров", .Birth = 65535, .Group = "ЭК-21", .Enter = 0});
  odd.Name.Chars[0] = 'X';
  odd.Patronymic.Chars[0] = 'Y';
  // The surname has seven letters, so index 10 lies behind its end and the Z must not show.
  odd.SecName.Chars[10] = 'Z';
  // The arguments are slot, subject and mark. Slots 1, 4 and 5 must vanish from the list, while
  // slot 8 must print its 200 unchanged.
  SetSlot(odd, 1, 0, 7);
  SetSlot(odd, 3, 2, 5);
  SetSlot(odd, 4, 11, 3);
  SetSlot(odd, 5, 255, 1);
  SetSlot(odd, 8, 4, 200);
  SetSlot(odd, 9, 1, 4);
  SetSlot(odd, 10, 6, 12);
  StudentRec plain = MakeRecord({.Number = 2,
                                 .SecName = "Петров",
                                 .Name = "Иван",
                                 .Patronymic = "Сергеевич",
                                 .Group = "ЭК-21"});
  WriteRegister("qorvan.dat", {ExampleRecord(), plain, odd});

  KeyScript keys;
  keys.Key('4').Line("7");
  std::size_t cardAt = keys.Codes.size();
  keys.Key('y');
  std::size_t marksAt = keys.Codes.size();
  keys.Key(' ').Key('4').Line("2").Key('y');
  std::size_t plainAt = keys.Codes.size();
  keys.Key(' ').Key('0');
  RunResult r = RunProgram(keys);
  ASSERT_FALSE(r.RanOut);
  ExpectScreen(r.Screens[cardAt],
               {"Запись номер:    7", "Фамилия:         Сидоров", "Имя:", "Отчество:",
                "Год рождения:    65535", "Адрес:", "Специальность:   0", "Группа:          ЭК-21",
                "Год поступления: 0", "", "Показать успеваемость [y/n] ?"},
               30, 11);
  // An empty name gives a blank initial, hence "Сидоров", two blanks and ". ."; the X and Y
  // planted above must not appear.
  ExpectScreen(
      r.Screens[marksAt],
      {"Сидоров  . . ЭК-21", "Оценки по предметам", "", "Информатика: 5", "Микроэкономика: 200",
       "Высшая математика: 4", "Концепции современного естествознания: 12", "", Pause},
      26, 9);
  ExpectScreen(r.Screens[plainAt], {"Петров И.С. ЭК-21", "Оценки по предметам", "", "", Pause}, 26,
               5);
}

}  // namespace
