#include "register/rollback_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "register/register_access.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"

// The rollback journal's image, and a write cut off (a journal that no
// writer holds) taken back by whichever command next locks the register.

namespace {

const std::string Reg = "qorvan.dat";
const std::string JournalName = "qorvan.dat-journal";

TEST(RollbackJournal, ItsImageReadsBackAndAnyCutOrChangedByteMakesItNoJournal) {
  const Journal journal{456, {{342, "stray"}, {208, std::string(20, '\x05')}}};
  const std::string image = JournalImage(journal);
  Journal back;
  ASSERT_TRUE(ParseJournal(image, back));
  EXPECT_EQ(back.Length, 456u);
  ASSERT_EQ(back.Ranges.size(), 2u);
  EXPECT_EQ(back.Ranges[0].Offset, 342u);
  EXPECT_EQ(back.Ranges[0].Bytes, "stray");
  EXPECT_EQ(back.Ranges[1].Offset, 208u);
  EXPECT_EQ(back.Ranges[1].Bytes, std::string(20, '\x05'));
  for (std::size_t n = 0; n < image.size(); ++n)
    EXPECT_FALSE(ParseJournal(image.substr(0, n), back)) << "cut to " << n;
  for (std::size_t i = 0; i < image.size(); ++i) {
    std::string changed = image;
    changed[i] = static_cast<char>(changed[i] ^ 0x10);
    EXPECT_FALSE(ParseJournal(changed, back)) << "byte " << i;
  }
  EXPECT_FALSE(ParseJournal(image + '\0', back));
}

// A register as a write cut off left it, its journal, and the register that
// taking the write back must give.
struct CutOff {
  const char* What;
  std::string Torn;
  std::string JournalBytes;
  std::string Restored;
};

std::vector<CutOff> CutOffWrites() {
  const std::string three = RegisterBytes(NumberedRecords(3));
  std::vector<CutOff> all;
  // An import over a trailing piece: the piece written over, part of the
  // new records behind it.
  std::string torn = three + RegisterBytes(NumberedRecords(5)).substr(3 * RecordSize, 150);
  all.push_back({"an append over a trailing piece", torn, JournalImage({347, {{342, "stray"}}}),
                 three + "stray"});
  // The marks of record 2: the first half of the slots written.
  std::string marks = three;
  marks.replace(RecordSize + 94, 10, std::string(10, '\x03'));
  all.push_back({"a marks write cut in two", marks,
                 JournalImage({342, {{RecordSize + 94, three.substr(RecordSize + 94, 20)}}}),
                 three});
  // A journal cut off while it was written: the register was not touched yet.
  std::string image = JournalImage({342, {{RecordSize + 94, three.substr(RecordSize + 94, 20)}}});
  all.push_back({"a journal cut off", three, image.substr(0, image.size() - 3), three});
  all.push_back({"a journal made but empty", three, "", three});
  return all;
}

struct InMemory {
  MemoryFileSystem Memory;
  UseFiles Use{Memory};
  InMemory() { BindRegister(); }
};

TEST(RollbackJournal, AWriteCutOffIsTakenBackByWhateverLocksTheRegisterNext) {
  const std::pair<const char*, std::function<bool()>> openers[] = {
      {"a lookup", [] { return FindRecord(1) == 0; }},
      {"a writer",
       [] {
         bool ok = OpenRegister() && LockRegister(true) == RegisterStatus::Done;
         UnlockRegister();
         return CloseRegister() && ok;
       }},
      {"a reader of a register open to read only",
       [] {
         bool ok = OpenRegisterToRead() && LockRegister(false) == RegisterStatus::Done;
         std::uint64_t count = 0;
         ok = ok && RegisterRecordCount(count) && count == 3;
         UnlockRegister();
         return CloseRegister() && ok;
       }},
      {"a command of the menu", [] { return RecoverRegister() == RegisterStatus::Done; }},
  };
  for (const CutOff& c : CutOffWrites()) {
    for (const auto& [who, open] : openers) {
      SCOPED_TRACE(std::string(c.What) + ", " + who);
      InMemory fs;
      fs.Memory.At(Reg) = c.Torn;
      fs.Memory.At(JournalName) = c.JournalBytes;
      EXPECT_TRUE(open());
      EXPECT_EQ(fs.Memory.At(Reg), c.Restored);
      EXPECT_FALSE(fs.Memory.Has(JournalName));
      EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
    }
  }
}

TEST(RollbackJournal, TheCheckLeavesItAndALiveWritersJournalIsNotTouched) {
  const CutOff c = CutOffWrites()[0];
  InMemory fs;
  fs.Memory.At(Reg) = c.Torn;
  fs.Memory.At(JournalName) = c.JournalBytes;
  ASSERT_TRUE(OpenRegisterToRead());
  EXPECT_EQ(LockRegister(false, CutOffWrite::Leave), RegisterStatus::Done);
  UnlockRegister();
  CloseRegister();
  EXPECT_EQ(fs.Memory.At(Reg), c.Torn);
  EXPECT_TRUE(fs.Memory.Has(JournalName));

  // Another copy holds the exclusive lock: its write is under way, not cut off.
  int writer = fs.Memory.Open(Reg, OpenMode::ReadWrite);
  ASSERT_EQ(fs.Memory.Lock(writer, true), LockResult::Locked);
  ASSERT_TRUE(OpenRegister());
  EXPECT_EQ(LockRegister(false), RegisterStatus::Busy);
  CloseRegister();
  EXPECT_EQ(RecoverRegister(), RegisterStatus::Busy);
  EXPECT_EQ(fs.Memory.At(Reg), c.Torn);
  EXPECT_TRUE(fs.Memory.Has(JournalName));
  fs.Memory.Close(writer);
  EXPECT_EQ(RecoverRegister(), RegisterStatus::Done);
  EXPECT_EQ(fs.Memory.At(Reg), c.Restored);
}

// Whichever step of taking the write back fails, the command is told, and
// the journal stays for the next one until the register is as it was.
TEST(RollbackJournal, ARollbackThatFailsLeavesTheJournalForTheNextCommand) {
  const CutOff c = CutOffWrites()[0];
  std::vector<std::string> kinds;
  {
    InMemory fs;
    fs.Memory.At(Reg) = c.Torn;
    fs.Memory.At(JournalName) = c.JournalBytes;
    FaultyFileSystem counting;
    counting.Below = &fs.Memory;
    UseFiles use(counting);
    ASSERT_EQ(RecoverRegister(), RegisterStatus::Done);
    for (const auto& op : counting.Log) kinds.push_back(op.Kind + " " + op.Path);
  }
  // The look, the register opened and locked, the look again, the journal
  // read, the before-image written back, the cut, the flush, the removal,
  // the register wound back to its start for the command.
  const std::vector<std::string> expected = {
      "open " + JournalName, "close " + JournalName, "open " + Reg,           "lock " + Reg,
      "open " + JournalName, "close " + JournalName, "open " + JournalName,   "size " + JournalName,
      "read " + JournalName, "close " + JournalName, "seek " + Reg,           "write " + Reg,
      "truncate " + Reg,     "sync " + Reg,          "remove " + JournalName, "syncdir " + Reg,
      "seek " + Reg,         "unlock " + Reg,        "close " + Reg};
  ASSERT_EQ(kinds, expected);
  for (std::size_t k = 1; k <= kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k - 1]);
    InMemory fs;
    fs.Memory.At(Reg) = c.Torn;
    fs.Memory.At(JournalName) = c.JournalBytes;
    FaultyFileSystem faulty;
    faulty.Below = &fs.Memory;
    faulty.FailAt = k;
    UseFiles use(faulty);
    RegisterStatus status = RecoverRegister();
    // A look, or the read of the journal, that fails to open it finds none
    // (the command goes on, and its own lock takes the write back); the
    // looks' closes, letting go of the lock and closing decide nothing.
    const std::size_t unharmed[] = {1, 2, 5, 6, 7, 18, 19};
    bool harmless = std::find(std::begin(unharmed), std::end(unharmed), k) != std::end(unharmed);
    if (!harmless) {
      EXPECT_EQ(status, RegisterStatus::Interrupted);
      EXPECT_TRUE(fs.Memory.Has(JournalName) || k >= 16);
    }
    faulty.FailAt = 0;
    if (fs.Memory.Has(JournalName)) {
      EXPECT_EQ(RecoverRegister(), RegisterStatus::Done);
    }
    EXPECT_EQ(fs.Memory.At(Reg), c.Restored);
    EXPECT_FALSE(fs.Memory.Has(JournalName));
    EXPECT_EQ(fs.Memory.OpenHandles(), 0u);
  }
}

}  // namespace
