/*
 * Runs the delete command from the main menu on small registers, then checks both the bytes of the
 * file and what the user was told. The result message stands on row 15 of the pause screen,
 * followed by a blank row and the prompt, which is why many checks read the rows from 15.
 */
#include "register/delete_record.h"

#include <gtest/gtest.h>

#include "register/command_scripts.h"
#include "support/harness.h"
#include "support/record_fixtures.h"

namespace {

// The positions at which two register images differ.
std::vector<std::size_t> Differences(const std::string& a, const std::string& b) {
  std::vector<std::size_t> at;
  // Compares just the common length, so a change in size goes unseen here and needs its own check.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

TEST(DeleteRecord, ChangesOnlyTheDeletedByteAndSaysSo) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(3));
  std::string before = ReadFileBytes("qorvan.dat");

  RunResult r = RunProgram(DeleteScript("2"));

  std::string after = ReadFileBytes("qorvan.dat");
  ASSERT_EQ(after.size(), 342u);
  // Record 2 starts at 1 * 114, and a record's first byte is its deleted mark.
  EXPECT_EQ(Differences(before, after), std::vector<std::size_t>{114});
  EXPECT_EQ(after[114], '\x01');
  EXPECT_EQ(RowsBeforePause(r, 12), (std::vector<std::string>{"", "----- Удаление записей -----",
                                                               "Номер записи: 2", "Запись удалена", "",
                                                               "Press any key to continue"}));
  EXPECT_FALSE(r.RanOut);
}

TEST(DeleteRecord, ARecordFromElsewhereDiffersAfterwardsInByte0Only) {
  TempDir dir;
  std::string image = RecordBytes(MakeRecord({.Number = 1, .SecName = "Иванов", .Name = "Иван"}));
  // Junk behind every text's length, as other programs may leave it.
  for (std::size_t at : {10, 30, 40, 60, 70, 88}) image[at] = '\xAA';
  // SecName's length is at offset 3 and its 20 characters at 4 to 23, so this sets offset 24, the
  // length of Name, from 4 to 7.
  image[3 + 1 + 20] = 7;  // Name's length byte untouched, junk in its capacity
  WriteFileBytes("qorvan.dat", image);

  RunResult r = RunProgram(DeleteScript("1"));

  std::string after = ReadFileBytes("qorvan.dat");
  std::string expected = image;
  expected[0] = '\x01';
  EXPECT_EQ(after, expected);
  EXPECT_EQ(LineBeforePause(r), "");
}

TEST(DeleteRecord, NumbersWithoutALiveRecordAreNotFound) {
  struct Case {
    const char* Typed;
    std::vector<std::size_t> Changed;  // bytes that change
  };
  // Numbers are taken modulo 65536 before the lookup: 65537 - 65536 and -65535 + 65536 both give
  // 1, so record 1 is deleted and byte 0 changes.
  const Case cases[] = {
      {"0", {}}, {"4", {}}, {"abc", {}}, {"-", {}},
      {"65537", {0}},  // its low 16 bits are 1
      {"-65535", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TempDir dir;
    WriteRegister("qorvan.dat", NumberedRecords(3));
    std::string before = ReadFileBytes("qorvan.dat");
    RunResult r = RunProgram(DeleteScript(c.Typed));
    EXPECT_EQ(Differences(before, ReadFileBytes("qorvan.dat")), c.Changed);
    std::vector<std::string> rows = RowsBeforePause(r, 15);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], c.Changed.empty() ? "Запись не найдена" : "Запись удалена");
  }
}

TEST(DeleteRecord, TheSameNumberTwiceIsNotFoundTheSecondTime) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(3));
  RunProgram(DeleteScript("3"));
  std::string once = ReadFileBytes("qorvan.dat");
  RunResult r = RunProgram(DeleteScript("3"));
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), once);
  EXPECT_EQ(RowsBeforePause(r, 15),
            (std::vector<std::string>{"Запись не найдена", "", "Press any key to continue"}));
}

// The add form stores 0 for a malformed number; a delete doing likewise would hit the record
// numbered 0 here, which a register numbered from 1 could not show.
TEST(DeleteRecord, AMalformedNumberDeletesNotEvenARecordNumbered0) {
  TempDir dir;
  WriteRegister("qorvan.dat", {MakeRecord({.Number = 0})});
  std::string before = ReadFileBytes("qorvan.dat");
  RunResult r = RunProgram(DeleteScript("x1"));
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
  EXPECT_EQ(RowsBeforePause(r, 15).front(), "Запись не найдена");
}

TEST(DeleteRecord, WithoutARegisterNoFileIsCreated) {
  TempDir dir;
  RunResult r = RunProgram(DeleteScript("1"));
  EXPECT_FALSE(PathExists("qorvan.dat"));
  EXPECT_EQ(RowsBeforePause(r, 15).front(), "Запись не найдена");
}

// Deleted records keep their place in the file and are counted, so the new record gets 3 + 1 = 4
// and number 3 is not given out again.
TEST(DeleteRecord, TheNextRecordAddedStillGetsRecordsInTheFilePlusOne) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(3));
  RunProgram(DeleteScript("3"));
  RunProgram(AddScript({FormAnswers{.SecName = "Ли", .Birth = "1", .Speciality = "2", .Enter = "3"}}));
  std::vector<StudentRec> after = ReadRegister("qorvan.dat");
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(+after[3].Number, 4);
  EXPECT_EQ(+after[2].Deleted, 1);
}

}  // namespace
