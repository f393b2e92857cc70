// Each file operation of the card commands made to fail in turn, fully and
// half-way: the command says so, and the files hold what they held or what
// the failure is allowed to leave.
#include <gtest/gtest.h>

#include <filesystem>

#include "card/export_record.h"
#include "card/set_marks.h"
#include "card/view_record.h"
#include "card_test_util.h"
#include "support/faulty_files.h"
#include "support/open_files.h"

namespace {

const char* const NotFound = "Запись не найдена";
const char* const IoError = "Ошибка ввода-вывода";

struct FaultRun {
  FaultyFileSystem Files;
  std::string Screen;
  bool Says(const char* utf8) const { return Screen.find(utf8) != std::string::npos; }
  const std::string& Kind(std::size_t k) const { return Files.Log.at(k - 1).Kind; }
};

// Runs the command below the menu, so that keys left over after an early
// failure go nowhere; no descriptor may stay open.
void RunFaulted(FaultRun& run, std::size_t failAt, FaultyFileSystem::Fault how,
                const KeyScript& keys, void (*command)()) {
  run.Files.FailAt = failAt;
  run.Files.How = how;
  std::size_t open = OpenFileCount();
  {
    UseFiles use(run.Files);
    StartCommandState();
    run.Screen = ScreenText(RunDialog(keys, command).Final);
  }
  EXPECT_EQ(OpenFileCount(), open);
}

const FaultyFileSystem::Fault Faults[] = {FaultyFileSystem::Fault::Fail,
                                          FaultyFileSystem::Fault::Partial};

std::string Trace(const FaultRun& run, std::size_t k, FaultyFileSystem::Fault how) {
  return "operation " + std::to_string(k) + " (" + run.Kind(k) + " " + run.Files.Log[k - 1].Path +
         ") " + (how == FaultyFileSystem::Fault::Fail ? "fails" : "is cut short");
}

TEST(CardFaults, SetMarks) {
  TempDir dir;
  std::vector<StudentRec> recs = NumberedRecords(2);
  SetSlot(recs[1], 10, 1, 5);
  WriteRegister("qorvan.dat", recs);
  const std::string before = ReadFileBytes("qorvan.dat");
  const KeyScript keys = KeyScript().Line("2").Line("4").Line("3").Line("1").Line("2").Line("0");

  FaultRun clean;
  RunFaulted(clean, 0, FaultyFileSystem::Fault::Fail, keys, SetMarks);
  const std::string after = ReadFileBytes("qorvan.dat");
  ASSERT_NE(after, before);
  ASSERT_FALSE(clean.Says(IoError));
  // After the lookup (its scan) the register is
  // opened to read the record for the dialogue, then again to store the
  // marks under the lock: read again, and the marks written through the
  // rollback journal; the lock let go, closed. Each lock is followed by a
  // look for a journal.
  const std::string reg = "qorvan.dat";
  std::size_t opens = 0, readOpen = 0, writeOpen = 0, writeSeek = 0;
  for (std::size_t k = 1; k <= clean.Files.Log.size(); ++k) {
    bool onRegister = clean.Files.Log[k - 1].Path == reg;
    if (onRegister && clean.Kind(k) == "open" && ++opens == 2) readOpen = k;
    if (onRegister && clean.Kind(k) == "open" && opens == 3 && writeOpen == 0) writeOpen = k;
    if (onRegister && clean.Kind(k) == "seek") writeSeek = k;
  }
  ASSERT_GT(readOpen, 0u);
  ASSERT_GT(writeOpen, readOpen);
  ASSERT_GT(writeSeek, writeOpen);
  ASSERT_EQ(clean.Kind(readOpen + 1), "lock");
  const std::vector<std::string> tail = {"write", "sync", "remove", "syncdir", "unlock", "close"};
  for (std::size_t i = 0; i < tail.size(); ++i) ASSERT_EQ(clean.Kind(writeSeek + 1 + i), tail[i]);
  const std::size_t last = clean.Files.Log.size();
  ASSERT_EQ(last, writeSeek + tail.size());

  for (std::size_t k = 1; k <= clean.Files.Log.size(); ++k) {
    for (FaultyFileSystem::Fault how : Faults) {
      WriteFileBytes("qorvan.dat", before);
      FaultRun run;
      RunFaulted(run, k, how, keys, SetMarks);
      SCOPED_TRACE(Trace(run, k, how));
      const std::string now = ReadFileBytes("qorvan.dat");
      // All or nothing, however the write is cut.
      EXPECT_TRUE(now == before || now == after);
      EXPECT_FALSE(std::filesystem::exists("qorvan.dat-journal"));
      if (now != after) {
        EXPECT_TRUE(run.Says(IoError) || run.Says(NotFound));
      }
      if (run.Says(NotFound)) {
        EXPECT_EQ(now, before);
      }
      bool fails = how == FaultyFileSystem::Fault::Fail || run.Kind(k) == "write";
      if (k < readOpen || !fails) continue;
      // A reader's lock failing reads unlocked; a look for a journal that
      // fails finds none; letting go of the lock decides nothing.
      bool look = run.Kind(k) == "open" && run.Files.Log[k - 1].Path == reg + "-journal" &&
                  run.Kind(k - 1) == "lock";
      if (k == readOpen + 1 || look || run.Kind(k) == "unlock") {
        EXPECT_FALSE(run.Says(IoError));
        EXPECT_EQ(now, after);
        continue;
      }
      EXPECT_TRUE(run.Says(IoError));
      // A failed read shows no dialogue; a failed store loses its marks,
      // up to the close, after which they are on the disk.
      if (k < writeOpen) {
        EXPECT_FALSE(run.Says("Аттестация"));
      }
      EXPECT_EQ(now, k == last ? after : before);
    }
  }
}

TEST(CardFaults, ExportRecord) {
  struct Scenario {
    const char* what;
    bool fileThere;
    std::string content;  // of the export file before
    std::string kept;     // what stays of it in front of the new block
  };
  const Scenario scenarios[] = {{"append", true, "old\r\n\x1A", "old\r\n"},
                                {"new file", false, "", ""}};
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.what);
    TempDir dir;
    WriteRegister("qorvan.dat", {ExampleRecord()});
    const std::string reg = ReadFileBytes("qorvan.dat");
    const KeyScript keys = KeyScript().Line("1").Line("out.txt");
    auto reset = [&] {
      std::filesystem::remove("out.txt");
      if (sc.fileThere) WriteFileBytes("out.txt", sc.content);
    };

    reset();
    FaultRun clean;
    RunFaulted(clean, 0, FaultyFileSystem::Fault::Fail, keys, ExportRecord);
    ASSERT_TRUE(clean.Says("Данные записаны в файл out.txt"));
    const std::string full = ReadFileBytes("out.txt");
    ASSERT_EQ(full.substr(0, sc.kept.size()), sc.kept);
    const std::string block = full.substr(sc.kept.size());
    // The block's last write, then its flush, the close and, for a new file,
    // the flush of its directory entry.
    std::size_t lastWrite = 0;
    for (std::size_t k = 1; k <= clean.Files.Log.size(); ++k)
      if (clean.Kind(k) == "write") lastWrite = k;
    ASSERT_EQ(clean.Kind(lastWrite + 1), "sync");
    ASSERT_EQ(clean.Kind(lastWrite + 2), "close");
    ASSERT_EQ(clean.Files.Log.size(), lastWrite + (sc.fileThere ? 2 : 3));

    for (std::size_t k = 1; k <= clean.Files.Log.size(); ++k) {
      for (FaultyFileSystem::Fault how : Faults) {
        reset();
        FaultRun run;
        RunFaulted(run, k, how, keys, ExportRecord);
        SCOPED_TRACE(Trace(run, k, how));
        EXPECT_EQ(ReadFileBytes("qorvan.dat"), reg);
        bool there = PathExists("out.txt");
        const std::string now = ReadFileBytes("out.txt");
        bool untouched = sc.fileThere ? now == sc.content : !there;
        // Otherwise the kept text and a first piece of the block.
        bool piece = there && now.compare(0, sc.kept.size(), sc.kept) == 0 &&
                     block.compare(0, now.size() - sc.kept.size(), now, sc.kept.size()) == 0;
        EXPECT_TRUE(untouched || piece);
        bool confirmed = run.Says("Данные записаны в файл");
        EXPECT_NE(confirmed, run.Says(IoError) || run.Says(NotFound));
        if (confirmed || k > lastWrite) {
          EXPECT_EQ(now, full);
        }
        if (run.Says(NotFound)) {
          EXPECT_TRUE(untouched);
        }
        // The last write, the flushes or the close failing is never confirmed.
        if (k >= lastWrite) {
          EXPECT_EQ(run.Files.Log[k - 1].Path, "out.txt");
          EXPECT_TRUE(run.Says(IoError));
        }
      }
    }
  }
}

TEST(CardFaults, ViewRecord) {
  TempDir dir;
  WriteRegister("qorvan.dat", {ExampleRecord()});
  const std::string reg = ReadFileBytes("qorvan.dat");
  const KeyScript keys = KeyScript().Line("1").Key('y');
  FaultRun clean;
  RunFaulted(clean, 0, FaultyFileSystem::Fault::Fail, keys, ViewRecord);
  ASSERT_TRUE(clean.Says("Высшая математика: 5"));
  for (std::size_t k = 1; k <= clean.Files.Log.size(); ++k) {
    for (FaultyFileSystem::Fault how : Faults) {
      FaultRun run;
      RunFaulted(run, k, how, keys, ViewRecord);
      SCOPED_TRACE(Trace(run, k, how));
      EXPECT_EQ(ReadFileBytes("qorvan.dat"), reg);
      bool shown = run.Says("Высшая математика: 5");
      EXPECT_NE(shown, run.Says(IoError) || run.Says(NotFound));
      // The reading of the record itself failing: no card at all.
      if (run.Says(IoError)) {
        EXPECT_FALSE(run.Says("Запись номер:"));
      }
      // Closing the register after the read counts as a failed read.
      if (k == clean.Files.Log.size()) {
        EXPECT_EQ(run.Kind(k), "close");
        EXPECT_TRUE(run.Says(IoError));
      }
    }
  }
}

// The marks' flush fails and so does taking them back: the journal stays,
// and the command says that the marks may be written; the next command
// takes them back. Either failure alone leaves the record as it was.
TEST(CardFaults, SetMarksWhoseFlushAndRollBackFailSaysTheMarksMayBeThere) {
  TempDir dir;
  WriteRegister("qorvan.dat", NumberedRecords(2));
  const std::string before = ReadFileBytes("qorvan.dat");
  const KeyScript keys = KeyScript().Line("2").Line("4").Line("3").Line("0");
  FaultRun clean;
  RunFaulted(clean, 0, FaultyFileSystem::Fault::Fail, keys, SetMarks);
  std::size_t sync = 0;
  for (std::size_t k = 2; k <= clean.Files.Log.size() && sync == 0; ++k)
    if (clean.Kind(k) == "sync" && clean.Kind(k - 1) == "write" &&
        clean.Files.Log[k - 1].Path == "qorvan.dat")
      sync = k;
  ASSERT_GT(sync, 0u);
  int perhaps = 0;
  for (std::size_t also = sync + 1; also <= clean.Files.Log.size(); ++also) {
    WriteFileBytes("qorvan.dat", before);
    FaultRun run;
    run.Files.FailAlso = also;
    RunFaulted(run, sync, FaultyFileSystem::Fault::Fail, keys, SetMarks);
    SCOPED_TRACE(Trace(run, also, FaultyFileSystem::Fault::Fail));
    if (run.Says("Ошибка ввода-вывода; оценки, возможно, записаны")) {
      ++perhaps;
    } else {
      EXPECT_TRUE(run.Says(IoError));
      EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
    }
    // The next command that locks the register takes a write left behind back.
    FaultRun next;
    RunFaulted(next, 0, FaultyFileSystem::Fault::Fail, KeyScript().Line("2").Key('n'), ViewRecord);
    EXPECT_EQ(ReadFileBytes("qorvan.dat"), before);
  }
  EXPECT_GT(perhaps, 0);
}

}  // namespace
