#include "exchange/import_csv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "exchange_fixture.h"
#include "register/io_message.h"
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
  EXPECT_EQ(Messages(io), "не удалось открыть файл «missing.csv»: нет такого файла или каталога\n");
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

// On the disk, as a user who may only read the register: the import and
// its dry run refuse alike, with the system's cause.
TEST(ImportRegister, ARegisterThatMayOnlyBeReadIsRefusedWithItsCause) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  WriteFileBytes(In, "Фамилия\r\nИванов\r\n");
  WriteFileBytes(Reg, RegisterBytes(NumberedRecords(2)));
  chmod(Reg, 0444);
  const std::string before = ReadFileBytes(Reg);
  EXPECT_TRUE(AsUnprivileged([] {
    bool same = true;
    for (bool dry : {false, true}) {
      ImportOptions options = From();
      options.DryRun = dry;
      CommandIo io;
      same = same && ImportRegister(options, io) == ExitProblems &&
             Messages(io) ==
                 "файл базы «qorvan.dat» нельзя открыть для записи: нет прав доступа; ничего не "
                 "добавлено\n";
    }
    return same;
  }));
  EXPECT_EQ(ReadFileBytes(Reg), before);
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

namespace {

// A register of count records numbered from 1 that pass every format check.
std::string ZeroRecords(std::size_t count) {
  std::string bytes(count * RecordSize, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i * RecordSize + 1] = static_cast<char>((i + 1) & 0xFF);
    bytes[i * RecordSize + 2] = static_cast<char>((i + 1) >> 8);
  }
  return bytes;
}

}  // namespace

// The dry run is the import without its write: whatever the import refuses,
// the dry run refuses in the same words with the same exit code, though it
// opens the register to read only.
TEST(ImportRegister, ADryRunRefusesWhatTheImportRefuses) {
  const std::string rows = "Фамилия\r\nИванов\r\nПетров\r\nСидоров\r\nОрлов\r\nЛебедев\r\nКозлов\r\n";
  std::string oneBad = RegisterBytes(NumberedRecords(3));
  oneBad[RecordSize] = 7;  // a Deleted byte of 7 in one record of three: a damaged register
  std::string twoBad = oneBad;
  twoBad[2 * RecordSize + 3] = 99;  // a surname 99 long in another
  struct Case {
    const char* What;
    std::string Register;
    std::string Table;
    std::string Input = In;
    bool WriteProtected = false;
    bool HeldByAWriter = false;
    std::string Says;  // the beginning of the first message
  };
  const std::vector<Case> cases = {
      {"a bad row", RegisterBytes(NumberedRecords(3)), "Фамилия,Год рождения\r\nИванов,abc\r\n",
       In, false, false, "строка 2, столбец «Год рождения»"},
      {"no table file", RegisterBytes(NumberedRecords(3)), rows, "absent.csv", false, false,
       "не удалось открыть файл «absent.csv»: нет такого файла или каталога"},
      {"full", ZeroRecords(65530), rows, In, false, false,
       "в базе записей 65530, места ещё на 5; в файле их больше (строка 7"},
      // Counted though it may only be read.
      {"full, and may only be read", ZeroRecords(65530), rows, In, true, false,
       "в базе записей 65530, места ещё на 5; в файле их больше (строка 7"},
      {"may only be read", RegisterBytes(NumberedRecords(3)), rows, In, true, false,
       "файл базы «qorvan.dat» нельзя открыть для записи: нет прав доступа"},
      {"another copy writes", RegisterBytes(NumberedRecords(3)), rows, In, false, true,
       "Файл базы занят другой копией программы, повторите позже"},
      {"the table file named as the register", rows, rows, In, false, false,
       "файл «qorvan.dat» не похож на файл базы: в первой записи байт удаления 208"},
      {"most records damaged", twoBad, rows, In, false, false,
       "файл «qorvan.dat» не похож на файл базы: ошибки формата в 2 записях из 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    CommandIo said[2];
    int exits[2] = {};
    for (bool dry : {false, true}) {
      InMemoryFiles fs;
      fs.Memory.At(Reg) = c.Register;
      fs.Memory.At(In) = c.Table;
      FaultyFileSystem faulty;
      faulty.Below = &fs.Memory;
      faulty.WriteProtected = c.WriteProtected;
      UseFiles use(faulty);
      int other = fs.Memory.Open(Reg, OpenMode::ReadWrite);
      if (c.HeldByAWriter) {
        ASSERT_EQ(fs.Memory.Lock(other, true), LockResult::Locked);
      }
      ImportOptions options = From(c.Input);
      options.DryRun = dry;
      exits[dry] = ImportRegister(options, said[dry]);
      fs.Memory.Close(other);
      EXPECT_EQ(fs.Memory.At(Reg), c.Register);
      EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
    }
    EXPECT_EQ(exits[0], ExitProblems);
    EXPECT_EQ(exits[1], exits[0]);
    EXPECT_EQ(said[1].Errors, said[0].Errors);
    EXPECT_EQ(said[0].Out, "");
    EXPECT_EQ(said[1].Out, "");
    ASSERT_FALSE(said[0].Errors.empty());
    EXPECT_EQ(said[0].Errors[0].rfind(c.Says, 0), 0u) << said[0].Errors[0];
  }
}

// A register that looks like none is written only when asked with force;
// one damaged record in three does not make it look like none.
TEST(ImportRegister, TakesARegisterThatLooksLikeNoneOnlyWhenForced) {
  const std::string rows = "Фамилия\r\nИванов\r\n";
  std::string oneBad = RegisterBytes(NumberedRecords(3));
  oneBad[RecordSize] = 7;
  for (const std::string& reg : {rows, std::string("x"), oneBad}) {
    SCOPED_TRACE(reg.size());
    bool looksLikeOne = reg == oneBad;
    for (bool force : {false, true}) {
      InMemoryFiles fs;
      fs.Memory.At(Reg) = reg;
      fs.Memory.At(In) = rows;
      ImportOptions options = From();
      options.Force = force;
      CommandIo io;
      int exit = ImportRegister(options, io);
      bool written = fs.Memory.At(Reg).size() == reg.size() / RecordSize * RecordSize + RecordSize;
      EXPECT_EQ(exit, force || looksLikeOne ? ExitOk : ExitProblems) << Messages(io);
      EXPECT_EQ(written, force || looksLikeOne);
      if (!written) {
        EXPECT_NE(Messages(io).find("повторите команду с --force"), std::string::npos);
      }
    }
  }
}

// A failed flush whose taking back fails too leaves the rows in until the
// next command takes them back from the journal: the import says so instead
// of that the register stayed as it was, and names the cause.
TEST(ImportRegister, AFailedFlushAndAFailedRollBackAreToldAsTheyAre) {
  const std::string file = "Фамилия\r\nИванов\r\nПетров\r\n";
  const std::string before = RegisterBytes(NumberedRecords(3));
  const ImportRun good = RunImport(&before, file);
  std::size_t sync = 0;
  for (std::size_t k = 1; k < good.Ops.size() && sync == 0; ++k)
    if (good.Ops[k - 1] == "write qorvan.dat" && good.Ops[k] == "sync qorvan.dat") sync = k + 1;
  ASSERT_GT(sync, 0u);
  const std::string failed = "не удалось записать в файл базы «qorvan.dat»: нет места на диске; ";
  const std::string asItWas = failed + "база осталась как была";
  const std::string left = failed +
                           "вернуть базу к прежнему виду тоже не удалось: добавленные записи, "
                           "возможно, в ней; " + InterruptedMessage;
  int leftBehind = 0;
  // The flush fails, and then each operation after it in turn.
  for (std::size_t also = 0; also <= good.Ops.size(); ++also) {
    if (also != 0 && also <= sync) continue;
    SCOPED_TRACE(also);
    InMemoryFiles fs;
    fs.Memory.At(Reg) = before;
    fs.Memory.At(In) = file;
    {
      FaultyFileSystem faulty;
      faulty.Below = &fs.Memory;
      faulty.FailAt = sync;
      faulty.FailAlso = also;
      faulty.Cause = {FileCause::NoSpace, 28};
      UseFiles use(faulty);
      CommandIo io;
      EXPECT_EQ(ImportRegister(From(), io), ExitProblems);
      ASSERT_EQ(io.Errors.size(), 1u);
      if (io.Errors[0] == left) {
        ++leftBehind;
      } else {
        EXPECT_EQ(io.Errors[0], asItWas);
        EXPECT_EQ(fs.Memory.At(Reg), before);
      }
    }
    // The next command that locks the register finds it as it was.
    UseFiles again(fs.Memory);
    ImportOptions dry = From();
    dry.DryRun = true;
    CommandIo next;
    EXPECT_EQ(ImportRegister(dry, next), ExitOk) << Messages(next);
    EXPECT_EQ(fs.Memory.At(Reg), before);
  }
  EXPECT_GT(leftBehind, 0);
}
