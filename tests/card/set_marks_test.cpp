/*
 * Drives the marks dialogue with scripted keys in whole program runs and compares the screens and
 * the stored bytes with records built by WithSlots or SetSlot. The dialogue takes a subject and a
 * mark in turn until a subject ends it, so a full list of answers has an odd length. Where whole
 * records are compared, the tests also show that nothing but the marks has changed.
 */
#include "card/set_marks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "card_test_util.h"
#include "support/faulty_files.h"

namespace {

struct Slot {
  int Index;
  std::uint8_t Subject;
  std::uint8_t Mark;
};

// Clears the old marks first, so that the result has exactly the slots listed, whatever rec came
// with.
StudentRec WithSlots(StudentRec rec, const std::vector<Slot>& slots) {
  std::memset(rec.Marks, 0, sizeof rec.Marks);
  for (const Slot& s : slots) SetSlot(rec, s.Index, s.Subject, s.Mark);
  return rec;
}

// The marks are the last 20 bytes of the 114-byte record: 94 + 20 = 114.
std::string MarksBytes(const StudentRec& rec) {
  return RecordBytes(rec).substr(94, 20);
}

// Menu key 5 on the number, the answers one line each, then the pause.
KeyScript MarksKeys(const char* number, const std::vector<std::string>& answers) {
  KeyScript keys;
  keys.Key('5').Line(number);
  for (const std::string& a : answers) keys.Line(a);
  return keys.Key(' ').Key('0');
}

std::vector<std::string> DialogRows(const std::string& studentLine) {
  return {"Аттестация",
          studentLine,
          "",
          "1. Высшая математика",
          "2. Информатика",
          "3. Иностранный язык",
          "4. Микроэкономика",
          "5. История экономики",
          "6. Концепции современного естествознания",
          "7. Культурология",
          "8. Культура речи",
          "9. Этика деловых отношений",
          "10. Физическая культура",
          ""};
}

TEST(SetMarks, DialogueScreensAndTheRecordWrittenInPlace) {
  TempDir dir;
  std::vector<StudentRec> recs = NumberedRecords(3);
  // The marked record sits between two others, so that a write at a wrong offset would damage a
  // neighbour and be seen.
  recs[1] = ExampleRecord();
  recs[1].Number = 2;
  // Bytes behind the texts of a register from elsewhere go back as they were.
  recs[1].Address.Chars[20] = '#';
  WriteRegister("qorvan.dat", recs);

  KeyScript keys;
  keys.Key('5').Line("2");
  std::size_t subjectAt = keys.Codes.size();
  keys.Line("5");
  std::size_t markAt = keys.Codes.size();
  keys.Line("4");
  std::size_t againAt = keys.Codes.size();
  keys.Line("0").Key(' ').Key('0');
  RunResult r = RunProgram(keys);
  ASSERT_FALSE(r.RanOut);

  std::vector<std::string> rows = DialogRows("Иванов И.П. ЭК-11");
  rows[0] = "Аттестация ";
  rows.push_back("Введите номер дисциплины: ");
  {
    SCOPED_TRACE("subject prompt");
    // The prompt is 26 characters long, so the cursor waits in column 27; row 15 follows the 14
    // rows of DialogRows.
    ExpectScreen(r.Screens[subjectAt], rows, 27, 15);
  }
  {
    SCOPED_TRACE("one line end between the subject answer and the mark prompt");
    rows.back() += "5";
    rows.push_back("");
    rows.push_back("История экономики: ");
    ExpectScreen(r.Screens[markAt], rows, 20, 17);
  }
  {
    SCOPED_TRACE("rebuilt from scratch after the mark");
    // Drops the empty row and the mark prompt; the next line takes the typed 5 off row 15, as the
    // redrawn dialogue keeps no trace of the last answers.
    rows.resize(15);
    rows.back() = "Введите номер дисциплины: ";
    ExpectScreen(r.Screens[againAt], rows, 27, 15);
  }
  std::vector<StudentRec> after = ReadRegister("qorvan.dat");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(ReadFileBytes("qorvan.dat").size(), 3 * RecordSize);
  EXPECT_EQ(RecordBytes(after[0]), RecordBytes(recs[0]));
  EXPECT_EQ(RecordBytes(after[2]), RecordBytes(recs[2]));
  StudentRec want = recs[1];
  // Slots 10 and 9 of the example record are taken, so subject 5 goes to slot 8.
  SetSlot(want, 8, 5, 4);
  EXPECT_EQ(RecordBytes(after[1]), RecordBytes(want));
}

TEST(SetMarks, MarksGoToTheSlotsTheRulesPick) {
  StudentRec base = ExampleRecord();
  struct Case {
    const char* what;
    std::vector<Slot> before;
    std::vector<std::string> answers;  // subject, mark, ..., the subject that ends
    std::vector<Slot> after;
  };
  // A subject that already has a slot is marked there again; a new one takes the highest empty
  // slot, so with 2 and 7 empty, subject 7 gets slot 7 and subject 2 the one left. Numbers are cut
  // to their low bits: subject 257 becomes 1 and 266 becomes 10; mark 16 becomes 0, 21 becomes 5
  // and -1 becomes 15.
  const Case cases[] = {
      {"a second mark replaces the first in its slot", {{10, 1, 5}}, {"1", "3", "0"}, {{10, 1, 3}}},
      {"used slot set to 0 again stays used", {{10, 1, 5}}, {"1", "0", "0"}, {{10, 1, 0}}},
      {"first marks fill slots 10, 9", {}, {"5", "4", "1", "3", "0"}, {{10, 5, 4}, {9, 1, 3}}},
      {"record from elsewhere with slots 2 and 7 empty",
       {{1, 1, 3}, {3, 3, 3}, {4, 4, 3}, {5, 5, 3}, {6, 6, 3}, {8, 8, 3}, {9, 9, 3}, {10, 10, 3}},
       {"7", "4", "2", "5", "0"},
       {{1, 1, 3},
        {2, 2, 5},
        {3, 3, 3},
        {4, 4, 3},
        {5, 5, 3},
        {6, 6, 3},
        {7, 7, 4},
        {8, 8, 3},
        {9, 9, 3},
        {10, 10, 3}}},
      {"subject keeps its low 8 bits", {}, {"257", "4", "266", "3", "0"}, {{10, 1, 4}, {9, 10, 3}}},
      {"mark keeps its low 4 bits, a malformed mark is 0",
       {},
       {"1", "16", "2", "21", "3", "-1", "4", "15", "5", "x", "6", "5", "0"},
       {{10, 1, 0}, {9, 2, 5}, {8, 3, 15}, {7, 4, 15}, {6, 5, 0}, {5, 6, 5}}},
      {"malformed subject ends, keeping the marks", {}, {"2", "7", "zwei"}, {{10, 2, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteRegister("qorvan.dat", {WithSlots(base, c.before)});
    RunResult r = RunProgram(MarksKeys("1", c.answers));
    EXPECT_FALSE(r.RanOut);
    std::vector<StudentRec> after = ReadRegister("qorvan.dat");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(RecordBytes(after[0]), RecordBytes(WithSlots(base, c.after)));
  }
}

TEST(SetMarks, SubjectOutsideTheCatalogueEndsAndTheRecordGoesBackUnchanged) {
  // Cut to 8 bits, 256 is 0 and -1 is 255, so both lie outside the catalogue like the plain
  // numbers.
  for (const char* subject : {"0", "11", "255", "256", "-1"}) {
    SCOPED_TRACE(subject);
    TempDir dir;
    WriteRegister("qorvan.dat", {ExampleRecord()});
    std::string before = ReadFileBytes("qorvan.dat");
    FaultyFileSystem files;  // fails nothing; it keeps the log
    UseFiles use(files);
    KeyScript keys = MarksKeys("1", {subject});
    // MarksKeys ends with the pause key and the menu's '0', so the pause key is the second code
    // from the end.
    std::size_t pauseAt = keys.Codes.size() - 2;
    RunResult r = RunProgram(keys);
    EXPECT_FALSE(r.RanOut);
    // The dialogue's screen stays; the pause follows one line below the line end.
    EXPECT_EQ(Row(r.Screens[pauseAt], 15), std::string("Введите номер дисциплины: ") + subject);
    EXPECT_EQ(Row(r.Screens[pauseAt], 16), "");
    EXPECT_EQ(Row(r.Screens[pauseAt], 17), "");
    EXPECT_EQ(Row(r.Screens[pauseAt], 18), "Press any key to continue");
    EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
    ASSERT_FALSE(files.Log.empty());
    int writes = 0;
    // Counts writes to the register alone, as the rollback journal has a path of its own. One
    // write is expected although no mark changed.
    for (const auto& op : files.Log) writes += op.Kind == "write" && op.Path == "qorvan.dat";
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(files.Log.back().Kind, "close");
  }
}

TEST(SetMarks, TenUsedSlotsWithoutTheSubjectStoreNothingAndSaySo) {
  TempDir dir;
  // A register from elsewhere: subject 12 in slot 10, so subject 10 has no slot.
  std::vector<Slot> full;
  for (int i = 1; i <= 9; ++i) full.push_back({i, static_cast<std::uint8_t>(i), 1});
  full.push_back({10, 12, 1});
  StudentRec before = WithSlots(ExampleRecord(), full);
  WriteRegister("qorvan.dat", {before});
  KeyScript keys;
  keys.Key('5').Line("1").Line("10").Line("4");
  std::size_t messageAt = keys.Codes.size();
  keys.Key(' ').Line("2").Line("5").Line("0").Key(' ').Key('0');
  RunResult r = RunProgram(keys);
  EXPECT_FALSE(r.RanOut);
  const ScreenModel& s = r.Screens[messageAt];
  EXPECT_EQ(Row(s, 17), "Физическая культура: 4");
  EXPECT_EQ(Row(s, 18), "Оценка не записана: все места для оценок заняты");
  EXPECT_EQ(Row(s, 19), "Press any key to continue");
  StudentRec want = before;
  // Subject 2 still has its own slot, where the 1 becomes 5: a full record turns away new
  // subjects, not new marks.
  SetSlot(want, 2, 2, 5);  // the dialogue went on
  std::vector<StudentRec> after = ReadRegister("qorvan.dat");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(MarksBytes(after[0]), MarksBytes(want));
}

TEST(SetMarks, InputEndingAtTheMarkPromptStoresOnlyTheMarksBefore) {
  TempDir dir;
  StudentRec rec = WithSlots(ExampleRecord(), {});
  WriteRegister("qorvan.dat", {rec});
  // The last 5 has no line end, so the input stops before subject 3 has a mark. The finished pair,
  // subject 5 with mark 4, is still stored, in slot 10 as the first of a cleared record.
  RunResult r = RunProgram(KeyScript().Key('5').Line("1").Line("5").Line("4").Line("3").Type("5"));
  EXPECT_TRUE(r.RanOut);
  std::vector<StudentRec> after = ReadRegister("qorvan.dat");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(MarksBytes(after[0]), MarksBytes(WithSlots(rec, {{10, 5, 4}})));
}

TEST(SetMarks, TheExampleRecordAddedThenMarkedIsItsExact114Bytes) {
  TempDir dir;
  KeyScript keys;
  keys.Key('2');
  for (const char* answer : {"Иванов", "Иван", "Петрович", "1980", "Москва", "7", "ЭК-11", "1998"})
    keys.Line(answer);
  keys.Key('n').Key(' ');
  // Высшая математика first, so that it takes slot 10; then Иностранный язык, slot 9.
  keys.Then(MarksKeys("1", {"1", "5", "3", "0", "0"}));
  // No register exists beforehand: the add command creates it, and both commands in one run must
  // leave one record and no other byte. The answers after the number are subject 1 with mark 5,
  // subject 3 with mark 0, and the 0 that ends the dialogue.
  RunResult r = RunProgram(keys);
  EXPECT_FALSE(r.RanOut);
  EXPECT_EQ(ReadFileBytes("qorvan.dat"), ExampleRecordImage());
}

}  // namespace
