#include "register/register_access.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "register/command_scripts.h"
#include "register/record_block.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

struct Bound {
  Bound() { BindRegister(); }
  ~Bound() { FreeAll(); }
};

TEST(FindRecord, AnswersThePositionOfTheFirstLiveRecordWithTheNumber) {
  TempDir dir;
  Bound bound;
  std::vector<StudentRec> records = NumberedRecords(3);
  records[1].Deleted = 1;
  WriteRegister("qorvan.dat", records);
  EXPECT_EQ(FindRecord(1), 0);
  EXPECT_EQ(FindRecord(2), NoRecord);
  EXPECT_EQ(FindRecord(3), 2);
  EXPECT_EQ(FindRecord(0), NoRecord);
  EXPECT_EQ(FindRecord(4), NoRecord);
  // The file is closed again each time.
  EXPECT_EQ(RegisterFile.File.Id, -1);

  // A deleted byte other than 0 counts as deleted; the next live twin wins.
  records = {MakeRecord({.Number = 5, .Deleted = 2}), MakeRecord({.Number = 5, .Deleted = 1}),
             MakeRecord({.Number = 5}), MakeRecord({.Number = 5})};
  WriteRegister("qorvan.dat", records);
  EXPECT_EQ(FindRecord(5), 2);
  StudentRec rec;
  EXPECT_TRUE(ReadRecordAt(2, rec));
}

// The scan goes in file order and the first live match wins; no position is
// reckoned from the number, though a register that only grows keeps record
// N at position N - 1: here that place holds the later of two twins, and a
// twin far behind the lookup's first read is found as well.
TEST(FindRecord, TheFirstLiveTwinWinsNotTheOneAtItsNumbersPlace) {
  TempDir dir;
  Bound bound;
  std::vector<StudentRec> records = NumberedRecords(3000);
  records[0].Number = 3;  // position 2 holds the record numbered 3 as well
  records[2999].Number = 2000;
  records[1999].Deleted = 1;  // the only earlier one numbered 2000
  WriteRegister("qorvan.dat", records);
  EXPECT_EQ(FindRecord(3), 0);
  EXPECT_EQ(FindRecord(2000), 2999);
  EXPECT_EQ(FindRecord(1), NoRecord);
}

TEST(FindRecord, EmptyMissingAndTrailingPieces) {
  TempDir dir;
  Bound bound;
  EXPECT_EQ(FindRecord(1), NoRecord);
  EXPECT_FALSE(PathExists("qorvan.dat"));

  WriteFileBytes("qorvan.dat", "");
  EXPECT_EQ(FindRecord(0), NoRecord);
  EXPECT_EQ(FindRecord(1), NoRecord);
  LoadAll();
  EXPECT_EQ(RecordCount, 0u);
  EXPECT_EQ(RecordArray, nullptr);

  // 50 stray bytes that begin like a live record numbered 4.
  WriteRegister("qorvan.dat", NumberedRecords(3),
                RecordBytes(MakeRecord({.Number = 4})).substr(0, 50));
  EXPECT_EQ(FindRecord(4), NoRecord);
  EXPECT_EQ(FindRecord(3), 2);
  LoadAll();
  EXPECT_EQ(RecordCount, 3u);
  FreeAll();
  std::uint64_t count = 0;
  ASSERT_TRUE(OpenForAppend(count));
  EXPECT_EQ(count, 3u);
  ASSERT_TRUE(WriteRecord(MakeRecord({.Number = 4})));
  EXPECT_TRUE(CloseRegister());
  EXPECT_EQ(ReadFileBytes("qorvan.dat").size(), 456u);
}

// A read that meets the end of the file early is no record: the 50 stray
// bytes behind 3 records are not read as the record at position 3.
TEST(ReadRecordAt, ATrailingPieceIsAFailedRead) {
  TempDir dir;
  Bound bound;
  WriteRegister("qorvan.dat", NumberedRecords(3),
                RecordBytes(MakeRecord({.Number = 4})).substr(0, 50));
  StudentRec rec;
  EXPECT_TRUE(ReadRecordAt(2, rec));
  EXPECT_EQ(+rec.Number, 3);
  EXPECT_FALSE(ReadRecordAt(3, rec));
  EXPECT_FALSE(ReadRecordAt(4, rec));
  EXPECT_EQ(RegisterFile.File.Id, -1);
}

// A stop asked for (a signal) ends a scan or a load after the block at hand,
// however long the register: here a sparse one of 100 GB, which a full scan
// would take minutes to read.
TEST(LongFileWork, GivesUpWhenTheProgramIsToStop) {
  TempDir dir;
  Bound bound;
  {
    FaultyFileSystem fs;
    UseFiles use(fs);
    FileHandle f;
    ASSERT_TRUE(FileOpen("qorvan.dat", OpenMode::CreateTruncate, f));
    ASSERT_TRUE(FileTruncate(f, 100ull << 30));
    ASSERT_TRUE(FileClose(f));
  }
  ScriptedConsole console;
  console.Stop = true;
  StartConsole(console);
  FaultyFileSystem fs;
  {
    UseFiles use(fs);
    EXPECT_EQ(FindRecord(1), NoRecord);  // every record of zeros bears number 0
  }
  EXPECT_EQ(fs.Count("read"), 1u);
  EXPECT_GE(console.StopChecks, 1u);

  WriteRegister("qorvan.dat", NumberedRecords(10000));
  LoadAll();
  EXPECT_GT(RecordCount, 0u);
  EXPECT_LT(RecordCount, 10000u);
  for (std::size_t i = 0; i < RecordCount; ++i) ASSERT_EQ(+RecordArray[i].Number, i + 1);
  FreeAll();
  console.Stop = false;
  LoadAll();
  EXPECT_EQ(RecordCount, 10000u);
  StopConsole();
}

TEST(LoadAll, LoadsEveryRecordInFileOrder) {
  TempDir dir;
  Bound bound;
  std::vector<StudentRec> records = NumberedRecords(5000);
  records[7].Deleted = 1;
  WriteRegister("qorvan.dat", records);
  LoadAll();
  ASSERT_EQ(RecordCount, 5000u);
  for (std::size_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(RecordBytes(RecordArray[i]), RecordBytes(records[i])) << i;
  FreeAll();
  EXPECT_EQ(RecordCount, 0u);
  EXPECT_EQ(RecordArray, nullptr);
}

// The listing's copy stays as loaded even when a lookup runs while it is
// held, and the copies and lookups that follow read the file as it is then.
TEST(LoadAll, ASmallCopyAndTheLookupDoNotOverwriteEachOther) {
  TempDir dir;
  Bound bound;
  std::vector<StudentRec> records = NumberedRecords(100);
  WriteRegister("qorvan.dat", records);
  EXPECT_EQ(FindRecord(100), 99);
  ASSERT_TRUE(LoadAll());
  ASSERT_EQ(RecordCount, 100u);
  std::vector<StudentRec> changed = NumberedRecords(100);
  for (StudentRec& rec : changed) rec.Number = static_cast<std::uint16_t>(rec.Number + 1000);
  WriteRegister("qorvan.dat", changed);
  EXPECT_EQ(FindRecord(1100), 99);
  for (std::size_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(RecordBytes(RecordArray[i]), RecordBytes(records[i])) << i;
  FreeAll();
  EXPECT_EQ(FindRecord(1001), 0);
  ASSERT_TRUE(LoadAll());
  ASSERT_EQ(RecordCount, 100u);
  EXPECT_EQ(RecordBytes(RecordArray[99]), RecordBytes(changed[99]));
}

TEST(LoadAll, AReadFailingPartWayKeepsTheWholeRecordsBeforeIt) {
  TempDir dir;
  Bound bound;
  std::vector<StudentRec> records = NumberedRecords(5000);
  WriteRegister("qorvan.dat", records);
  FaultyFileSystem clean;
  {
    UseFiles use(clean);
    LoadAll();
    FreeAll();
  }
  std::vector<std::size_t> reads;
  for (std::size_t i = 0; i < clean.Log.size(); ++i)
    if (clean.Log[i].Kind == "read") reads.push_back(i + 1);
  ASSERT_GE(reads.size(), 2u);
  for (std::size_t at : reads) {
    SCOPED_TRACE(at);
    FaultyFileSystem faulty;
    faulty.FailAt = at;
    UseFiles use(faulty);
    LoadAll();
    ASSERT_LT(RecordCount, records.size());
    EXPECT_EQ(RecordCount == 0, RecordArray == nullptr);
    for (std::size_t i = 0; i < RecordCount; ++i)
      ASSERT_EQ(RecordBytes(RecordArray[i]), RecordBytes(records[i])) << i;
    FreeAll();
  }
}

// Short of memory: the lookup scans with a small block of its own, and the
// copy of a register that cannot be had is empty and says so.
TEST(RegisterAccess, ShortOfMemoryTheLookupStillScansAndTheCopyIsEmpty) {
  TempDir dir;
  Bound bound;
  std::vector<StudentRec> records = NumberedRecords(100);
  records[40].Deleted = 1;
  records[99].Number = 41;
  WriteRegister("qorvan.dat", records);
  LimitBlocks(RecordSize * 99);
  EXPECT_EQ(FindRecord(41), 99);
  EXPECT_EQ(FindRecord(100), NoRecord);
  EXPECT_FALSE(LoadAll());
  EXPECT_EQ(RecordCount, 0u);
  EXPECT_EQ(RecordArray, nullptr);
  LimitBlocks(NoBlockLimit);
  EXPECT_TRUE(LoadAll());
  EXPECT_EQ(RecordCount, 100u);
}

// Positions are 64 bits: the single-record operations reach every record,
// also beyond 32,767 and beyond 65,535.
TEST(LargeRegister, SeventyThousandRecordsAreAllReachable) {
  TempDir dir;
  Bound bound;
  WriteRegister("qorvan.dat", NumberedRecords(70000));
  std::string before = ReadFileBytes("qorvan.dat");

  ASSERT_EQ(FindRecord(40001), 40000);
  StudentRec rec;
  ASSERT_TRUE(ReadRecordAt(40000, rec));
  EXPECT_EQ(FieldValue(rec.SecName), Utf8ToCp866("Фамилия40001"));

  RunResult r = RunProgram(DeleteScript("40001"));
  EXPECT_EQ(LineBeforePause(r), "");
  EXPECT_EQ(RowsBeforePause(r, 15).front(), "Запись удалена");
  std::string after = ReadFileBytes("qorvan.dat");
  ASSERT_EQ(after.size(), before.size());
  before[40000 * RecordSize] = '\x01';
  EXPECT_TRUE(after == before);
  BindRegister();
  EXPECT_EQ(FindRecord(40001), NoRecord);

  // Numbers wrap past 65535 in a register from elsewhere: 4464 is borne by
  // positions 4463 and 69999; with the first gone the second is found.
  EXPECT_EQ(FindRecord(4464), 4463);
  ASSERT_TRUE(ReadRecordAt(4463, rec));
  rec.Deleted = 1;
  ASSERT_TRUE(WriteRecordAt(4463, rec));
  EXPECT_EQ(FindRecord(4464), 69999);
  ASSERT_TRUE(ReadRecordAt(69999, rec));
  EXPECT_EQ(FieldValue(rec.SecName), Utf8ToCp866("Фамилия70000"));

  LoadAll();
  EXPECT_EQ(RecordCount, 70000u);
  FreeAll();
}

}  // namespace
