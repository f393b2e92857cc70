/*
 * Checks the command that brings a deleted record back by its number. On success it clears a
 * single byte of the register under a lock and prints the record's row; on a refusal or an early
 * fault the register stays as it was. A small helper runs the command on a given file system,
 * either plain memory or a layer above it that logs operations, fails one of them or forbids
 * writing. The tests share one register of three records with the middle one deleted, and change
 * it where a case needs more.
 */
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
  // The given file system is in use only while this helper runs; the tests look at the memory
  // underneath directly.
  UseFiles use(fs);
  Undeleted u{};
  u.Code = UndeleteRecord(Reg, number, false, u.Io);
  return u;
}

// Иванов at position 1, deleted, between two live records; a stray piece behind.
std::vector<StudentRec> WithIvanovDeleted() {
  // Numbers start at 1 and positions at 0, so number 2 sits at position 1. Messages give both, and
  // the cases below rely on the difference.
  std::vector<StudentRec> recs = NumberedRecords(3);
  recs[1] = ExampleRecord();
  recs[1].Number = 2;
  recs[1].Deleted = 1;
  return recs;
}

TEST(UndeleteRecord, ChangesOnlyTheDeletedByteFlushedAndPrintsTheTableRow) {
  // A 7 has to be cleared to 0 just like a 1, and not merely have one bit changed.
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
    // The deleted byte is the first of its record, so for position 1 it lies exactly one record
    // length into the file. All other bytes, the stray ones included, have to match.
    expected[RecordSize] = '\0';
    EXPECT_EQ(memory.At(Reg), expected);
    // One byte written under the lock, then flushed before the lock is let go.
    std::vector<std::string> kinds;
    // Opening, reading and closing are left out, so the list fixes only the order that matters:
    // nothing is written before the lock, and the flush comes before the unlock. It also shows
    // that there is just one write.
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
  // Restoring number 2 here would leave two live records with the same number, so the live one
  // wins and is named by its position.
  std::vector<StudentRec> liveToo = WithIvanovDeleted();
  liveToo[2].Number = 2;  // a live record carries the deleted record's number
  // With two deleted records of the same number the command cannot tell which one is meant, so it
  // restores neither and lists both positions.
  std::vector<StudentRec> twice = WithIvanovDeleted();
  twice[2].Number = 2;
  twice[2].Deleted = 1;
  // In the last case the register exists but holds no records; the message is then about the
  // record, not about a missing file.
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
  // The other copy holds a shared lock. Undeleting needs an exclusive one, which a shared lock is
  // enough to block.
  ASSERT_EQ(memory.Lock(other, false), LockResult::Locked);
  Undeleted u = Undelete(memory, 2);
  EXPECT_EQ(u.Code, ExitProblems);
  EXPECT_EQ(u.Io.Errors,
            std::vector<std::string>{"Файл базы занят другой копией программы, повторите позже"});
  EXPECT_EQ(memory.At(Reg), RegisterBytes(WithIvanovDeleted()));
  EXPECT_GT(memory.PausedMilliseconds, 0);  // it tried for a while
  // Closing the other handle has to bring the count to zero, which shows that the command closed
  // its own handle when it gave up.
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
  const std::string eio = ": ошибка ввода-вывода (код 5)";  // what the fault seam answers
  // After a failed flush or close the byte has already been written, so the register may differ
  // from before. The command still has to report a problem and print no row. Until then, a fault
  // must leave the bytes alone.
  const Case cases[] = {
      {"open", "не удалось открыть файл базы " + path + eio, true},
      {"lock", "не удалось заблокировать файл базы " + path + eio, true},
      {"read", "не удалось прочитать файл базы " + path + eio, true},
      {"write", "не удалось записать файл базы " + path + eio + "; запись, возможно, не восстановлена",
       true},
      {"sync", "не удалось записать файл базы " + path + eio + "; запись, возможно, не восстановлена",
       false},
      {"close", "не удалось закрыть файл базы " + path + eio, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    MemoryFileSystem memory;
    memory.At(Reg) = RegisterBytes(WithIvanovDeleted());
    FaultyFileSystem probe;
    probe.Below = &memory;
    // This run without faults only records which operations happen and in what order. It also
    // restores the record, so the register is set up again before the run that counts.
    Undelete(probe, 2);
    memory.At(Reg) = RegisterBytes(WithIvanovDeleted());
    FaultyFileSystem faulty;
    faulty.Below = &memory;
    // The search goes backwards and keeps overwriting FailAt, so the first operation of the kind
    // is the one that fails. FailAt counts from 1: an operation at index 3 of the log gives 4.
    for (std::size_t i = probe.Log.size(); i-- > 0;)
      if (probe.Log[i].Kind == c.Kind) faulty.FailAt = i + 1;
    // Zero would mean that the good run never did this kind of operation, and nothing would be
    // made to fail.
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
  EXPECT_EQ(u.Io.Errors, std::vector<std::string>{"нет файла базы «qorvan.dat»"});
  // Opening the register must not create it, or a mistyped path would leave an empty register
  // behind.
  EXPECT_FALSE(memory.Has(Reg));
}

}  // namespace

namespace {

// A register that may only be read is searched, and the write refused with its cause; a file that
// is plainly no register is left alone unless forced.
TEST(UndeleteRecord, SaysWhyARegisterCannotBeWritten) {
  MemoryFileSystem memory;
  memory.At(Reg) = RegisterBytes(WithIvanovDeleted());
  FaultyFileSystem readOnly;
  readOnly.Below = &memory;
  readOnly.WriteProtected = true;
  // Number 2 can be restored, so the search succeeds and only the missing right to write stops the
  // command.
  Undeleted u = Undelete(readOnly, 2);
  EXPECT_EQ(u.Code, ExitProblems);
  EXPECT_EQ(u.Io.Errors, std::vector<std::string>{"файл базы «qorvan.dat» нельзя открыть для "
                                                  "записи: нет прав доступа; ничего не изменено"});
  u = Undelete(readOnly, 3);  // live: the search answers first
  EXPECT_EQ(u.Io.Errors, std::vector<std::string>{
                             "номер 3 уже носит живая запись (позиция 2); ничего не изменено"});
  EXPECT_EQ(memory.At(Reg), RegisterBytes(WithIvanovDeleted()));
  EXPECT_EQ(memory.OpenHandles(), 0u);

  const std::string table = "Номер,Фамилия\r\n2,Иванов\r\n";
  memory.At(Reg) = table;
  // The command judges the first byte as a deleted flag. Н in UTF-8 begins with 0xD0, which is the
  // 208 in the message. The whole table is only 43 bytes, less than one record, and is still
  // recognised as foreign.
  u = Undelete(memory, 2);
  EXPECT_EQ(u.Code, ExitProblems);
  EXPECT_EQ(u.Io.Errors, std::vector<std::string>{
                             "файл «qorvan.dat» не похож на файл базы: в первой записи байт "
                             "удаления 208, а не 0 или 1; если это всё же база, повторите "
                             "команду с --force"});
  EXPECT_EQ(memory.At(Reg), table);
}

}  // namespace
