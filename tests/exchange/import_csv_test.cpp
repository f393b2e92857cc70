#include "exchange/import_csv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "exchange_fixture.h"
#include "support/harness.h"
#include "support/record_fixtures.h"
#include "support/unprivileged.h"
#include "text/cp866.h"

namespace {

constexpr const char* In = "new.csv";

// Into a register that is missing too: the register is made.
ImportOptions From(const std::string& input = In) {
  ImportOptions o;
  o.Input = input;
  o.New = true;
  return o;
}

// An import of file into a register holding before (none when before is
// null), its k-th file operation failing (none when k is 0).
struct ImportRun {
  int Exit = 0;
  CommandIo Io;
  bool Exists = false;
  std::string Register;
  std::vector<std::string> Ops;  // kind and path of every file operation
  std::size_t OpenHandles = 0;
};

ImportRun RunImport(const std::string* before, const std::string& file, std::size_t k = 0,
                    FaultyFileSystem::Fault how = FaultyFileSystem::Fault::Fail) {
  InMemoryFiles fs;
  if (before != nullptr) fs.Memory.At(Reg) = *before;
  fs.Memory.At(In) = file;
  FaultyFileSystem faulty;
  faulty.Below = &fs.Memory;
  faulty.FailAt = k;
  faulty.How = how;
  UseFiles use(faulty);
  ImportRun run;
  run.Exit = ImportRegister(From(), run.Io);
  for (const auto& op : faulty.Log) run.Ops.push_back(op.Kind + " " + op.Path);
  run.Exists = fs.Memory.Has(Reg);
  if (run.Exists) run.Register = fs.Memory.At(Reg);
  run.OpenHandles = fs.Memory.OpenHandles();
  return run;
}

TEST(ImportRegister, AppendsEveryRowNumberedOnFromTheRegistersEnd) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = RegisterBytes(NumberedRecords(3)) + "stray";
  // Columns in another order, some missing, a byte-order mark, ';' found
  // from the header, LF line ends, marks given out of catalogue order.
  fs.Memory.At(In) =
      "\xEF\xBB\xBFИмя;Номер;Физическая культура;Фамилия;Группа;Год рождения;Высшая математика;"
      "Иностранный язык\n"
      "Иван;77;4;Иванов;ЭК-11;1980;5;0\n"
      "\n"
      ";;;;;;;\n"
      "\"Аня; \"\"А\"\"\";;; Петрова ;;;;\n";
  CommandIo io;
  ASSERT_EQ(ImportRegister(From(), io), ExitOk) << Messages(io);
  EXPECT_EQ(Messages(io),
            "столбец «Номер» не учитывается: новые записи получают номера по порядку\n"
            "строка 4: ни одного значения, строка пропущена\n");
  EXPECT_EQ(io.Out, "добавлено записей: 2, номера с 4 по 5\n");

  StudentRec ivanov = MakeRecord(
      {.Number = 4, .SecName = "Иванов", .Name = "Иван", .Birth = 1980, .Group = "ЭК-11"});
  SetSlot(ivanov, 10, 1, 5);
  SetSlot(ivanov, 9, 3, 0);
  SetSlot(ivanov, 8, 10, 4);
  StudentRec petrova = MakeRecord({.Number = 5, .SecName = " Петрова ", .Name = "Аня; \"А\""});
  EXPECT_EQ(fs.Memory.At(Reg),
            RegisterBytes(NumberedRecords(3)) + RegisterBytes({ivanov, petrova}));
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
}

TEST(ImportRegister, ReadsCodePage866AndTheGlyphsOfControlBytes) {
  InMemoryFiles fs;
  fs.Memory.At(In) = Utf8ToCp866("Фамилия,Удалена,Адрес\r\nЁжиков,да,\"дом, кв.\"\r\n");
  ImportOptions cp866 = From();
  cp866.Encoding = TableEncoding::Cp866;
  CommandIo io;
  ASSERT_EQ(ImportRegister(cp866, io), ExitOk);
  EXPECT_EQ(Messages(io),
            "столбец «Удалена» не учитывается: все строки добавляются как действующие записи\n");
  EXPECT_EQ(io.Out, "добавлено записей: 1, номер 1\n");

  fs.Memory.At(In) = "Фамилия\tГруппа\r\n☺\u0002◙\t⌂\u007F\u00A0\r\n";
  ImportOptions tab = From();
  tab.Separator = '\t';
  io = {};
  ASSERT_EQ(ImportRegister(tab, io), ExitOk) << Messages(io);
  StudentRec first = MakeRecord({.Number = 1, .SecName = "Ёжиков", .Address = "дом, кв."});
  StudentRec second = MakeRecord({.Number = 2});
  SetField(second.SecName, "\x01\x02\x0A");
  SetField(second.Group, "\x7F\x7F\xFF");
  EXPECT_EQ(fs.Memory.At(Reg), RegisterBytes({first, second}));
}

// Each kind of bad cell and bad row, all in one file: every one is
// reported with its line, and nothing is added.
TEST(ImportRegister, ReportsEveryBadRowAndAddsNothing) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = RegisterBytes(NumberedRecords(2));
  const std::string before = fs.Memory.At(Reg);
  fs.Memory.At(In) =
      "Фамилия,Имя,Год рождения,Специальность,Высшая математика,Информатика\r\n"
      "Иванов,Иван,1980,7,5,\r\n"                // 2: good
      "Абвгдеёжзийклмнопрсту,Иван,1980,7,,\r\n"  // 3: 21 characters
      "Mü€ller,Ива\u0301н,,,,\r\n"               // 4: no such characters
      "\"Ива\r\nнов\",Иван,,,,\r\n"              // 5-6: a line break
      "Ива♪нов,→,,,,\r\n"                        // 7: bytes 13 and 26, as their glyphs
      "Ива\u001Aнов,,,,,\r\n"                    // 8: byte 26 itself
      "Иванов,Иван,19.5,-1,16,x\r\n"             // 9: numbers and marks
      "Иванов,Иван,65536, 7 ,15 ,0\r\n"          // 10: just out of range
      "Иванов,Иван,1980,7,5,,\r\n"               // 11: too many cells
      "Иванов,Иван,1980\r\n";                    // 12: too few
  CommandIo io;
  EXPECT_EQ(ImportRegister(From(), io), ExitProblems);
  EXPECT_EQ(Messages(io),
            "строка 3, столбец «Фамилия»: длиннее 20 знаков (21)\n"
            "строка 4, столбец «Фамилия»: знака «ü» (U+00FC) нет в коде 866\n"
            "строка 4, столбец «Имя»: знака «\u0301» (U+0301) нет в коде 866\n"
            "строка 5, столбец «Фамилия»: перевод строки внутри ячейки\n"
            "строка 9, столбец «Год рождения»: нужно целое число от 0 до 65535, а не «19.5»\n"
            "строка 9, столбец «Специальность»: нужно целое число от 0 до 65535, а не «-1»\n"
            "строка 9, столбец «Высшая математика»: оценка — пусто или целое число от 0 до 15, а "
            "не «16»\n"
            "строка 9, столбец «Информатика»: оценка — пусто или целое число от 0 до 15, а не «x»\n"
            "строка 10, столбец «Год рождения»: нужно целое число от 0 до 65535, а не «65536»\n"
            "строка 11: ячеек 7, а столбцов в заголовке 6\n"
            "строка 12: ячеек 3, а столбцов в заголовке 6\n"
            "в файле «new.csv» есть ошибки; в базу ничего не добавлено\n");
  EXPECT_EQ(io.Out, "");
  EXPECT_EQ(fs.Memory.At(Reg), before);
}

// A bad cell is shown whole when it is short enough, else cut and marked so.
TEST(ImportRegister, ShowsABadCellWholeOrCutWithAnEllipsis) {
  const std::string word30 = "Абвгдеёжзийклмнопрстуфхцчшщъыь";  // 60 bytes
  const std::string word50 = word30 + "эюяАБВГДЕЁЖЗИЙКЛМНО";    // 100 bytes
  InMemoryFiles fs;
  fs.Memory.At(In) = "Фамилия,Год рождения\r\nИванов," + word30 + "\r\nПетров," + word50 + "\r\n";
  CommandIo io;
  EXPECT_EQ(ImportRegister(From(), io), ExitProblems);
  ASSERT_EQ(io.Errors.size(), 3u) << Messages(io);
  EXPECT_EQ(
      io.Errors[0],
      "строка 2, столбец «Год рождения»: нужно целое число от 0 до 65535, а не «" + word30 + "»");
  EXPECT_EQ(io.Errors[1],
            "строка 3, столбец «Год рождения»: нужно целое число от 0 до 65535, а не «" +
                word50.substr(0, 80) + "…»");
}

TEST(ImportRegister, RefusesABadFileWithAClearMessage) {
  struct Case {
    const char* What;
    std::string File;
    std::string Message;
  };
  // Once after the unknown names, all the names a header may use.
  const std::string names =
      "названия столбцов: «Удалена», «Номер», «Фамилия», «Имя», «Отчество», «Год рождения», "
      "«Адрес», «Специальность», «Группа», «Год поступления», «Высшая математика», "
      "«Информатика», «Иностранный язык», «Микроэкономика», «История экономики», "
      "«Концепции современного естествознания», «Культурология», «Культура речи», "
      "«Этика деловых отношений», «Физическая культура»";
  const Case cases[] = {
      {"empty", "", "в файле нет строки заголовка"},
      {"unknown column", "Фамилия,Оценка\r\nИванов,5\r\n",
       "строка 1: неизвестный столбец «Оценка»\n" + names},
      {"column twice", "Имя,Фамилия,Имя\r\n", "строка 1: столбец «Имя» повторяется"},
      {"no header", "Иванов,Иван\r\n",
       "строка 1: неизвестный столбец «Иванов»\nстрока 1: неизвестный столбец «Иван»\n" + names},
      {"quote left open", "Фамилия,Имя\r\nИванов,\"Иван\r\n\r\nПетров,Пётр\r\n",
       "строка 2: кавычка открыта и не закрыта до конца файла"},
      {"text behind a quote", "Фамилия,Имя\r\n\"Иванов\" И,Иван\r\n",
       "строка 2: за закрывающей кавычкой нет ни разделителя, ни конца строки"},
      {"quote inside a cell", "Фамилия,Имя\r\nИванов,Ив\"ан\r\n",
       "строка 2: кавычка внутри ячейки, которая не взята в кавычки"},
      {"not UTF-8", "Фамилия\r\n\xC8\xE2\xE0\xED\xEE\xE2\r\nИванов\r\n\xD0\xB8\xC0\xAF\r\n",
       "строка 2: байты не в кодировке UTF-8 (похоже на Windows-1251: --encoding cp1251)\n"
       "строка 4: байты не в кодировке UTF-8 (укажите кодировку: --encoding cp1251 или --encoding cp866)"},
      {"cut short", "Фамилия\r\nИванов\xD0",
       "строка 2: байты не в кодировке UTF-8 (укажите кодировку: --encoding cp1251 или --encoding cp866)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    InMemoryFiles fs;
    fs.Memory.At(Reg) = RegisterBytes(NumberedRecords(2));
    const std::string before = fs.Memory.At(Reg);
    fs.Memory.At(In) = c.File;
    CommandIo io;
    ImportOptions utf8 = From();
    utf8.Encoding = TableEncoding::Utf8;
    EXPECT_EQ(ImportRegister(utf8, io), ExitProblems);
    EXPECT_EQ(Messages(io),
              c.Message + "\nв файле «new.csv» есть ошибки; в базу ничего не добавлено\n");
    EXPECT_EQ(fs.Memory.At(Reg), before);
  }

  InMemoryFiles fs;
  CommandIo io;
  EXPECT_EQ(ImportRegister(From("missing.csv"), io), ExitProblems);
  EXPECT_EQ(Messages(io), "не удалось открыть файл «missing.csv»\n");
  EXPECT_FALSE(fs.Memory.Has(Reg));
}

// A table that may be read but not written, someone else's say, imports.
TEST(ImportRegister, ReadsAFileItMayNotWrite) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  WriteFileBytes(In, "Фамилия\r\nИванов\r\n");
  chmod(In, 0444);
  EXPECT_TRUE(AsUnprivileged([] {
    CommandIo io;
    return ImportRegister(From(), io) == ExitOk && io.Out == "добавлено записей: 1, номер 1\n";
  }));
  EXPECT_EQ(ReadFileBytes(Reg), RecordBytes(MakeRecord({.Number = 1, .SecName = "Иванов"})));
}

TEST(ImportRegister, ADryRunChecksAndWritesNothing) {
  InMemoryFiles fs;
  fs.Memory.At(In) = "Фамилия\r\nИванов\r\nПетров\r\n";
  ImportOptions dry = From();
  dry.DryRun = true;
  CommandIo io;
  EXPECT_EQ(ImportRegister(dry, io), ExitOk);
  EXPECT_EQ(io.Out, "проверка: ошибок нет, записей к добавлению 2; база не изменена\n");
  EXPECT_FALSE(fs.Memory.Has(Reg));

  fs.Memory.At(In) = "Фамилия\r\n";
  io = {};
  EXPECT_EQ(ImportRegister(From(), io), ExitOk);
  EXPECT_EQ(io.Out, "в файле нет записей; база не изменена\n");
  EXPECT_FALSE(fs.Memory.Has(Reg));
}

TEST(ImportRegister, TheRegisterNeverPassesItsLastNumber) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = std::string(static_cast<std::size_t>(65534) * RecordSize, '\0');
  fs.Memory.At(In) = "Фамилия\r\nИванов\r\nПетров\r\n";
  CommandIo io;
  EXPECT_EQ(ImportRegister(From(), io), ExitProblems);
  EXPECT_EQ(Messages(io),
            "в базе записей 65534, места ещё на 1; в файле их больше (строка 3 — уже лишняя); "
            "ничего не добавлено\n");
  EXPECT_EQ(fs.Memory.At(Reg).size(), 65534u * RecordSize);

  fs.Memory.At(In) = "Фамилия\r\nИванов\r\n";
  io = {};
  EXPECT_EQ(ImportRegister(From(), io), ExitOk);
  EXPECT_EQ(io.Out, "добавлено записей: 1, номер 65535\n");
}

// All or nothing: whichever operation fails, wholly or in part, the
// register is as before, or holds every new record.
TEST(ImportRegister, AFailingWriteLeavesTheRegisterAsBefore) {
  const std::string file = "Фамилия,Высшая математика\r\nИванов,5\r\nПетров,\r\n";
  const std::string before = RegisterBytes(NumberedRecords(3));
  const ImportRun good = RunImport(&before, file);
  ASSERT_EQ(good.Exit, ExitOk);
  ASSERT_EQ(good.Register.size(), before.size() + 2 * RecordSize);
  for (std::size_t k = 1; k <= good.Ops.size(); ++k) {
    for (auto how : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::Partial}) {
      SCOPED_TRACE(std::to_string(k) + " " + good.Ops[k - 1] +
                   (how == FaultyFileSystem::Fault::Partial ? " in part" : ""));
      const ImportRun run = RunImport(&before, file, k, how);
      if (run.Exit == ExitOk) {
        EXPECT_EQ(run.Register, good.Register);
        EXPECT_EQ(run.Io.Out, "добавлено записей: 2, номера с 4 по 5\n");
      } else {
        EXPECT_EQ(run.Register, before);
        EXPECT_EQ(run.Io.Errors.size(), 1u) << Messages(run.Io);
        EXPECT_EQ(run.Io.Out, "");
      }
      EXPECT_EQ(run.OpenHandles, 0u);
    }
  }
}

// Into a register that the import itself makes: a failure leaves no record
// (at most an empty register) and says that none was added, not that the
// register stayed as it was.
TEST(ImportRegister, AFailingWriteIntoANewRegisterAddsNoRecordAndSaysSo) {
  const std::string file = "Фамилия\r\nИванов\r\nПетров\r\n";
  const ImportRun good = RunImport(nullptr, file);
  ASSERT_EQ(good.Exit, ExitOk);
  int failures = 0;
  for (std::size_t k = 1; k <= good.Ops.size(); ++k) {
    SCOPED_TRACE(std::to_string(k) + " " + good.Ops[k - 1]);
    const ImportRun run = RunImport(nullptr, file, k);
    if (run.Exit == ExitOk) continue;
    ++failures;
    EXPECT_EQ(run.Register, "");
    ASSERT_EQ(run.Io.Errors.size(), 1u) << Messages(run.Io);
    EXPECT_EQ(run.Io.Errors[0].find("осталась как была"), std::string::npos) << run.Io.Errors[0];
  }
  EXPECT_GT(failures, 0);
}

TEST(ImportRegister, WaitsForAnotherCopyAndGivesUp) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = RegisterBytes(NumberedRecords(1));
  fs.Memory.At(In) = "Фамилия\r\nИванов\r\n";
  int other = fs.Memory.Open(Reg, OpenMode::ReadWrite);
  ASSERT_EQ(fs.Memory.Lock(other, false), LockResult::Locked);
  CommandIo io;
  EXPECT_EQ(ImportRegister(From(), io), ExitProblems);
  EXPECT_EQ(Messages(io), "Файл базы занят другой копией программы, повторите позже\n");
  EXPECT_EQ(fs.Memory.At(Reg), RegisterBytes(NumberedRecords(1)));
  fs.Memory.Close(other);
}

}  // namespace
