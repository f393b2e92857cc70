#include "exchange/export_csv.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/replace_file.h"
#include "exchange_fixture.h"
#include "support/harness.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

TEST(ExportRegister, WritesLiveRecordsUnderTheColumnNames) {
  InMemoryFiles fs;
  StudentRec gone = MakeRecord({.Number = 2, .SecName = "Петров", .Deleted = 1});
  StudentRec third =
      MakeRecord({.Number = 3, .SecName = "Ёлкина, \"Ё\"", .Address = "ул. Мира; 5"});
  SetSlot(third, 3, 10, 15);
  SetSlot(third, 5, 10, 4);  // damaged: the subject's first slot is the one shown
  fs.Memory.At(Reg) = RegisterBytes({ExampleRecord(), gone, third}) + "stray";
  CommandIo io;
  ASSERT_EQ(ExportRegister({}, io), ExitOk);
  EXPECT_EQ(Messages(io), "");
  EXPECT_EQ(io.Out, HeaderRow() +
                        "1,Иванов,Иван,Петрович,1980,Москва,7,ЭК-11,1998,5,,0,,,,,,,\r\n"
                        "3,\"Ёлкина, \"\"Ё\"\"\",,,0,ул. Мира; 5,0,,0,,,,,,,,,,15\r\n");

  ExportOptions excel;
  excel.Bom = true;
  excel.Separator = ';';
  excel.Deleted = true;
  io = {};
  ASSERT_EQ(ExportRegister(excel, io), ExitOk);
  EXPECT_EQ(io.Out, "\xEF\xBB\xBFУдалена;" + HeaderRow(';') +
                        "нет;1;Иванов;Иван;Петрович;1980;Москва;7;ЭК-11;1998;5;;0;;;;;;;\r\n"
                        "да;2;Петров;;;0;;0;;0;;;;;;;;;;\r\n"
                        "нет;3;\"Ёлкина, \"\"Ё\"\"\";;;0;\"ул. Мира; 5\";0;;0;;;;;;;;;;15\r\n");
}

TEST(ExportRegister, KeepsEveryByteOfATextAsItsGlyphOrAsStored) {
  InMemoryFiles fs;
  StudentRec rec = MakeRecord({.Number = 1});
  SetField(rec.SecName, std::string("\x01\x0A\x0D\x1A\x7F\xB3\xF0\xFF", 8));
  SetField(rec.Group, "a\"b");
  fs.Memory.At(Reg) = RegisterBytes({rec});
  CommandIo io;
  ASSERT_EQ(ExportRegister({}, io), ExitOk);
  EXPECT_EQ(io.Out.substr(HeaderRow().size()), "1,☺◙♪→⌂│Ё\u00A0,,,0,,0,\"a\"\"b\",0,,,,,,,,,,\r\n");

  ExportOptions cp866;
  cp866.Cp866 = true;
  cp866.Bom = true;  // no byte-order mark in code page 866
  io = {};
  ASSERT_EQ(ExportRegister(cp866, io), ExitOk);
  std::string header = Utf8ToCp866(HeaderRow());
  ASSERT_EQ(io.Out.substr(0, header.size()), header);
  EXPECT_EQ(
      io.Out.substr(header.size()),
      std::string("1,\"\x01\x0A\x0D\x1A\x7F\xB3\xF0\xFF\",,,0,,0,\"a\"\"b\",0,,,,,,,,,,\r\n"));
}

TEST(ExportRegister, RefusesWhatItCannotReadOrMustNotWrite) {
  InMemoryFiles fs;
  CommandIo io;
  EXPECT_EQ(ExportRegister({}, io), ExitProblems);
  EXPECT_EQ(Messages(io), "нет файла базы «qorvan.dat»\n");
  EXPECT_EQ(io.Out, "");

  fs.Memory.At(Reg) = RegisterBytes({ExampleRecord()});
  const std::string before = fs.Memory.At(Reg);
  ExportOptions self;
  self.Output = "./qorvan.dat";
  io = {};
  EXPECT_EQ(ExportRegister(self, io), ExitProblems);
  EXPECT_EQ(Messages(io), "файл «./qorvan.dat» — это сам файл базы; в него ничего не пишется\n");
  EXPECT_EQ(fs.Memory.At(Reg), before);

  // The quotation mark, and a digit, which would split the number cells.
  for (char refused : {'"', '1'}) {
    ExportOptions quote;
    quote.Separator = refused;
    io = {};
    EXPECT_EQ(ExportRegister(quote, io), ExitProblems);
    EXPECT_EQ(io.Out, "");
  }

  // Another copy holds the register.
  int other = fs.Memory.Open(Reg, OpenMode::ReadWrite);
  ASSERT_EQ(fs.Memory.Lock(other, true), LockResult::Locked);
  io = {};
  EXPECT_EQ(ExportRegister({}, io), ExitProblems);
  EXPECT_EQ(Messages(io), "Файл базы занят другой копией программы, повторите позже\n");
  EXPECT_EQ(io.Out, "");
  fs.Memory.Close(other);
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
}

// No temporary file is left in the folder.
bool NoTemporary(const MemoryFileSystem& fs) {
  for (const auto& [name, bytes] : fs.Contents)
    if (name.rfind(ReplacementPrefix, 0) == 0) return false;
  return true;
}

// A table file that cannot be written is refused with the system's cause, and
// said to stay as it was only where there was one.
TEST(ExportRegister, NamesWhyTheTableFileCannotBeWritten) {
  TempDir dir;
  WriteFileBytes(Reg, RegisterBytes({ExampleRecord()}));
  std::filesystem::create_directory("folder");
  struct Case {
    const char* Output;
    FileCause Cause;  // the cause every write fails with, None for the system's own
    std::string Says;
  };
  const Case cases[] = {
      {"folder", FileCause::None,
       "«folder» — не обычный файл и не своя ссылка на него; в него ничего не пишется"},
      {"nowhere/t.csv", FileCause::None,
       "не удалось записать файл «nowhere/t.csv»: нет такого файла или каталога"},
      {"full.csv", FileCause::NoSpace, "не удалось записать файл «full.csv»: нет места на диске"},
      {"big.csv", FileCause::TooLarge,
       "не удалось записать файл «big.csv»: файл превысил наибольший размер, который допускает "
       "система"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Output);
    FaultyFileSystem faulty;
    if (c.Cause != FileCause::None) {
      // Fail the write of the temporary file.
      FaultyFileSystem counting;
      UseFiles use(counting);
      ExportOptions probe;
      probe.Output = "probe.csv";
      CommandIo quiet;
      ASSERT_EQ(ExportRegister(probe, quiet), ExitOk);
      for (std::size_t k = 0; k < counting.Log.size(); ++k)
        if (counting.Log[k].Kind == "write") faulty.FailAt = k + 1;
      faulty.Cause = {c.Cause, 0};
    }
    UseFiles use(faulty);
    ExportOptions options;
    options.Output = c.Output;
    CommandIo io;
    EXPECT_EQ(ExportRegister(options, io), ExitProblems);
    EXPECT_EQ(io.Errors, std::vector<std::string>{c.Says});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
      EXPECT_NE(entry.path().filename().string().rfind(ReplacementPrefix, 0), 0u) << entry.path();
  }
  EXPECT_FALSE(PathExists("full.csv"));
}

TEST(ExportRegister, AFileIsReplacedWholeOrLeftAsItWas) {
  InMemoryFiles fs;
  fs.Memory.At(Reg) = RegisterBytes({ExampleRecord()});
  ExportOptions toFile;
  toFile.Output = "out.csv";
  CommandIo io;
  ASSERT_EQ(ExportRegister(toFile, io), ExitOk);
  CommandIo onScreen;
  ASSERT_EQ(ExportRegister({}, onScreen), ExitOk);
  EXPECT_EQ(io.Out, "");
  EXPECT_EQ(fs.Memory.At("out.csv"), onScreen.Out);
  EXPECT_EQ(fs.Memory.Syncs, 1u);
  EXPECT_EQ(fs.Memory.FolderSyncs, 1u);
  EXPECT_TRUE(NoTemporary(fs.Memory));

  // Whichever operation fails, the old file stays and nothing else is left.
  fs.Memory.At("out.csv") = "old";
  std::vector<std::string> kinds;
  std::string firstTemporary;
  {
    FaultyFileSystem counting;
    counting.Below = &fs.Memory;
    UseFiles use(counting);
    CommandIo quiet;
    ASSERT_EQ(ExportRegister(toFile, quiet), ExitOk);
    for (const auto& op : counting.Log) {
      bool temporary = op.Path.rfind(ReplacementPrefix, 0) == 0;
      if (temporary && firstTemporary.empty()) firstTemporary = op.Path;
      kinds.push_back(op.Kind + " " + (temporary ? "TEMP" : op.Path));
    }
    fs.Memory.At("out.csv") = "old";
  }
  ASSERT_EQ(kinds,
            (std::vector<std::string>{
                "open qorvan.dat", "lock qorvan.dat", "open qorvan.dat-journal", "size qorvan.dat",
                "seek qorvan.dat", "status out.csv", "open TEMP", "write TEMP", "read qorvan.dat",
                "write TEMP", "unlock qorvan.dat", "close qorvan.dat", "mode TEMP", "sync TEMP",
                "close TEMP", "rename TEMP", "status out.csv", "syncdir out.csv"}));
  // A random name of a fixed length, another one each time.
  EXPECT_EQ(firstTemporary.size(), std::string(ReplacementPrefix).size() + 12);
  for (std::size_t k = 1; k <= kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k - 1]);
    FaultyFileSystem faulty;
    faulty.Below = &fs.Memory;
    faulty.FailAt = k;
    UseFiles use(faulty);
    CommandIo failed;
    int exit = ExportRegister(toFile, failed);
    // A temporary name that cannot be had is made good by the next one; a
    // look for a rollback journal that fails finds none.
    bool harmless = kinds[k - 1].rfind("unlock", 0) == 0 || kinds[k - 1] == "close qorvan.dat" ||
                    kinds[k - 1] == "open TEMP" || kinds[k - 1] == "open qorvan.dat-journal";
    if (k >= kinds.size() - 1) {
      // The new file is in place, but its entry may not be on the disk: a
      // failed write all the same.
      EXPECT_EQ(exit, ExitProblems);
      EXPECT_EQ(fs.Memory.At("out.csv"), onScreen.Out);
      EXPECT_EQ(failed.Errors, std::vector<std::string>{"файл «out.csv» записан, но не сохранён на "
                                                        "диске надёжно: ошибка ввода-вывода"});
    } else if (harmless) {
      EXPECT_EQ(exit, ExitOk);
      EXPECT_EQ(fs.Memory.At("out.csv"), onScreen.Out);
    } else {
      EXPECT_EQ(exit, ExitProblems);
      EXPECT_EQ(fs.Memory.At("out.csv"), "old");
      EXPECT_EQ(failed.Errors.size(), 1u);
    }
    EXPECT_TRUE(NoTemporary(fs.Memory));
    EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
    if (kinds[k - 1] == "open TEMP") {
      EXPECT_NE(faulty.Log[k].Path, faulty.Log[k - 1].Path);
    }
    fs.Memory.At("out.csv") = "old";
  }

  // A new file that cannot be written whole is not left behind, empty or in
  // part, whichever of its operations fails (the 6th on: status, open,
  // write, the register's read, write, mode, sync, close and rename); no
  // probe makes it first. Only the temporary file's open is made good, by
  // the next name; a read cut short is read on, and the register's unlock
  // and close do no harm.
  UseFiles again(fs.Memory);
  ExportOptions fresh;
  fresh.Output = "new.csv";
  for (std::size_t k = 6; k <= 16; ++k) {
    FaultyFileSystem faulty;
    faulty.Below = &fs.Memory;
    faulty.FailAt = k;
    faulty.How = FaultyFileSystem::Fault::Partial;
    UseFiles use(faulty);
    CommandIo failed;
    bool madeGood = k == 7 || k == 9 || k == 11 || k == 12;
    EXPECT_EQ(ExportRegister(fresh, failed), madeGood ? ExitOk : ExitProblems) << k;
    EXPECT_EQ(fs.Memory.Has("new.csv"), madeGood) << k << " " << faulty.Log[k - 1].Kind;
    EXPECT_TRUE(NoTemporary(fs.Memory)) << k;
    fs.Memory.Contents.erase("new.csv");
  }
}

}  // namespace
