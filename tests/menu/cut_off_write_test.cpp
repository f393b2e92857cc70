#include <gtest/gtest.h>

#include "register/rollback_journal.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"

// The full-screen program on a register whose last write was cut off: the
// marks of record 2, of which half were written.

namespace {

const std::string Reg = "qorvan.dat";
const std::string JournalName = "qorvan.dat-journal";

struct CutOffMarks {
  std::string Old = RegisterBytes(NumberedRecords(3));
  std::string Torn = Old;
  std::string JournalBytes =
      JournalImage({Old.size(), {{RecordSize + 94, Old.substr(RecordSize + 94, 20)}}});
  CutOffMarks() { Torn.replace(RecordSize + 94, 10, std::string(10, '\x03')); }
};

TEST(CutOffWrite, EveryCommandTakesItBackFirstOrSaysItCannot) {
  for (bool canWrite : {true, false}) {
    SCOPED_TRACE(canWrite ? "the register may be written" : "it cannot be opened to write");
    CutOffMarks c;
    MemoryFileSystem memory;
    memory.At(Reg) = c.Torn;
    memory.At(JournalName) = c.JournalBytes;
    FaultyFileSystem faulty;
    faulty.Below = &memory;
    // The look for the journal, its close, then the register's opening.
    if (!canWrite) faulty.FailAt = 3;
    UseFiles use(faulty);
    RunResult r = RunProgram(KeyScript().Key('4').Line("2").Key('n').Key(' '));
    if (canWrite) {
      EXPECT_EQ(memory.At(Reg), c.Old);
      EXPECT_FALSE(memory.Has(JournalName));
      EXPECT_NE(LastLineBeforePause(r.Screens), "Ошибка ввода-вывода");
    } else {
      EXPECT_EQ(faulty.Log.at(2).Kind + " " + faulty.Log.at(2).Path, "open " + Reg);
      EXPECT_EQ(LastLineBeforePause(r.Screens), "Ошибка ввода-вывода");
      EXPECT_EQ(memory.At(Reg), c.Torn);
      EXPECT_TRUE(memory.Has(JournalName));
    }
  }
}

}  // namespace
