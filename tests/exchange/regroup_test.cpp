/*
 * Checks that moving students from one group to another rewrites only the group fields of matching
 * live records, and that a refused, dry or failed run leaves the register byte for byte as it was.
 * One set of seven records feeds the success and refusal cases through a helper that builds a
 * register in memory, runs the command and hands back exit code, messages and resulting bytes. A
 * second helper builds the expected bytes from the same records. The fault test logs the file
 * operations of a good run first, then repeats the run with one of them failing.
 */
#include "exchange/regroup.h"

#include <gtest/gtest.h>

#include "exchange/exchange_fixture.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"

namespace {

// Positions matter, because the Moved lists below name them. For ЭК-11, positions 0, 1 and 6
// match, 2 is deleted, 3 and 5 are in other groups, and 4 has a blank behind the name.
std::vector<StudentRec> Before() {
  std::vector<StudentRec> recs = NumberedRecords(7);
  const char* groups[] = {"ЭК-11", "эк-11", "ЭК-11", "ЭК-12", "ЭК-11 ", "фед-1", "ЭК-11"};
  for (std::size_t i = 0; i < recs.size(); ++i) SetField(recs[i].Group, Utf8ToCp866(groups[i]));
  recs[2].Deleted = 1;
  recs[6].Group.Chars[9] = 'x';  // a tail from elsewhere: the whole field changes
  return recs;
}

struct Regrouped {
  int Code;
  CommandIo Io;
  std::string Register;
};

Regrouped RegroupIn(const std::string& from, const std::string& to, bool dryRun = false) {
  InMemoryFiles files;
  // The five extra bytes are too few for a record and have to come through every run unchanged.
  files.Memory.At(Reg) = RegisterBytes(Before()) + "stray";
  Regrouped r{};
  r.Code = Regroup({Reg, from, to, dryRun}, r.Io);
  r.Register = files.Memory.At(Reg);
  EXPECT_EQ(files.Memory.OpenHandles(), 0u);
  return r;
}

// The register with the group fields at the positions given set to group; every other byte as
// before.
std::string WithGroup(const std::vector<std::size_t>& positions, const std::string& group) {
  std::string bytes = RegisterBytes(Before()) + "stray";
  Text t = Utf8ToCp866(group);
  std::string image = std::string(1, static_cast<char>(t.size())) + t;
  // The field is a length byte and ten characters. ЭК-21 gives a 5, five characters and five zero
  // bytes, so nothing of an old tail remains; a ten-letter name needs no padding.
  image.resize(11, '\0');
  for (std::size_t pos : positions) bytes.replace(pos * RecordSize + 81, 11, image);
  return bytes;
}

TEST(Regroup, MovesEveryLiveRecordOfTheGroupAndWritesOnlyTheirGroupFields) {
  struct Case {
    const char* From;
    const char* To;
    std::vector<std::size_t> Moved;
    std::string Out;
  };
  // The match folds ё to е as well as case, so ФЁД-1 finds фед-1 at position 5. When only the
  // spelling changes, position 0 is already exact and is not counted, while position 6 is: its
  // text is the same, but the byte behind it has to be cleared.
  const Case cases[] = {
      // Case is folded; a deleted record, another group and a blank behind
      // the name are left alone.
      {"ЭК-11", "ЭК-21", {0, 1, 6}, "в группу «ЭК-21» перешло записей: 3\n"},
      {"эк-11", "ЭК-21", {0, 1, 6}, "в группу «ЭК-21» перешло записей: 3\n"},
      {"ФЁД-1", "ФЕД-2", {5}, "в группу «ФЕД-2» перешло записей: 1\n"},
      {"ЭК-11", "Абвгдежзий", {0, 1, 6}, "в группу «Абвгдежзий» перешло записей: 3\n"},
      // Only the spelling changes: records spelt so already stay as they are.
      {"эк-11", "ЭК-11", {1, 6}, "в группу «ЭК-11» перешло записей: 2\n"},
      {"ЭК-11 ", "ЭК-12", {4}, "в группу «ЭК-12» перешло записей: 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
    Regrouped r = RegroupIn(c.From, c.To);
    EXPECT_EQ(r.Code, ExitOk) << Messages(r.Io);
    EXPECT_EQ(r.Io.Out, c.Out);
    EXPECT_EQ(r.Register, WithGroup(c.Moved, c.To));
    // A dry run has to count just what the real run moved. WithGroup with no positions gives the
    // original bytes.
    Regrouped dry = RegroupIn(c.From, c.To, true);
    EXPECT_EQ(dry.Code, ExitOk);
    EXPECT_EQ(dry.Io.Out, "проверка: в группу «" + std::string(c.To) + "» перешли бы записей: " +
                              std::to_string(c.Moved.size()) + "; база не изменена\n");
    EXPECT_EQ(dry.Register, WithGroup({}, ""));
  }
}

TEST(Regroup, RefusesAndLeavesEveryByte) {
  struct Case {
    const char* From;
    const char* To;
    std::string Messages;
  };
  // ЭК-1 is only the beginning of ЭК-11 and must not match it. Eleven letters are one more than
  // the field holds; the ten-letter name above is accepted.
  const Case cases[] = {
      {"ЭК-99", "ЭК-21", "нет живых записей группы «ЭК-99»; ничего не изменено\n"},
      {"ЭК-1", "ЭК-21", "нет живых записей группы «ЭК-1»; ничего не изменено\n"},
      {"ЭК-12", "ЭК-12", "все записи группы «ЭК-12» уже в группе «ЭК-12»; ничего не изменено\n"},
      {"ЭК-11", "Абвгдежзийк", "NEW: длиннее 10 знаков (11)\nничего не изменено\n"},
      {"ЭК-11", "", "NEW: новая группа не может быть пустой\nничего не изменено\n"},
      {"ЭК-11", "Köln", "NEW: знака «ö» (U+00F6) нет в коде 866\nничего не изменено\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
    for (bool dryRun : {false, true}) {
      Regrouped r = RegroupIn(c.From, c.To, dryRun);
      EXPECT_EQ(r.Code, ExitProblems);
      EXPECT_EQ(r.Io.Out, "");
      EXPECT_EQ(Messages(r.Io), c.Messages);
      EXPECT_EQ(r.Register, WithGroup({}, ""));
    }
  }
}

// All or nothing: a failed write or flush of any record leaves every group as it was.
TEST(Regroup, AFailedWriteLeavesEveryGroupAsItWas) {
  const std::string before = RegisterBytes(Before()) + "stray";
  MemoryFileSystem memory;
  memory.At(Reg) = before;
  FaultyFileSystem log;
  log.Below = &memory;
  CommandIo io;
  {
    UseFiles use(log);
    ASSERT_EQ(Regroup({Reg, "ЭК-11", "ЭК-21"}, io), ExitOk);
  }
  std::size_t failed = 0;
  for (std::size_t k = 1; k <= log.Log.size(); ++k) {
    const FaultyFileSystem::Op& op = log.Log[k - 1];
    // Only faults in writing or flushing the register count here. When the third write fails, two
    // groups have already been changed, so the command has to put them back to pass.
    if (op.Path != Reg || (op.Kind != "write" && op.Kind != "sync")) continue;
    SCOPED_TRACE(std::to_string(k) + " " + op.Kind);
    memory.At(Reg) = before;
    FaultyFileSystem faulty;
    faulty.Below = &memory;
    faulty.FailAt = k;
    io = {};
    {
      UseFiles use(faulty);
      EXPECT_EQ(Regroup({Reg, "ЭК-11", "ЭК-21"}, io), ExitProblems);
    }
    EXPECT_EQ(io.Out, "");
    EXPECT_EQ(Messages(io),
              "не удалось записать файл базы «qorvan.dat»: ошибка ввода-вывода (код 5); группы "
              "не изменены\n");
    EXPECT_EQ(memory.At(Reg), before);
    EXPECT_EQ(memory.OpenHandles(), 0u);
    ++failed;
  }
  // Without this floor the test would pass even if the loop had found no operation to fail.
  EXPECT_GE(failed, 4u);  // three groups and the flush
}

TEST(Regroup, AMissingRegisterIsRefusedAndNotCreated) {
  InMemoryFiles files;
  CommandIo io;
  EXPECT_EQ(Regroup({Reg, "ЭК-11", "ЭК-21"}, io), ExitProblems);
  EXPECT_EQ(Messages(io), "нет файла базы «qorvan.dat»\n");
  EXPECT_FALSE(files.Memory.Has(Reg));
}

// A table file named as the register is not written into unless forced.
TEST(Regroup, ARegisterThatLooksLikeNoneIsLeftAloneUnlessForced) {
  InMemoryFiles files;
  const std::string table = "Номер,Фамилия,Группа\r\n1,Иванов,ЭК-11\r\n";
  files.Memory.At(Reg) = table;
  for (bool force : {false, true}) {
    CommandIo io;
    EXPECT_EQ(Regroup({Reg, "ЭК-11", "ЭК-21", false, force}, io), ExitProblems);
    // The warning has to appear exactly when force is off. The forced run fails too: the table is
    // 64 bytes, while a group field alone ends at byte 92 of its record.
    EXPECT_EQ(Messages(io).find("не похож на файл базы") != std::string::npos, !force)
        << Messages(io);
    EXPECT_EQ(files.Memory.At(Reg), table);
  }
}

}  // namespace
