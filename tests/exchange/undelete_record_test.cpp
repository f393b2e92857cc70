#include "exchange/undelete_record.h"

#include <gtest/gtest.h>

#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"

namespace {

const std::string Reg = "qorvan.dat";

struct Undeleted {
  int Code;
  CommandIo Io;
};

Undeleted Undelete(FileSystem& fs, std::uint16_t number) {
  UseFiles use(fs);
  Undeleted u{};
  u.Code = UndeleteRecord(Reg, number, u.Io);
  return u;
}

// Иванов at position 1, deleted, between two live records; a stray piece behind.
std::vector<StudentRec> WithIvanovDeleted() {
  std::vector<StudentRec> recs = NumberedRecords(3);
  recs[1] = ExampleRecord();
  recs[1].Number = 2;
  recs[1].Deleted = 1;
  return recs;
}

TEST(UndeleteRecord, ChangesOnlyTheDeletedByteFlushedAndPrintsTheTableRow) {
  for (std::uint8_t deleted : {1, 7}) {  // any byte but 0 counts as deleted
    SCOPED_TRACE(+deleted);
    MemoryFileSystem memory;
    std::vector<StudentRec> recs = WithIvanovDeleted();
    recs[1].Deleted = deleted;
    memory.At(Reg) = RegisterBytes(recs) + "stray";
    FaultyFileSystem log;
    log.Below = &memory;
    Undeleted u = Undelete(log, 2);
    EXPECT_EQ(u.Code, ExitOk);
    EXPECT_TRUE(u.Io.Errors.empty());
    EXPECT_EQ(u.Io.Out, "2    │ Иванов И.П.             │ ЭК-11  │ 7             │ 1998\n");
    std::string expected = RegisterBytes(recs) + "stray";
    expected[RecordSize] = '\0';
    EXPECT_EQ(memory.At(Reg), expected);
    // One byte written under the lock, then flushed before the lock is let go.
    std::vector<std::string> kinds;
    for (const FaultyFileSystem::Op& op : log.Log)
      if (op.Kind == "lock" || op.Kind == "write" || op.Kind == "sync" || op.Kind == "unlock")
        kinds.push_back(op.Kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"lock", "write", "sync", "unlock"}));
    EXPECT_EQ(memory.OpenHandles(), 0u);
  }
}

TEST(UndeleteRecord, RefusesAndChangesNothing) {
  struct Case {
    const char* What;
    std::uint16_t Number;
    std::vector<StudentRec> Records;
    std::string Message;
  };
  std::vector<StudentRec> liveToo = WithIvanovDeleted();
  liveToo[2].Number = 2;  // a live record carries the deleted record's number
  std::vector<StudentRec> twice = WithIvanovDeleted();
  twice[2].Number = 2;
  twice[2].Deleted = 1;
  const Case cases[] = {
      {"no record with the number", 9, WithIvanovDeleted(), "нет удалённой записи с номером 9"},
      {"number 0", 0, WithIvanovDeleted(), "нет удалённой записи с номером 0"},
      {"the record is live", 1, WithIvanovDeleted(),
       "номер 1 уже носит живая запись (позиция 0); ничего не изменено"},
      {"a live record has the number too", 2, liveToo,
       "номер 2 уже носит живая запись (позиция 2); ничего не изменено"},
      {"two deleted records have the number", 2, twice,
       "номер 2 носят несколько удалённых записей (позиции 1, 2); ничего не изменено"},
      {"an empty register", 1, {}, "нет удалённой записи с номером 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    MemoryFileSystem memory;
    memory.At(Reg) = RegisterBytes(c.Records);
    Undeleted u = Undelete(memory, c.Number);
    EXPECT_EQ(u.Code, ExitProblems);
    EXPECT_EQ(u.Io.Out, "");
    EXPECT_EQ(u.Io.Errors, std::vector<std::string>{c.Message});
    EXPECT_EQ(memory.At(Reg), RegisterBytes(c.Records));
    EXPECT_EQ(memory.OpenHandles(), 0u);
  }
}

TEST(UndeleteRecord, TakesTheExclusiveLockAndGivesUpWhenAnotherCopyHoldsTheRegister) {
  MemoryFileSystem memory;
  memory.At(Reg) = RegisterBytes(WithIvanovDeleted());
  // Even a reader keeps it out: no write while another copy reads.
  int other = memory.Open(Reg, OpenMode::ReadWrite);
  ASSERT_EQ(memory.Lock(other, false), LockResult::Locked);
  Undeleted u = Undelete(memory, 2);
  EXPECT_EQ(u.Code, ExitProblems);
  EXPECT_EQ(u.Io.Errors,
            std::vector<std::string>{"Файл базы занят другой копией программы, повторите позже"});
  EXPECT_EQ(memory.At(Reg), RegisterBytes(WithIvanovDeleted()));
  EXPECT_GT(memory.PausedMilliseconds, 0);  // it tried for a while
  memory.Close(other);
  EXPECT_EQ(memory.OpenHandles(), 0u);
}

TEST(UndeleteRecord, AFailingFileOperationIsReportedAndNeverClaimsSuccess) {
  struct Case {
    const char* Kind;
    std::string Message;
    bool Unchanged;
  };
  const std::string path = "«qorvan.dat»";
  const Case cases[] = {
      {"open", "нет файла базы " + path + ", или его нельзя открыть", true},
      {"lock", "не удалось заблокировать файл базы " + path, true},
      {"read", "ошибка ввода-вывода при чтении файла базы " + path, true},
      {"write",
       "ошибка ввода-вывода при записи файла базы " + path + "; запись, возможно, не восстановлена",
       true},
      {"sync",
       "ошибка ввода-вывода при записи файла базы " + path + "; запись, возможно, не восстановлена",
       false},
      {"close", "ошибка ввода-вывода при закрытии файла базы " + path, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    MemoryFileSystem memory;
    memory.At(Reg) = RegisterBytes(WithIvanovDeleted());
    FaultyFileSystem probe;
    probe.Below = &memory;
    Undelete(probe, 2);
    memory.At(Reg) = RegisterBytes(WithIvanovDeleted());
    FaultyFileSystem faulty;
    faulty.Below = &memory;
    for (std::size_t i = probe.Log.size(); i-- > 0;)
      if (probe.Log[i].Kind == c.Kind) faulty.FailAt = i + 1;
    ASSERT_NE(faulty.FailAt, 0u);
    Undeleted u = Undelete(faulty, 2);
    EXPECT_EQ(u.Code, ExitProblems);
    EXPECT_EQ(u.Io.Out, "");
    EXPECT_EQ(u.Io.Errors, std::vector<std::string>{c.Message});
    if (c.Unchanged) {
      EXPECT_EQ(memory.At(Reg), RegisterBytes(WithIvanovDeleted()));
    }
    EXPECT_EQ(memory.OpenHandles(), 0u);
  }
}

TEST(UndeleteRecord, AMissingRegisterIsRefusedAndNotCreated) {
  MemoryFileSystem memory;
  Undeleted u = Undelete(memory, 1);
  EXPECT_EQ(u.Code, ExitProblems);
  EXPECT_EQ(u.Io.Errors,
            std::vector<std::string>{"нет файла базы «qorvan.dat», или его нельзя открыть"});
  EXPECT_FALSE(memory.Has(Reg));
}

}  // namespace
