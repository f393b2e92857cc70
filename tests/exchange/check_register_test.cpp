/*
 * Runs CheckRegister on damaged, clean and unreadable registers and compares its exit code, its
 * output and the file's bytes afterwards with what is expected. Records from CleanRegister or
 * NumberedRecords become bytes through RegisterBytes, and Check runs the command on the memory
 * store or on a FaultyFileSystem laid over it. That layer logs the operations and can make a
 * chosen one fail. The last test uses real files instead, because it depends on permission bits.
 * Positions in the reports count from 0, record numbers from 1.
 */
#include "exchange/check_register.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "exchange/export_csv.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "support/unprivileged.h"

namespace {

// ExportOptions left at its defaults must lead to this same name, as the last test exports without
// setting a path. The expected messages spell the name out too.
const std::string Reg = "qorvan.dat";

// Three records, the second deleted, at the edges of what the format allows:
// every text at its capacity, marks 15 and 0, subjects 10 and 1.
std::vector<StudentRec> CleanRegister() {
  std::vector<StudentRec> recs = NumberedRecords(3);
  recs[1].Deleted = 1;
  recs[0] = MakeRecord({.Number = 1,
                        .SecName = std::string(20, 'S'),
                        .Name = std::string(10, 'N'),
                        .Patronymic = std::string(15, 'P'),
                        .Address = std::string(25, 'A'),
                        .Group = std::string(10, 'G')});
  // The arguments are slot, subject and mark, with slots counted from 1.
  SetSlot(recs[0], 1, 10, 15);
  SetSlot(recs[0], 10, 1, 0);
  return recs;
}

struct Checked {
  int Code;
  CommandIo Io;
};

// When over is given, its Below must already point to memory, since nothing here joins the two.
Checked Check(MemoryFileSystem& memory, FileSystem* over = nullptr) {
  UseFiles use(over != nullptr ? *over : memory);
  Checked c{};
  c.Code = CheckRegister(Reg, c.Io);
  return c;
}

TEST(CheckRegister, ACleanRegisterGivesTheSummaryAlone) {
  for (const std::vector<StudentRec>& recs : {CleanRegister(), std::vector<StudentRec>{}}) {
    MemoryFileSystem memory;
    memory.At(Reg) = RegisterBytes(recs);
    Checked c = Check(memory);
    EXPECT_EQ(c.Code, ExitOk);
    EXPECT_TRUE(c.Io.Errors.empty());
    EXPECT_EQ(c.Io.Out, recs.empty() ? "записей: 0, живых: 0, удалённых: 0, ошибок: 0\n"
                                     : "записей: 3, живых: 2, удалённых: 1, ошибок: 0\n");
    EXPECT_EQ(memory.At(Reg), RegisterBytes(recs));
    EXPECT_EQ(memory.OpenHandles(), 0u);
  }
}

TEST(CheckRegister, ReportsEachKindOfDamageOnItsOwnLine) {
  struct Case {
    const char* What;
    // Runs on the records before they become bytes; Tail is added behind them afterwards, as a
    // piece of a record cannot be put in a StudentRec.
    std::function<void(std::vector<StudentRec>&)> Damage;
    std::string Tail;
    std::string Report;
    std::string Summary;
  };
  // Holds as long as a case leaves the Deleted bytes alone. Setting a live record's byte to 2 or 9
  // makes it 1 live and 2 deleted, so those cases write the counts out.
  const std::string usual = "записей: 3, живых: 2, удалённых: 1, ";
  // A record is 114 bytes, so 113 is the longest trailing piece there can be. The sizes also cover
  // the Russian word forms: 22 takes «байта», while 1, 50 and 113 take «байт». Renumbering the
  // record at position 2 to 1 gives two lines, since 1 is neither its position plus one nor free
  // among the live records. The deleted record at position 1 with that number gives only the first
  // of them.
  const Case cases[] = {
      {"a trailing piece", [](auto&) {}, std::string(50, '\0'),
       "позиция 3: неполная запись в конце файла, 50 байт\n", usual + "ошибок: 1"},
      {"a trailing piece of a few bytes", [](auto&) {}, std::string(113, '\0'),
       "позиция 3: неполная запись в конце файла, 113 байт\n", usual + "ошибок: 1"},
      {"a trailing piece of 22 bytes", [](auto&) {}, std::string(22, '\0'),
       "позиция 3: неполная запись в конце файла, 22 байта\n", usual + "ошибок: 1"},
      {"surname too long", [](auto& r) { r[2].SecName.Len = 21; }, "",
       "позиция 2, номер 3: длина поля «Фамилия» 21, больше его ёмкости 20\n", usual + "ошибок: 1"},
      {"name too long", [](auto& r) { r[2].Name.Len = 11; }, "",
       "позиция 2, номер 3: длина поля «Имя» 11, больше его ёмкости 10\n", usual + "ошибок: 1"},
      {"patronymic too long", [](auto& r) { r[2].Patronymic.Len = 16; }, "",
       "позиция 2, номер 3: длина поля «Отчество» 16, больше его ёмкости 15\n",
       usual + "ошибок: 1"},
      {"address too long", [](auto& r) { r[1].Address.Len = 255; }, "",
       "позиция 1, номер 2: длина поля «Адрес» 255, больше его ёмкости 25\n", usual + "ошибок: 1"},
      {"group too long", [](auto& r) { r[0].Group.Len = 11; }, "",
       "позиция 0, номер 1: длина поля «Группа» 11, больше его ёмкости 10\n", usual + "ошибок: 1"},
      {"a Deleted byte of 2, which counts as deleted", [](auto& r) { r[2].Deleted = 2; }, "",
       "позиция 2, номер 3: байт удаления 2, а не 0 или 1\n",
       "записей: 3, живых: 1, удалённых: 2, ошибок: 1"},
      {"a mark above 15", [](auto& r) { SetSlot(r[2], 3, 2, 16); }, "",
       "позиция 2, номер 3: в ячейке оценок 3 оценка 16, больше 15\n", usual + "ошибок: 1"},
      {"a subject above 10", [](auto& r) { SetSlot(r[2], 10, 11, 4); }, "",
       "позиция 2, номер 3: в ячейке оценок 10 предмет 11, больше 10\n", usual + "ошибок: 1"},
      {"a subject in two slots",
       [](auto& r) {
         // The subject and both marks are in range, so the repetition is the sole problem, and the
         // pair of slots gives one line, not two.
         SetSlot(r[2], 2, 4, 3);
         SetSlot(r[2], 7, 4, 5);
       },
       "", "позиция 2, номер 3: предмет 4 стоит в ячейках 2 и 7\n", usual + "ошибок: 1"},
      {"a Number that is not its position plus one", [](auto& r) { r[1].Number = 7; }, "",
       "позиция 1, номер 7: номер не равен позиции плюс один (2)\n", usual + "ошибок: 1"},
      {"a number twice among live records", [](auto& r) { r[2].Number = 1; }, "",
       "позиция 2, номер 1: номер не равен позиции плюс один (3)\n"
       "позиция 2, номер 1: этот номер уже носит живая запись на позиции 0\n",
       usual + "ошибок: 2"},
      {"a number twice, once deleted, is no duplicate", [](auto& r) { r[1].Number = 1; }, "",
       "позиция 1, номер 1: номер не равен позиции плюс один (2)\n", usual + "ошибок: 1"},
      {"every problem of one record",
       [](auto& r) {
         // Four problems in this record and one in the tail make 5. Their order is fixed: Deleted
         // byte, text length, the slot's subject before its mark, and the tail last.
         r[2].Deleted = 9;
         r[2].Name.Len = 200;
         SetSlot(r[2], 1, 12, 20);
       },
       "x",
       "позиция 2, номер 3: байт удаления 9, а не 0 или 1\n"
       "позиция 2, номер 3: длина поля «Имя» 200, больше его ёмкости 10\n"
       "позиция 2, номер 3: в ячейке оценок 1 предмет 12, больше 10\n"
       "позиция 2, номер 3: в ячейке оценок 1 оценка 20, больше 15\n"
       "позиция 3: неполная запись в конце файла, 1 байт\n",
       "записей: 3, живых: 1, удалённых: 2, ошибок: 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<StudentRec> recs = CleanRegister();
    c.Damage(recs);
    MemoryFileSystem memory;
    std::string bytes = RegisterBytes(recs) + c.Tail;
    memory.At(Reg) = bytes;
    Checked r = Check(memory);
    EXPECT_EQ(r.Code, ExitProblems);
    EXPECT_EQ(r.Io.Out, c.Report + c.Summary + "\n");
    EXPECT_TRUE(r.Io.Errors.empty());
    EXPECT_EQ(memory.At(Reg), bytes);  // never writes
  }
}

TEST(CheckRegister, ReadsUnderASharedLockAndNeverWrites) {
  MemoryFileSystem memory;
  std::vector<StudentRec> recs = CleanRegister();
  recs[0].Number = 9;
  memory.At(Reg) = RegisterBytes(recs);
  // Another copy reading the register at the same time does not keep check out.
  int other = memory.Open(Reg, OpenMode::ReadWrite);
  // This lock is shared; had the check asked for an exclusive one, it would be refused and could
  // not get as far as ExitProblems.
  ASSERT_EQ(memory.Lock(other, false), LockResult::Locked);
  FaultyFileSystem log;
  log.Below = &memory;
  Checked c = Check(memory, &log);
  EXPECT_EQ(c.Code, ExitProblems);
  EXPECT_EQ(log.Count("lock"), 1u);
  EXPECT_EQ(log.Count("unlock") + log.Count("close"), 2u);
  for (const char* kind : {"write", "truncate", "sync", "rename", "remove"}) {
    EXPECT_EQ(log.Count(kind), 0u) << kind;
  }
  memory.Close(other);
  EXPECT_EQ(memory.OpenHandles(), 0u);
}

TEST(CheckRegister, ARegisterThatCannotBeReadExitsWithTwo) {
  struct Case {
    const char* What;
    bool Present;
    std::string FailKind;  // the operation made to fail, "" for none
    // What a lock request answers when it does not fail: Busy is an ordinary refusal with its own
    // message, not an I/O error.
    LockResult Lock;
    std::string Message;
  };
  // The fault seam's failures answer as the system's EIO.
  const std::string ioError = "не удалось прочитать файл базы «qorvan.dat»: ошибка ввода-вывода (код 5)";
  const Case cases[] = {
      {"missing", false, "", LockResult::Locked, "нет файла базы «qorvan.dat»"},
      {"open fails", true, "open", LockResult::Locked,
       "не удалось открыть файл базы «qorvan.dat»: ошибка ввода-вывода (код 5)"},
      {"busy", true, "", LockResult::Busy,
       "Файл базы занят другой копией программы, повторите позже"},
      {"lock fails", true, "lock", LockResult::Locked,
       "не удалось заблокировать файл базы «qorvan.dat»: ошибка ввода-вывода (код 5)"},
      {"size fails", true, "size", LockResult::Locked, ioError},
      {"read fails", true, "read", LockResult::Locked, ioError},
      {"close fails", true, "close", LockResult::Locked, ioError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    MemoryFileSystem memory;
    if (c.Present) memory.At(Reg) = RegisterBytes(CleanRegister());
    FaultyFileSystem faulty;
    faulty.Below = &memory;
    faulty.LockAnswer = c.Lock;
    if (!c.FailKind.empty()) {
      // Find the operation's place in a run that does not fail, then fail it.
      FaultyFileSystem probe;
      probe.Below = &memory;
      Check(memory, &probe);
      // FailAt counts operations from 1, with 0 for not set, so a first match at Log[4] would give
      // 5 and later matches are passed over.
      for (std::size_t i = 0; i < probe.Log.size(); ++i)
        if (probe.Log[i].Kind == c.FailKind && faulty.FailAt == 0) faulty.FailAt = i + 1;
      // Without this, a kind that never occurs would leave the run below with no failure to test.
      ASSERT_NE(faulty.FailAt, 0u);
    }
    Checked r = Check(memory, &faulty);
    EXPECT_EQ(r.Code, ExitUsage);
    // This holds for a failing close as well, which comes after the reading: no part of the report
    // may be shown until the register is closed.
    EXPECT_EQ(r.Io.Out, "");
    EXPECT_EQ(r.Io.Errors, std::vector<std::string>{c.Message});
    EXPECT_FALSE(memory.Has(Reg) && !c.Present);
    EXPECT_EQ(memory.OpenHandles(), 0u);
  }
}

// A file that is no register at all must not grow the report without bound:
// past 10,000 lines the rest are only counted.
TEST(CheckRegister, ShowsTenThousandProblemsAndCountsTheRest) {
  // One problem per record makes 10500. The first 10000 are shown, up to position 9999, number
  // 10000; the line for the 500 not shown and the summary bring the output to 10002 lines.
  std::vector<StudentRec> recs = NumberedRecords(10500);
  for (StudentRec& rec : recs) rec.Deleted = 2;
  MemoryFileSystem memory;
  memory.At(Reg) = RegisterBytes(recs);
  Checked r = Check(memory);
  EXPECT_EQ(r.Code, ExitProblems);
  std::size_t lines = 0;
  for (char ch : r.Io.Out) lines += ch == '\n';
  EXPECT_EQ(lines, 10002u);
  EXPECT_NE(r.Io.Out.find("позиция 9999, номер 10000: байт удаления 2"), std::string::npos);
  EXPECT_EQ(r.Io.Out.find("позиция 10000,"), std::string::npos);
  EXPECT_NE(r.Io.Out.find("\nне показано ошибок: 500\nзаписей: 10500, живых: 0, удалённых: 10500, ошибок: 10500\n"),
            std::string::npos);
}

// A backup copy on read-only media, or a file of someone else's: the readers
// among the companion commands open it to read only.
TEST(CompanionReaders, CheckAndExportARegisterTheyMayNotWrite) {
  TempDir dir;
  OpenForEveryone(dir.Path().c_str());
  const std::string image = RegisterBytes(CleanRegister());
  WriteFileBytes(Reg, image);
  // Mode bits do not stop root from writing, so the commands run through AsUnprivileged below.
  chmod(Reg.c_str(), 0444);
  // One bool comes back for both commands. Finding a row that starts with 3 shows that the export
  // got as far as the last record.
  EXPECT_TRUE(AsUnprivileged([] {
    CommandIo checked;
    CommandIo exported;
    ExportOptions options;
    return CheckRegister(Reg, checked) == ExitOk &&
           checked.Out == "записей: 3, живых: 2, удалённых: 1, ошибок: 0\n" &&
           ExportRegister(options, exported) == ExitOk &&
           exported.Out.find("\r\n3,") != std::string::npos;
  }));
  EXPECT_EQ(ReadFileBytes(Reg), image);
}

}  // namespace
