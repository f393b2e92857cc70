/*
 * Runs StoreSheetMarks on files held in memory and checks how a sheet of marks changes the
 * register: which slots it fills, what it prints, and that a refused sheet or a failed write
 * leaves the register's bytes as they were. Most tests go through Store, which lays down the
 * register of Before() and a sheet, makes one run and hands back the exit code, the output and the
 * register. Expected registers are built from the same records with StoreMark, so a right mark in
 * a wrong slot fails too. The last two tests set up their own files.
 */
#include "exchange/marks_sheet.h"

#include <gtest/gtest.h>

#include "exchange/exchange_fixture.h"
#include "exchange/export_csv.h"
#include "register/slot_for.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "text/cp1251.h"
#include "text/cp866.h"

namespace {

// Иванов (1) has Информатика 4 in slot 10; Петрова (2) is deleted; Сидоров (3) has no marks.
std::vector<StudentRec> Before() {
  std::vector<StudentRec> recs = {
      MakeRecord({.Number = 1, .SecName = "Иванов", .Name = "Иван", .Patronymic = "Петрович"}),
      MakeRecord({.Number = 2, .SecName = "Петрова", .Deleted = 1}),
      MakeRecord({.Number = 3, .SecName = "Сидоров", .Name = "Олег", .Patronymic = "Ильич"})};
  SetSlot(recs[0], 10, 2, 4);
  return recs;
}

const std::string Header =
    "Номер;Фамилия;Имя;Отчество;Высшая математика;Информатика;Иностранный язык;Микроэкономика;"
    "История экономики;Концепции современного естествознания;Культурология;Культура речи;"
    "Этика деловых отношений;Физическая культура\r\n";

struct Stored {
  int Code;
  CommandIo Io;
  std::string Register;
};

// Each call builds its own file system and register, so no run sees the marks of another.
Stored Store(const std::string& sheet, bool dryRun = false) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = RegisterBytes(Before());
  fs.Memory.At("sheet.csv") = sheet;
  Stored r{};
  r.Code = StoreSheetMarks({.Input = "sheet.csv", .DryRun = dryRun}, r.Io);
  r.Register = fs.Memory.At(Reg);
  // Checked here rather than in one test, so that runs refused halfway must close their files too.
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
  return r;
}

TEST(MarksSheet, StoresEachMarkInTheSlotOfTheMarksDialogueAndSaysWhatChanged) {
  const std::string sheet = Header +
                            "1;Иванов;Иван;Петрович;5;н/а;;;;;;;;\r\n"
                            "3; сидоров ;;;;;;;;;;0;;15\r\n"
                            ";;;;;;;;;;;;;\r\n";  // a row of separators, as a sheet leaves
  // In the row of record 3 the 0 is the twelfth cell, so subject 8, and the 15 is the fourteenth,
  // so subject 10. A 0 and «н/а» are one mark: both are stored as 0 and shown as «н/а». The
  // surname matches in spite of its case and the spaces round it.
  std::vector<StudentRec> after = Before();
  StoreMark(after[0].Marks, {1, 5});
  StoreMark(after[0].Marks, {2, 0});
  StoreMark(after[2].Marks, {8, 0});
  StoreMark(after[2].Marks, {10, 15});
  const std::string lines =
      "Иванов И.П.: Высшая математика нет → 5, Информатика 4 → н/а\n"
      "Сидоров О.И.: Культура речи нет → н/а, Физическая культура нет → 15\n";
  // The dry run must print the same lines of changes as the real one; only the closing line and
  // the register differ.
  Stored dry = Store(sheet, true);
  EXPECT_EQ(dry.Code, ExitOk) << Messages(dry.Io);
  EXPECT_EQ(dry.Io.Out, lines + "проверка: оценки изменились бы у записей: 2; база не изменена\n");
  EXPECT_EQ(dry.Register, RegisterBytes(Before()));
  Stored done = Store(sheet);
  EXPECT_EQ(done.Code, ExitOk);
  EXPECT_EQ(done.Io.Out, lines + "оценки изменены у записей: 2\n");
  EXPECT_EQ(done.Register, RegisterBytes(after));
  // Slots are taken from the highest down, as the dialogue takes them.
  EXPECT_EQ(+after[2].Marks[9].Subject, 8);
}

TEST(MarksSheet, TheSameSheetAgainChangesNothing) {
  // The 4 stands in the sixth cell, subject 2, which already holds 4. Empty name and patronymic
  // cells are no mismatch; the surname is compared without case.
  Stored r = Store(Header + "1;ИВАНОВ;;;;4;;;;;;;;\r\n");
  EXPECT_EQ(r.Code, ExitOk);
  EXPECT_EQ(r.Io.Out, "оценки в ведомости те же, что в базе; база не изменена\n");
  EXPECT_EQ(r.Register, RegisterBytes(Before()));
}

TEST(MarksSheet, ABadRowOrCellIsReportedWithItsLineAndNothingIsStored) {
  struct Case {
    const char* What;
    std::string Sheet;
    std::string Messages;
  };
  const std::string tail = "в файле «sheet.csv» есть ошибки; оценки не записаны\n";
  // In the shifted sheet and the repeated record the first row is good, so its mark shows that one
  // bad row holds back the whole sheet. The row with three bad marks shows that checking goes on
  // after the first problem in a row.
  const Case cases[] = {
      {"a shifted sheet", Header + "1;Иванов;;;5;;;;;;;;;\r\n3;Иванов;;;5;;;;;;;;;\r\n",
       "строка 3, столбец «Фамилия»: «Иванов», а у записи 3 фамилия «Сидоров»\n"},
      {"a deleted record", Header + "2;Петрова;;;5;;;;;;;;;\r\n",
       "строка 2, столбец «Номер»: нет живой записи с номером 2\n"},
      {"a missing record", Header + "9;Петров;;;5;;;;;;;;;\r\n",
       "строка 2, столбец «Номер»: нет живой записи с номером 9\n"},
      {"marks out of range", Header + "1;Иванов;;;16;-1;x;;;;;;;\r\n",
       "строка 2, столбец «Высшая математика»: оценка — пусто, н/а или целое число от 0 до 15, а "
       "не «16»\n"
       "строка 2, столбец «Информатика»: оценка — пусто, н/а или целое число от 0 до 15, а не "
       "«-1»\n"
       "строка 2, столбец «Иностранный язык»: оценка — пусто, н/а или целое число от 0 до 15, а "
       "не «x»\n"},
      {"a record twice", Header + "1;Иванов;;;5;;;;;;;;;\r\n1;Иванов;;;4;;;;;;;;;\r\n",
       "строка 3, столбец «Номер»: запись 1 уже была в строке 2\n"},
      {"no number", Header + ";Иванов;;;5;;;;;;;;;\r\n",
       "строка 2, столбец «Номер»: нужен номер записи, а не «»\n"},
      {"a column of another table", "Номер;Фамилия;Группа\r\n1;Иванов;ЭК-11\r\n",
       "строка 1: столбца «Группа» в ведомости быть не может\n"},
      {"no surname column", "Номер;Информатика\r\n1;5\r\n", "строка 1: нет столбца «Фамилия»\n"},
      {"too few cells", Header + "1;Иванов;5\r\n",
       "строка 2: ячеек 3, а столбцов в заголовке 14\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // A dry run finds the same problems and returns the same code, so it can be trusted to
    // foretell a real run's refusal.
    for (bool dryRun : {false, true}) {
      Stored r = Store(c.Sheet, dryRun);
      EXPECT_EQ(r.Code, ExitProblems);
      EXPECT_EQ(r.Io.Out, "");
      EXPECT_EQ(Messages(r.Io), c.Messages + tail);
      EXPECT_EQ(r.Register, RegisterBytes(Before()));
    }
  }
}

// The sheet as report sheet --csv writes it, in each encoding and separator, comes back.
TEST(MarksSheet, ReadsTheSheetThatReportWritesInEveryEncoding) {
  // The sheet is written from records with one mark more than the register has, subject 3 with 12
  // for Сидоров, so exactly one change must come back.
  std::vector<StudentRec> marked = Before();
  StoreMark(marked[2].Marks, {3, 12});
  for (int encoding = 0; encoding < 4; ++encoding) {
    SCOPED_TRACE(encoding);
    ExportOptions out;
    out.Sheet = true;
    // The four rounds are UTF-8 with commas, Windows-1251 with semicolons, UTF-8 with a byte order
    // mark and tabs, and CP866 with commas. Store passes no encoding or separator, so the reader
    // has to find both from the bytes.
    out.Separator = encoding == 1 ? ';' : encoding == 2 ? '\t' : ',';
    out.Cp866 = encoding == 3;
    out.Cp1251 = encoding == 1;
    out.Bom = encoding == 2;
    // The deleted record 2 is passed in as well. A row for it would be refused as no live record,
    // so success below also shows that the export leaves it out.
    std::string sheet = RecordsCsv(marked.data(), marked.size(), out);
    Stored r = Store(sheet);
    EXPECT_EQ(r.Code, ExitOk) << Messages(r.Io);
    EXPECT_EQ(r.Io.Out, "Сидоров О.И.: Иностранный язык нет → 12\nоценки изменены у записей: 1\n");
    EXPECT_EQ(r.Register, RegisterBytes(marked));
  }
}

TEST(MarksSheet, AFailedWriteStoresNoMark) {
  const std::string sheet = Header + "1;Иванов;;;5;;;;;;;;;\r\n3;Сидоров;;;5;;;;;;;;;\r\n";
  MemoryFileSystem memory;
  memory.At(Reg) = RegisterBytes(Before());
  memory.At("sheet.csv") = sheet;
  // The first run fails nowhere and only records the file operations; its log then tells which
  // ones to break.
  FaultyFileSystem log;
  log.Below = &memory;
  CommandIo io;
  {
    UseFiles use(log);
    ASSERT_EQ(StoreSheetMarks({.Input = "sheet.csv"}, io), ExitOk);
  }
  std::size_t failed = 0;
  for (std::size_t k = 1; k <= log.Log.size(); ++k) {
    // FailAt counts operations from 1 while the log is indexed from 0, hence k - 1. Only writes to
    // the register itself are broken here.
    if (log.Log[k - 1].Path != Reg || log.Log[k - 1].Kind != "write") continue;
    SCOPED_TRACE(k);
    // Every run must start from the same bytes as the logged one, or operation k would no longer
    // be the same write.
    memory.At(Reg) = RegisterBytes(Before());
    FaultyFileSystem faulty;
    faulty.Below = &memory;
    faulty.FailAt = k;
    io = {};
    {
      UseFiles use(faulty);
      EXPECT_EQ(StoreSheetMarks({.Input = "sheet.csv"}, io), ExitProblems);
    }
    EXPECT_EQ(io.Out, "");
    // When the second write fails the first has already gone through, so this also demands that
    // its effect be undone.
    EXPECT_EQ(memory.At(Reg), RegisterBytes(Before()));
    ++failed;
  }
  // Without this count the test would pass with nothing checked if the log held no register
  // writes.
  EXPECT_EQ(failed, 2u);
}

// A table file given in the register's place is written only when forced.
TEST(MarksSheet, ARegisterThatLooksLikeNoneGetsNoMarksUnlessForced) {
  InMemoryFiles fs;
  const std::string table = "Номер,Фамилия\r\n1,Иванов\r\n";
  fs.Memory.At(Reg) = table;
  fs.Memory.At("sheet.csv") = Header + "1;Иванов;;;5;;;;;;;;;\r\n";
  CommandIo io;
  EXPECT_EQ(StoreSheetMarks({.Input = "sheet.csv"}, io), ExitProblems);
  EXPECT_NE(Messages(io).find("не похож на файл базы"), std::string::npos) << Messages(io);
  io = {};
  // Force lifts only the check of what the file looks like. The row must still find its record,
  // and the table has no live record 1, so the run fails later and the file stays as it was.
  EXPECT_EQ(StoreSheetMarks({.Input = "sheet.csv", .Force = true}, io), ExitProblems);
  EXPECT_NE(Messages(io).find("нет живой записи с номером 1"), std::string::npos) << Messages(io);
  EXPECT_EQ(fs.Memory.At(Reg), table);
}

}  // namespace
