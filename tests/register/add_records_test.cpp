/*
 * Drives the add command through the whole program: a key script picks 2 in the main menu, types
 * the eight answers of a form, answers the question about going on, passes the pause and leaves
 * with 0. The tests then compare the bytes of qorvan.dat, and the screens kept by the run, with
 * expected records and rows. A TempDir comes before any use of that relative file name. One test
 * puts in a console of its own to look at the file between keys.
 */
#include "register/add_records.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "menu/main_menu.h"
#include "register/command_scripts.h"
#include "support/harness.h"
#include "support/record_fixtures.h"

namespace {

TEST(AddRecords, FirstRecordCreatesTheRegisterOf114Bytes) {
  TempDir dir;
  KeyScript keys;
  keys.Key('2');
  TypeForm(keys, IvanovAnswers);
  // Codes grows with the keys typed, so its size here is the index of the coming n, and the screen
  // at that index is the one on which the question still waits.
  std::size_t question = keys.Codes.size();
  keys.Key('n').Key(' ').Key('0');
  RunResult r = RunProgram(keys);

  EXPECT_EQ(ReadFileBytes("qorvan.dat"), RecordBytes(IvanovRecord(1)));

  ASSERT_GT(r.Screens.size(), question);
  const ScreenModel& s = r.Screens[question];
  EXPECT_EQ(ScreenText(s),
            "Вводите данные\n"
            "Фамилия:         Иванов\n"
            "Имя:             Иван\n"
            "Отчество:        Петрович\n"
            "Год рождения:    1980\n"
            "Адрес:           Москва\n"
            "Специальность:   7\n"
            "Группа:          ЭК-11\n"
            "Год поступления: 1998\n"
            "\n"
            "Продолжить ввод [y/n] ?");
  // The question has 23 characters and stands below the title, eight answers and a blank row, so
  // the cursor waits in column 24 of row 11, both counted from 1.
  EXPECT_EQ(s.Col, 24);
  EXPECT_EQ(s.Row, 11);
  // No message on success: the question vanished and the pause took its row.
  EXPECT_EQ(RowsBeforePause(r, 10), (std::vector<std::string>{"", "Press any key to continue"}));
  EXPECT_EQ(ScreenText(r.Final), "Good bye");
  EXPECT_FALSE(r.RanOut);
}

// The new number is the count of whole records plus one, deleted ones included. With 50 stray
// bytes the file has 392 bytes, which hold 3 whole records, so record 4 starts at 3 * 114 = 342
// and covers the stray piece; both cases end at 456 bytes.
TEST(AddRecords, NumbersByWholeRecordsInTheFileAndWritesOverAStrayPiece) {
  struct Case {
    const char* What;
    bool DeleteSecond;
    std::string Tail;
  };
  const Case cases[] = {
      {"record 2 deleted", true, ""},
      {"50 stray bytes", false, RecordBytes(IvanovRecord(4)).substr(0, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    std::vector<StudentRec> records = NumberedRecords(3);
    if (c.DeleteSecond) records[1].Deleted = 1;
    WriteRegister("qorvan.dat", records, c.Tail);
    std::string before = ReadFileBytes("qorvan.dat");

    RunProgram(AddScript({IvanovAnswers}));

    std::string after = ReadFileBytes("qorvan.dat");
    ASSERT_EQ(after.size(), 456u);
    EXPECT_EQ(after.substr(0, 342), before.substr(0, 342));
    EXPECT_EQ(after.substr(342), RecordBytes(IvanovRecord(4)));
  }
}

// The surname is cut to 20 characters and the name to 10. Numbers are taken modulo 65536: -1
// becomes 65535 and 70000 becomes 4464, while abc, which is no number, is stored as 0.
TEST(AddRecords, AnswersAreCutToTheFieldAndNumbersKeepTheirLow16Bits) {
  TempDir dir;
  FormAnswers a{"Абвгдеёжзийклмнопрстуфхцч", "Александрина", "Петрович", "abc", "Москва", "-1", "", "70000"};
  KeyScript keys;
  keys.Key('2');
  TypeForm(keys, a);
  std::size_t question = keys.Codes.size();
  keys.Key('n').Key(' ').Key('0');
  RunResult r = RunProgram(keys);

  StudentRec expected = MakeRecord({.Number = 1,
                                    .SecName = "Абвгдеёжзийклмнопрст",
                                    .Name = "Александри",
                                    .Patronymic = "Петрович",
                                    .Birth = 0,
                                    .Address = "Москва",
                                    .Speciality = 65535,
                                    .Group = "",
                                    .Enter = 4464});
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), RecordBytes(expected));
  // The rest of a long line is dropped, and a malformed number is followed
  // at once by the next prompt.
  const ScreenModel& s = r.Screens[question];
  // The screen keeps all 12 letters as typed; the cut to 10 shows in the file alone.
  EXPECT_EQ(Row(s, 3), "Имя:             Александрина");
  EXPECT_EQ(Row(s, 4), "Отчество:        Петрович");
  EXPECT_EQ(Row(s, 5), "Год рождения:    abc");
  EXPECT_EQ(Row(s, 6), "Адрес:           Москва");
  EXPECT_EQ(Row(s, 8), "Группа:");
}

// The second form's texts are shorter than the first's, so letters of Константинопольский left
// behind Ли would fail the comparison, which covers the unused bytes of a field too. The birth
// year -5 is stored as 65536 - 5 = 65531.
TEST(AddRecords, TwoRecordsInOneCommandFollowTheRegisterAndLeaveZerosBehindShorterTexts) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(2));
  std::string before = ReadFileBytes("qorvan.dat");
  FormAnswers first{"Константинопольский", "Василиса", "Александровна", "-5", "Санкт-Петербург", "12", "ЭК-11", "2001"};
  FormAnswers second{"Ли", "Ян", "", "1983", "Омск", "3", "Ф-2", "2002"};

  RunResult r = RunProgram(AddScript({first, second}));

  std::string after = ReadFileBytes("qorvan.dat");
  ASSERT_EQ(after.size(), 4 * RecordSize);
  EXPECT_EQ(after.substr(0, 2 * RecordSize), before);
  EXPECT_EQ(after.substr(2 * RecordSize, RecordSize),
            RecordBytes(MakeRecord({.Number = 3,
                                    .SecName = "Константинопольский",
                                    .Name = "Василиса",
                                    .Patronymic = "Александровна",
                                    .Birth = 65531,
                                    .Address = "Санкт-Петербург",
                                    .Speciality = 12,
                                    .Group = "ЭК-11",
                                    .Enter = 2001})));
  EXPECT_EQ(after.substr(3 * RecordSize),
            RecordBytes(MakeRecord({.Number = 4,
                                    .SecName = "Ли",
                                    .Name = "Ян",
                                    .Birth = 1983,
                                    .Address = "Омск",
                                    .Speciality = 3,
                                    .Group = "Ф-2",
                                    .Enter = 2002})));
  EXPECT_EQ(ScreenText(r.Final), "Good bye");
}

// Shows the program through a device that notes the register's length each
// time the question is on the screen.
struct WatchingConsole final : ConsoleDevice {
  std::vector<std::uint8_t> Keys;
  std::size_t Next = 0;
  std::vector<std::size_t> LengthsAtQuestion;
  bool KeyReady() override { return Next < Keys.size(); }
  bool NextKey(std::uint8_t& code) override {
    if (Next >= Keys.size()) return false;
    code = Keys[Next++];
    return true;
  }
  // Looks for the question on the cursor's row, where it waits for a key; rows count from 1, hence
  // the check. The file is read in the midst of the command, so a record not yet written would
  // give a shorter length.
  void Show(const ScreenModel& s) override {
    if (s.Row >= 1 && Row(s, s.Row) == "Продолжить ввод [y/n] ?")
      LengthsAtQuestion.push_back(ReadFileBytes("qorvan.dat").size());
  }
};

// Expects 114 bytes at the first question and 228 at the second. Having exactly two lengths also
// means that the question is shown once for each form.
TEST(AddRecords, EachRecordIsOnDiskWhileTheQuestionIsAsked) {
  TempDir dir;
  WatchingConsole console;
  console.Keys = AddScript({IvanovAnswers, IvanovAnswers}).Codes;
  StartConsole(console);
  MainMenu();
  StopConsole();
  EXPECT_EQ(console.LengthsAtQuestion, (std::vector<std::size_t>{RecordSize, 2 * RecordSize}));
}

// The keys end within the birth year, before its Enter. Three answers are complete by then, yet
// the register must stay byte for byte as it was and the program must still end with its farewell.
TEST(AddRecords, AFormCutOffByTheEndOfInputIsNotAppended) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(1));
  std::string before = ReadFileBytes("qorvan.dat");
  KeyScript keys;
  keys.Key('2').Line("Иванов").Line("Иван").Line("Петрович").Type("19");
  RunResult r = RunProgram(keys);
  EXPECT_TRUE(r.RanOut);
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
  EXPECT_EQ(ScreenText(r.Final), "Good bye");
}

// Record numbers have 16 bits, so 65535 is the last that can be given. The limit holds both on
// entering the command and after a y, which the two blocks test in turn.
TEST(AddRecords, AFullRegisterTakesNoMoreRecords) {
  const char* const full = "Ошибка: в базе не может быть больше 65535 записей";
  {
    SCOPED_TRACE("65535 records");
    TempDir dir;
    WriteRegister("qorvan.dat", NumberedRecords(65535));
    std::string before = ReadFileBytes("qorvan.dat");
    // Typing a form anyway: it is never shown, its keys fall to the pause and the menu.
    RunResult r = RunProgram(KeyScript().Key('2').Key(' ').Key('0'));
    EXPECT_EQ(RowsBeforePause(r, 12), (std::vector<std::string>{full, "Press any key to continue"}));
    EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
    EXPECT_FALSE(r.RanOut);
  }
  {
    SCOPED_TRACE("65534 records, then one more asked for");
    TempDir dir;
    WriteRegister("qorvan.dat", NumberedRecords(65534));
    KeyScript keys;
    keys.Key('2');
    TypeForm(keys, IvanovAnswers).Key('y').Key(' ').Key('0');
    RunResult r = RunProgram(keys);
    // The message takes the place of the question that was answered.
    EXPECT_EQ(RowsBeforePause(r, 10), (std::vector<std::string>{"", full, "Press any key to continue"}));
    std::vector<StudentRec> after = ReadRegister("qorvan.dat");
    ASSERT_EQ(after.size(), 65535u);
    EXPECT_EQ(RecordBytes(after.back()), RecordBytes(IvanovRecord(65535)));
    EXPECT_FALSE(r.RanOut);
  }
}

}  // namespace
