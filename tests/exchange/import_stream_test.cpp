// Import reads its file a block at a time: rows that cross the blocks, many
// problems, rows past the register's room and rows that are no rows.
#include <gtest/gtest.h>

#include <string>

#include "exchange/csv_records.h"
#include "exchange/import_csv.h"
#include "exchange_fixture.h"
#include "text/cp1251.h"
#include "text/cp866.h"
#include "support/record_fixtures.h"

namespace {

ImportOptions FromNew() {
  ImportOptions o;
  o.Input = "new.csv";
  o.New = true;
  return o;
}

// Rows with quoted cells and every line end, a stretch of empty lines that
// crosses the end of the first block, more rows, and a bad one last: every
// record comes through and the bad row is named by its true line.
TEST(ImportStream, RowsAcrossTheReadBlocksCountTheirLines) {
  InMemoryFiles fs;
  std::string file = "Фамилия,Имя,Информатика\r\n";
  std::size_t line = 1;
  std::vector<StudentRec> want;
  const char* ends[] = {"\r\n", "\n", "\r"};
  auto addRows = [&](int n) {
    for (int i = 0; i < n; ++i, ++line) {
      int k = static_cast<int>(want.size());
      file += "Ф" + std::to_string(k) + ",\"И,\"\"" + std::to_string(k % 7) + "\"," +
              std::to_string(k % 16) + ends[k % 3];
      StudentRec rec = MakeRecord({.Number = static_cast<std::uint16_t>(k + 1),
                                   .SecName = "Ф" + std::to_string(k),
                                   .Name = "И,\"" + std::to_string(k % 7)});
      SetSlot(rec, SlotCount, 2,
              static_cast<std::uint8_t>(k % 16));  // where the marks dialogue puts it
      want.push_back(rec);
    }
  };
  addRows(1000);
  while (file.size() < CsvChunkBytes - 50000) addRows(1);
  for (int i = 0; i < 60000; ++i, ++line) file += "\r\n";
  addRows(10000);
  ASSERT_LT(want.size(), MaxRecords);
  fs.Memory.At("new.csv") = file;
  CommandIo io;
  ASSERT_EQ(ImportRegister(FromNew(), io), ExitOk) << Messages(io);
  const std::string got = fs.Memory.At(Reg), expected = RegisterBytes(want);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got.compare(i * RecordSize, RecordSize, expected, i * RecordSize, RecordSize), 0)
        << "record " << i;
  }

  fs.Memory.Contents.erase(Reg);
  fs.Memory.At("new.csv") = file + "x,y,99\r\n";
  io = {};
  EXPECT_EQ(ImportRegister(FromNew(), io), ExitProblems);
  EXPECT_EQ(Messages(io), "строка " + std::to_string(line + 1) +
                              ", столбец «Информатика»: оценка — пусто или целое число от 0 до "
                              "15, а не «99»\nв файле «new.csv» есть ошибки; в базу ничего не "
                              "добавлено\n");
}

TEST(ImportStream, ShowsAHundredProblemsAndCountsTheRest) {
  InMemoryFiles fs;
  std::string file = "Фамилия,Информатика\r\n";
  for (int i = 0; i < 250; ++i) file += "Иванов,x\r\n";
  for (int i = 0; i < 3; ++i) file += ",\r\n";
  fs.Memory.At("new.csv") = file;
  CommandIo io;
  EXPECT_EQ(ImportRegister(FromNew(), io), ExitProblems);
  ASSERT_EQ(io.Errors.size(), 103u);
  EXPECT_EQ(io.Errors[99],
            "строка 101, столбец «Информатика»: оценка — пусто или целое число от 0 "
            "до 15, а не «x»");
  EXPECT_EQ(io.Errors[100], "и ещё 150 ошибок");
  EXPECT_EQ(io.Errors[101], "и ещё строк без значений пропущено: 3");
  EXPECT_EQ(io.Errors[102], "в файле «new.csv» есть ошибки; в базу ничего не добавлено");
}

// Reading ends at the first row the register has no room for, and at a row
// longer than any table's, whatever follows.
TEST(ImportStream, StopsAtTheRegistersRoomAndAtARowThatIsNoRow) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = std::string(static_cast<std::size_t>(65530) * RecordSize, '\0');
  std::string rows = "Фамилия\r\n";
  for (int i = 0; i < 6; ++i) rows += "Иванов\r\n";
  fs.Memory.At("new.csv") = rows + "\"never closed\r\n";
  CommandIo io;
  EXPECT_EQ(ImportRegister(FromNew(), io), ExitProblems);
  EXPECT_EQ(Messages(io),
            "в базе записей 65530, места ещё на 5; в файле их больше (строка 7 — уже лишняя); "
            "ничего не добавлено\n");
  EXPECT_EQ(fs.Memory.At(Reg).size(), 65530u * RecordSize);

  fs.Memory.Contents.erase(Reg);
  const std::string commas(200000, ',');
  const std::pair<std::string, std::string> cases[] = {
      {"Фамилия,Имя\r\n" + commas + "\r\nИванов,Иван\r\n",
       "строка 2: строка длиннее 65536 байт (кавычка не закрыта?); дальше файл не читается\n"},
      {commas + "\r\n",
       "строка 1: строка длиннее 65536 байт (кавычка не закрыта?); дальше файл "
       "не читается\n"},
      {"Фамилия\r\n\"" + std::string(3 * CsvChunkBytes, 'a') + "\r\n",
       "строка 2: кавычка открыта и не закрыта на 65536 байт; дальше файл не читается\n"},
      {std::string(30, ',') + "\r\n", "строка 1: ячеек 31, а столбцов в таблице 20\n"},
  };
  for (const auto& [file, message] : cases) {
    fs.Memory.At("new.csv") = file;
    io = {};
    EXPECT_EQ(ImportRegister(FromNew(), io), ExitProblems);
    EXPECT_EQ(Messages(io),
              message + "в файле «new.csv» есть ошибки; в базу ничего не добавлено\n");
    EXPECT_FALSE(fs.Memory.Has(Reg));
  }
}

// A file read as UTF-8 until, past the first block, a byte is not: what
// was read and said is dropped and the file is read again in the code page
// its letters tell, or refused, as when the first byte had been bad.
TEST(ImportStream, BytesThatAreNotUtf8LateInTheFileMakeItReadAgain) {
  std::string ascii = "Surname\r\n";
  for (int i = 0; i < 1000; ++i) ascii += "Ivanov" + std::to_string(i) + "\r\n";
  for (std::size_t i = 0; i < CsvChunkBytes; ++i) ascii += "\r\n";
  for (int i = 0; i < 10; ++i) ascii += "Petrov" + std::to_string(i) + "\r\n";
  const std::size_t rows = 1010;
  const std::string note = "файл «new.csv» прочитан в кодировке Windows-1251 (другую задаёт --encoding)\n";
  struct Case {
    const char* What;
    std::string File;
    int Exit;
    std::string Messages;  // its first lines
  };
  const Case cases[] = {
      {"rows in Windows-1251 at the end",
       "Фамилия" + ascii.substr(7) + "Щукин\r\n", ExitOk, note},
      // The header stopped the first reading long before the bytes.
      {"an unknown column", ascii + "Щукин\r\n", ExitProblems,
       note + "строка 1: неизвестный столбец «Surname»\n"},
      {"a NUL byte at the end", "Фамилия" + ascii.substr(7) + std::string(1, '\0'), ExitProblems,
       "файл «new.csv»: в файле нулевые байты: похоже на UTF-16 без метки порядка байтов; "
       "сохраните его в UTF-8 или в UTF-16 с меткой\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    InMemoryFiles fs;
    fs.Memory.At("new.csv") = Utf8ToCp1251(c.File);
    CommandIo io;
    EXPECT_EQ(ImportRegister(FromNew(), io), c.Exit);
    EXPECT_EQ(Messages(io).substr(0, c.Messages.size()), c.Messages);
    if (c.Exit != ExitOk) continue;
    EXPECT_EQ(io.Errors.size(), 1u);
    const std::string reg = fs.Memory.At(Reg);
    ASSERT_EQ(reg.size(), (rows + 1) * RecordSize);
    EXPECT_EQ(FieldValue(reinterpret_cast<const StudentRec*>(reg.data())[rows].SecName),
              Utf8ToCp866("Щукин"));
  }
}

}  // namespace
