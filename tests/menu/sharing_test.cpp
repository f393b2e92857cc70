// Two copies of the program on one register, the other copy played between
// two keys of this one: appends land at the true end with the next numbers,
// a delete and marks stored meanwhile stay, a lock held too long is reported
// and nothing is written, and a file system without locks is worked on
// unlocked with the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "console/console.h"
#include "menu/main_menu.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

const std::string Reg = "qorvan.dat";
const char* const Busy = "Файл базы занят другой копией программы, повторите позже";
const char* const NotFound = "Запись не найдена";
const std::string AddDone = "Год поступления: 1998";  // the question is erased
const std::string MarksDone = "Введите номер дисциплины: 0";

// The keys in turn; before the key at ActAt the other copy acts.
struct TwoCopies final : ConsoleDevice {
  std::vector<std::uint8_t> Keys;
  std::size_t Next = 0;
  std::size_t ActAt = 0;
  std::function<void()> Act;
  std::vector<ScreenModel> Screens;

  bool KeyReady() override { return Next < Keys.size(); }
  bool NextKey(std::uint8_t& code) override {
    if (Next == ActAt && Act) std::exchange(Act, nullptr)();
    if (Next >= Keys.size()) return false;
    code = Keys[Next++];
    return true;
  }
  void Show(const ScreenModel& s) override { Screens.push_back(s); }
};

// The last line with text above the menu's pause prompt after the command.
std::string RunAndTell(const KeyScript& keys, std::size_t actAt, std::function<void()> act) {
  TwoCopies console;
  console.Keys = keys.Codes;
  console.ActAt = actAt;
  console.Act = std::move(act);
  StartConsole(console);
  MainMenu();
  StopConsole();
  EXPECT_FALSE(console.Act) << "the other copy never acted";
  return LastLineBeforePause(console.Screens);
}

KeyScript& Form(KeyScript& keys, const std::string& surname) {
  return keys.Line(surname).Line("Иван").Line("").Line("1980").Line("").Line("7").Line("").Line(
      "1998");
}

// The other copy's append: under its lock, at the end, numbered from there.
void OtherAppends(MemoryFileSystem& fs, const std::string& surname) {
  int h = fs.Open(Reg, OpenMode::ReadWrite);
  ASSERT_EQ(fs.Lock(h, true), LockResult::Locked);
  std::uint64_t size = 0;
  fs.Size(h, size);
  StudentRec rec =
      MakeRecord({.Number = static_cast<std::uint16_t>(size / RecordSize + 1), .SecName = surname});
  fs.Seek(h, size / RecordSize * RecordSize);
  fs.Write(h, &rec, RecordSize);
  fs.Close(h);
}

std::string Surname(const StudentRec& rec) {
  return Cp866ToUtf8(
      std::string(reinterpret_cast<const char*>(rec.SecName.Chars), rec.SecName.Len));
}

struct Shared {
  MemoryFileSystem Memory;
  UseFiles Use{Memory};
  std::string& File() { return Memory.At(Reg); }
};

TEST(TwoCopies, AddsInterleavedGetConsecutiveNumbersAndLoseNothing) {
  Shared fs;
  fs.File() = RegisterBytes(NumberedRecords(3)) + "stray";
  KeyScript keys;
  keys.Key('2');
  Form(keys, "Мой1").Key('y');
  std::size_t secondForm = keys.Codes.size() + 3;  // the other copy adds while this one types
  Form(keys, "Мой2").Key('n').Key(' ').Key('0');
  EXPECT_EQ(RunAndTell(keys, secondForm, [&] { OtherAppends(fs.Memory, "Чужой"); }), AddDone);
  std::vector<StudentRec> all;
  const std::string& bytes = fs.File();
  ASSERT_EQ(bytes.size(), 6 * RecordSize);
  for (std::size_t at = 0; at < bytes.size(); at += RecordSize)
    all.push_back(RecordFromBytes(bytes, at));
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(+all[i].Number, i + 1);
  EXPECT_EQ(bytes.substr(0, 3 * RecordSize), RegisterBytes(NumberedRecords(3)));
  EXPECT_EQ(Surname(all[3]), "Мой1");
  EXPECT_EQ(Surname(all[4]), "Чужой");
  EXPECT_EQ(Surname(all[5]), "Мой2");
}

// Marks for record 2: subject 5 gets 3, then the dialogue ends; the other
// copy acts once the dialogue is on the screen.
KeyScript MarksForRecord2() {
  return KeyScript().Key('5').Line("2").Line("5").Line("3").Line("0").Key(' ').Key('0');
}
constexpr std::size_t InTheDialogue = 3;

TEST(TwoCopies, ADeleteDuringTheMarksDialogueStays) {
  Shared fs;
  fs.File() = RegisterBytes(NumberedRecords(3));
  std::string deleted = fs.File();
  deleted[RecordSize] = 1;
  EXPECT_EQ(RunAndTell(MarksForRecord2(), InTheDialogue, [&] { fs.File()[RecordSize] = 1; }),
            NotFound);
  EXPECT_EQ(fs.File(), deleted);
}

TEST(TwoCopies, MarksOfOtherSubjectsStoredMeanwhileStay) {
  Shared fs;
  std::vector<StudentRec> recs = NumberedRecords(3);
  fs.File() = RegisterBytes(recs);
  EXPECT_EQ(RunAndTell(MarksForRecord2(), InTheDialogue,
                       [&] {
                         // The other copy gives subject 7 a 4 (slot 10), and
                         // changes the address.
                         StudentRec theirs = recs[1];
                         SetSlot(theirs, 10, 7, 4);
                         theirs.Address.Len = 0;
                         fs.File().replace(RecordSize, RecordSize, RecordBytes(theirs));
                       }),
            MarksDone);
  StudentRec expected = recs[1];
  SetSlot(expected, 10, 7, 4);
  expected.Address.Len = 0;
  SetSlot(expected, 9, 5, 3);  // the next empty slot down
  recs[1] = expected;
  EXPECT_EQ(fs.File(), RegisterBytes(recs));
}

TEST(TwoCopies, ARenumberedRecordIsNotWrittenOver) {
  Shared fs;
  std::vector<StudentRec> recs = NumberedRecords(3);
  fs.File() = RegisterBytes(recs);
  std::string changed;
  EXPECT_EQ(RunAndTell(MarksForRecord2(), InTheDialogue,
                       [&] {
                         fs.File()[1] = 9;  // not the record looked up any more
                         fs.File()[RecordSize + 1] = 9;
                         changed = fs.File();
                       }),
            NotFound);
  EXPECT_EQ(fs.File(), changed);
}

// Another copy holds the register (here a reader, which keeps writers out)
// through the whole command: after about two seconds each writing command
// says so on its line, and the register keeps every byte.
TEST(TwoCopies, ALockHeldPastTheWaitIsReportedAndNothingIsWritten) {
  KeyScript add;
  add.Key('2');
  Form(add, "Новый").Key('n').Key(' ').Key('0');
  const KeyScript commands[] = {add, KeyScript().Key('3').Line("2").Key(' ').Key('0'),
                                MarksForRecord2()};
  for (const KeyScript& keys : commands) {
    SCOPED_TRACE(std::string(1, static_cast<char>(keys.Codes[0])));
    Shared fs;
    fs.File() = RegisterBytes(NumberedRecords(3)) + "stray";
    const std::string before = fs.File();
    int other = fs.Memory.Open(Reg, OpenMode::ReadWrite);
    ASSERT_EQ(fs.Memory.Lock(other, false), LockResult::Locked);
    EXPECT_EQ(RunAndTell(keys, 0, [] {}), Busy);
    EXPECT_EQ(fs.File(), before);
    EXPECT_GE(fs.Memory.PausedMilliseconds, 1900);
    EXPECT_LE(fs.Memory.PausedMilliseconds, 2500);
    EXPECT_EQ(fs.Memory.OpenHandles(), 1u);
  }
}

// A file system that refuses locks: every command works as with locks, to
// the byte.
TEST(TwoCopies, WithoutLocksEveryCommandWorksToTheSameBytes) {
  KeyScript keys;
  keys.Key('2');
  Form(keys, "Первый").Key('y');
  Form(keys, "Второй").Key('n').Key(' ');
  keys.Key('3').Line("2").Key(' ');
  keys.Key('5').Line("4").Line("1").Line("5").Line("0").Key(' ');
  keys.Key('6').Line("5").Line("out.txt").Key(' ');
  keys.Key('1').Key('n');
  std::string locked, lockedExport;
  for (bool withLocks : {true, false}) {
    SCOPED_TRACE(withLocks ? "with locks" : "without");
    MemoryFileSystem memory;
    memory.At(Reg) = RegisterBytes(NumberedRecords(3)) + "stray";
    FaultyFileSystem fs;
    fs.Below = &memory;
    if (!withLocks) fs.LockAnswer = LockResult::Unsupported;
    UseFiles use(fs);
    KeyScript all = keys;
    all.Key(27).Key(' ').Key('0');
    EXPECT_EQ(RunAndTell(all, 0, [] {}), AddDone);
    // Two appends, a delete and the marks lock and let go; the lookups, the
    // reads and the load lock, and closing lets go.
    EXPECT_EQ(fs.Count("lock"), 10u);
    EXPECT_EQ(fs.Count("unlock"), withLocks ? 4u : 0u);
    if (withLocks) {
      locked = memory.At(Reg);
      lockedExport = memory.At("out.txt");
      EXPECT_EQ(locked.size(), 5 * RecordSize);
      EXPECT_EQ(locked[RecordSize], 1);
    } else {
      EXPECT_EQ(memory.At(Reg), locked);
      EXPECT_EQ(memory.At("out.txt"), lockedExport);
    }
  }
}

}  // namespace
