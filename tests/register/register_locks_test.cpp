#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "register/register_access.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "support/utf8_paths.h"

// Appending at the register's true end under its lock, as the companion
// commands do, with another copy of the program played by a second handle.

namespace {

const std::string Reg = "qorvan.dat";

// Two new records whose numbers AppendRecords sets.
std::vector<StudentRec> Newcomers() {
  std::vector<StudentRec> recs = {MakeRecord({.Number = 0, .SecName = "Новиков"}),
                                  MakeRecord({.Number = 0, .SecName = "Орлова"})};
  return recs;
}

std::vector<StudentRec> Numbered(std::vector<StudentRec> recs, std::uint16_t first) {
  for (StudentRec& rec : recs) rec.Number = first++;
  return recs;
}

struct InMemory {
  MemoryFileSystem Memory;
  UseFiles Use{Memory};
  InMemory() { BindRegister(); }
};

TEST(AppendRecords, NumbersFromTheTrueEndOverATrailingPiece) {
  InMemory fs;
  std::vector<StudentRec> recs = Newcomers();
  std::uint16_t first = 0;
  ASSERT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Done);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(fs.Memory.At(Reg), RegisterBytes(Numbered(Newcomers(), 1)));
  // A new register's entry is flushed, and the folder after the rollback
  // journal is made and again after it is removed; the journal and the
  // register are flushed.
  EXPECT_EQ(fs.Memory.FolderSyncs, 3u);
  EXPECT_EQ(fs.Memory.Syncs, 2u);
  EXPECT_FALSE(fs.Memory.Has(Reg + "-journal"));
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);

  std::string three = RegisterBytes(NumberedRecords(3));
  fs.Memory.At(Reg) = three + std::string(50, 'x');
  recs = Newcomers();
  ASSERT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Done);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(fs.Memory.At(Reg), three + RegisterBytes(Numbered(Newcomers(), 4)));
  EXPECT_EQ(fs.Memory.FolderSyncs, 5u);
  EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
}

// The add command keeps the register open across its form; a record that
// another copy appended meanwhile is counted, not written over.
TEST(AppendRecords, TwoCopiesInterleavedGiveConsecutiveNumbers) {
  InMemory fs;
  fs.Memory.At(Reg) = RegisterBytes(NumberedRecords(2));
  ASSERT_TRUE(OpenRegister());
  int other = fs.Memory.Open(Reg, OpenMode::ReadWrite);
  ASSERT_GE(other, 0);
  for (int round = 0; round < 3; ++round) {
    StudentRec mine = MakeRecord({.Number = 0, .SecName = "Первый"});
    std::uint16_t number = 0;
    ASSERT_EQ(AppendToOpenRegister(mine, number), RegisterStatus::Done);
    EXPECT_EQ(number, 3 + 2 * round);
    // The other copy appends the same way: under its lock, at the end.
    ASSERT_EQ(fs.Memory.Lock(other, true), LockResult::Locked);
    std::uint64_t size = 0;
    ASSERT_TRUE(fs.Memory.Size(other, size));
    StudentRec theirs = MakeRecord(
        {.Number = static_cast<std::uint16_t>(size / RecordSize + 1), .SecName = "Второй"});
    ASSERT_TRUE(fs.Memory.Seek(other, size));
    ASSERT_EQ(fs.Memory.Write(other, &theirs, RecordSize), static_cast<long>(RecordSize));
    ASSERT_TRUE(fs.Memory.Unlock(other));
  }
  EXPECT_TRUE(CloseRegister());
  fs.Memory.Close(other);
  const std::string& all = fs.Memory.At(Reg);
  ASSERT_EQ(all.size(), 8 * RecordSize);
  for (std::size_t i = 0; i < 8; ++i) {
    StudentRec rec = RecordFromBytes(all, i * RecordSize);
    EXPECT_EQ(+rec.Number, i + 1);
    StudentRec expected =
        i < 2 ? NumberedRecords(2)[i]
              : MakeRecord({.Number = rec.Number, .SecName = i % 2 == 0 ? "Первый" : "Второй"});
    EXPECT_EQ(RecordBytes(rec), RecordBytes(expected)) << i;
  }
}

TEST(AppendRecords, AHeldLockIsWaitedForAboutTwoSecondsThenNothingIsWritten) {
  InMemory fs;
  std::string before = RegisterBytes(NumberedRecords(3));
  fs.Memory.At(Reg) = before;
  int other = fs.Memory.Open(Reg, OpenMode::ReadWrite);
  ASSERT_EQ(fs.Memory.Lock(other, false), LockResult::Locked);  // even a reader keeps a writer out
  std::vector<StudentRec> recs = Newcomers();
  std::uint16_t first = 0;
  EXPECT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Busy);
  EXPECT_GE(fs.Memory.PausedMilliseconds, 1900);
  EXPECT_LE(fs.Memory.PausedMilliseconds, 2500);
  EXPECT_EQ(fs.Memory.At(Reg), before);
  EXPECT_EQ(fs.Memory.OpenHandles(), 1u);

  fs.Memory.Unlock(other);
  fs.Memory.Close(other);
  ASSERT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Done);
  EXPECT_EQ(first, 4);

  // A lock let go during the wait is taken.
  FaultyFileSystem faulty;
  faulty.Below = &fs.Memory;
  faulty.BusyTries = 3;
  UseFiles use(faulty);
  ASSERT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Done);
  EXPECT_EQ(first, 6);
  EXPECT_EQ(faulty.PausedMilliseconds, 150);
  EXPECT_EQ(faulty.Count("lock"), 4u);
}

TEST(AppendRecords, AFileSystemWithoutLocksIsWorkedOnUnlocked) {
  InMemory fs;
  FaultyFileSystem faulty;
  faulty.Below = &fs.Memory;
  faulty.LockAnswer = LockResult::Unsupported;
  UseFiles use(faulty);
  std::vector<StudentRec> recs = Newcomers();
  std::uint16_t first = 0;
  ASSERT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Done);
  EXPECT_EQ(fs.Memory.At(Reg), RegisterBytes(Numbered(Newcomers(), 1)));
  EXPECT_EQ(faulty.Count("unlock"), 0u);  // nothing was locked
  EXPECT_EQ(faulty.PausedMilliseconds, 0);
}

TEST(AppendRecords, RefusesToPassTheLastNumber) {
  InMemory fs;
  std::string full(static_cast<std::size_t>(MaxRecords - 1) * RecordSize, '\0');
  fs.Memory.At(Reg) = full;
  std::vector<StudentRec> recs = Newcomers();
  std::uint16_t first = 0;
  EXPECT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Full);
  EXPECT_EQ(fs.Memory.At(Reg).size(), full.size());
  ASSERT_EQ(AppendRecords(recs.data(), 1, first), RegisterStatus::Done);
  EXPECT_EQ(first, 65535);
}

// All or nothing: whichever operation fails, wholly or in part, the register
// is byte for byte as it was, its trailing piece too, no journal stays, and
// nothing stays open.
TEST(AppendRecords, AnyFailureLeavesTheRegisterAsItWas) {
  for (bool existing : {true, false}) {
    std::string before = existing ? RegisterBytes(NumberedRecords(3)) + "stray" : "";
    std::vector<std::string> kinds;
    {
      InMemory fs;
      if (existing) fs.Memory.At(Reg) = before;
      FaultyFileSystem counting;
      counting.Below = &fs.Memory;
      UseFiles use(counting);
      std::vector<StudentRec> recs = Newcomers();
      std::uint16_t first = 0;
      ASSERT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Done);
      for (const auto& op : counting.Log) kinds.push_back(op.Kind);
    }
    // The existence test (whose failure opens the register all the same),
    // the look for a journal under the lock, the trailing piece's
    // before-image, the journal made, the records written, the journal removed.
    std::vector<std::string> expected = {"open", "close", "open", "lock",
                                         "open", "size",  "seek", "read"};
    if (!existing) expected = {"open", "open", "syncdir", "lock", "open", "size"};
    for (const char* kind : {"open", "write", "sync", "close", "syncdir", "seek", "write", "sync",
                             "remove", "syncdir", "unlock", "close"})
      expected.push_back(kind);
    ASSERT_EQ(kinds, expected);
    const std::size_t look = 5;
    const std::size_t unlock = kinds.size() - 1;
    for (std::size_t k = 1; k <= kinds.size(); ++k) {
      for (auto how : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::Partial}) {
        SCOPED_TRACE((existing ? "existing, " : "new, ") + std::to_string(k) + " " + kinds[k - 1] +
                     (how == FaultyFileSystem::Fault::Partial ? " in part" : ""));
        InMemory fs;
        if (existing) fs.Memory.At(Reg) = before;
        FaultyFileSystem faulty;
        faulty.Below = &fs.Memory;
        faulty.FailAt = k;
        faulty.How = how;
        UseFiles use(faulty);
        std::vector<StudentRec> recs = Newcomers();
        std::uint16_t first = 0;
        RegisterStatus status = AppendRecords(recs.data(), recs.size(), first);
        // A read in part is only a short read, which is read on.
        bool shortRead = how == FaultyFileSystem::Fault::Partial && kinds[k - 1] == "read";
        bool harmless =
            k == look || k >= unlock || shortRead || (k <= 2 && existing) || (k == 1 && !existing);
        if (harmless) {
          // A failed existence test opens the register anyway and keeps it.
          EXPECT_EQ(status, RegisterStatus::Done);
          EXPECT_EQ(fs.Memory.At(Reg).size() / RecordSize, existing ? 5u : 2u);
        } else {
          EXPECT_EQ(status, RegisterStatus::Failed);
          std::string after = fs.Memory.Has(Reg) ? fs.Memory.At(Reg) : "";
          EXPECT_EQ(after, before);
        }
        EXPECT_FALSE(fs.Memory.Has(Reg + "-journal"));
        EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
      }
    }
  }
}

// The record is read again under the lock: gone or renumbered since it was
// found, it is not written; else only the bytes asked for are.
TEST(ChangeRecordAt, WritesOnlyTheGivenBytesOfTheRecordStillThere) {
  InMemory fs;
  std::vector<StudentRec> recs = NumberedRecords(3);
  fs.Memory.At(Reg) = RegisterBytes(recs);
  auto scribble = [](StudentRec& rec) { std::memset(&rec, 0x77, sizeof rec); };
  ASSERT_TRUE(OpenRegister());
  EXPECT_EQ(ChangeRecordAt(1, 2, 94, 20, scribble), RegisterStatus::Done);
  std::string expected = RegisterBytes(recs);
  expected.replace(RecordSize + 94, 20, std::string(20, '\x77'));
  EXPECT_EQ(fs.Memory.At(Reg), expected);
  EXPECT_EQ(fs.Memory.Syncs, 2u);  // the rollback journal's and the register's

  EXPECT_EQ(ChangeRecordAt(1, 3, 0, 1, scribble), RegisterStatus::NotFound);  // another number
  fs.Memory.At(Reg)[2 * RecordSize] = 1;
  expected[2 * RecordSize] = 1;
  EXPECT_EQ(ChangeRecordAt(2, 3, 0, 1, scribble), RegisterStatus::NotFound);  // deleted
  EXPECT_EQ(ChangeRecordAt(3, 4, 0, 1, scribble), RegisterStatus::Failed);    // beyond the end
  EXPECT_EQ(fs.Memory.At(Reg), expected);
  EXPECT_EQ(fs.Memory.Syncs, 2u);
  EXPECT_TRUE(CloseRegister());
}

TEST(BindRegisterPath, TakesTheSystemPathWholeAndUncut) {
  TempDir dir;
  std::string path = "папка/" + std::string(90, 'r') + ".dat";  // UTF-8, past 79 characters
  std::filesystem::create_directory(Utf8Path("папка"));
  BindRegisterPath(path);
  std::vector<StudentRec> recs = Newcomers();
  std::uint16_t first = 0;
  EXPECT_EQ(AppendRecords(recs.data(), recs.size(), first), RegisterStatus::Done);
  EXPECT_EQ(ReadFileBytes(path), RegisterBytes(Numbered(Newcomers(), 1)));
  EXPECT_EQ(FindRecord(2), 1);
  BindRegister();
  EXPECT_EQ(FindRecord(2), NoRecord);
  EXPECT_FALSE(PathExists("qorvan.dat"));
}

}  // namespace
