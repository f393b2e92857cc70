#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "console/console.h"
#include "menu/main_menu.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/open_files.h"
#include "support/record_fixtures.h"

// Each command's main dialogue from the menu, run once to log its file
// operations and then once for every operation failing (and, for reads and
// writes, moving only part of the bytes). Every run must come to the menu's
// pause with the message that the failure calls for, and leave every record
// that was on disk, plus at most whole new records and a trailing piece.

namespace {

const char* const PausePrompt = "Press any key to continue";
const char* const IoError = "Ошибка ввода-вывода";
const char* const NotFound = "Запись не найдена";
const char* const NoData = "Ошибка: нет данных";
const std::string Register = "qorvan.dat";

// Keys until the menu's pause after the first command; there input ends, so
// the program says good bye.
struct UntilPause final : ConsoleDevice {
  std::vector<std::uint8_t> Keys;
  std::size_t Next = 0;
  std::optional<ScreenModel> AtPause;

  bool KeyReady() override { return !AtPause && Next < Keys.size(); }
  bool NextKey(std::uint8_t& code) override {
    if (AtPause || Next >= Keys.size()) return false;
    code = Keys[Next++];
    return true;
  }
  void Show(const ScreenModel& s) override {
    std::size_t n = std::strlen(PausePrompt);
    if (!AtPause && s.Col > static_cast<int>(n) &&
        std::memcmp(&s.Cells[s.Row - 1][s.Col - 1 - n], PausePrompt, n) == 0)
      AtPause = s;
  }
};

struct Outcome {
  bool Paused = false;
  bool FilesClosed = false;
  std::string LastLine;  // the last line with text above the pause prompt
  std::string RegisterBytes;
  std::optional<std::string> ExportBytes;
};

struct Sweep {
  const char* Name;
  std::optional<std::string> Before;  // the register, if there is one
  KeyScript Keys;
  // What a failure of each operation of the clean run must give: '.' the
  // same as no failure, 'E' the input-output error, 'P' the input-output
  // error of a change that may have come about all the same, 'N' "record not
  // found", 'D' "no data", '-' no message of failure.
  std::string Expect;
  std::optional<std::string> ExportName = {};  // a file the command writes
  std::optional<std::string> ExportBefore = {};
};

Outcome Run(const Sweep& sweep, FaultyFileSystem& fs) {
  TempDir dir;
  if (sweep.Before) WriteFileBytes(Register, *sweep.Before);
  if (sweep.ExportBefore) WriteFileBytes(*sweep.ExportName, *sweep.ExportBefore);
  UntilPause console;
  console.Keys = sweep.Keys.Codes;
  std::size_t open = OpenFileCount();
  {
    UseFiles use(fs);
    StartConsole(console);
    MainMenu();
    StopConsole();
  }
  Outcome out;
  out.FilesClosed = OpenFileCount() == open;
  out.Paused = console.AtPause.has_value();
  if (out.Paused) {
    for (int row = console.AtPause->Row - 1; row >= 1 && out.LastLine.empty(); --row)
      out.LastLine = Row(*console.AtPause, row);
  }
  out.RegisterBytes = ReadFileBytes(Register);
  if (sweep.ExportName && PathExists(*sweep.ExportName))
    out.ExportBytes = ReadFileBytes(*sweep.ExportName);
  return out;
}

std::string Kinds(const FaultyFileSystem& fs) {
  std::string s;
  for (const auto& op : fs.Log) s += op.Kind + " " + op.Path + "\n";
  return s;
}

// Every record of before is there, each byte as before or as the clean run
// left it; behind them only whole records of the clean run and a piece.
void CheckRegister(const std::string& before, const std::string& clean, const std::string& after) {
  std::size_t kept = before.size() / RecordSize * RecordSize;
  ASSERT_GE(after.size(), kept);
  ASSERT_LE(after.size(), std::max(before.size(), clean.size()));
  for (std::size_t i = 0; i < after.size(); ++i) {
    bool asBefore = i < before.size() && after[i] == before[i];
    bool asClean = i < clean.size() && after[i] == clean[i];
    ASSERT_TRUE(asBefore || asClean) << "byte " << i;
  }
  for (std::size_t at = kept; at + RecordSize <= after.size(); at += RecordSize)
    EXPECT_EQ(after.substr(at, RecordSize), clean.substr(at, RecordSize)) << "record at " << at;
}

// What reached the export file stays: it is unchanged, or it holds what the
// clean run wrote up to some point after the old text was kept.
void CheckExport(const Sweep& sweep, const std::optional<std::string>& clean,
                 const std::optional<std::string>& after) {
  if (after == sweep.ExportBefore) return;
  ASSERT_TRUE(after && clean);
  EXPECT_EQ(clean->compare(0, after->size(), *after), 0) << "not a beginning of the clean export";
}

void RunSweep(const Sweep& sweep) {
  FaultyFileSystem counting;
  Outcome clean = Run(sweep, counting);
  ASSERT_TRUE(clean.Paused);
  ASSERT_EQ(sweep.Expect.size(), counting.Log.size()) << Kinds(counting);
  std::size_t injections = 0;
  for (std::size_t k = 1; k <= counting.Log.size(); ++k) {
    const std::string& kind = counting.Log[k - 1].Kind;
    for (auto how : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::Partial}) {
      bool partial = how == FaultyFileSystem::Fault::Partial;
      if (partial && kind != "read" && kind != "write") continue;
      SCOPED_TRACE(std::string(sweep.Name) + ": operation " + std::to_string(k) + " " + kind + " " +
                   counting.Log[k - 1].Path + (partial ? " in part" : ""));
      FaultyFileSystem faulty;
      faulty.FailAt = k;
      faulty.How = how;
      Outcome out = Run(sweep, faulty);
      ++injections;
      ASSERT_TRUE(out.Paused) << "no pause after the command";
      EXPECT_TRUE(out.FilesClosed);
      // A read in part is only a short read: the reader reads on.
      char expect = partial && kind == "read" ? '.' : sweep.Expect[k - 1];
      switch (expect) {
        case '.':
          EXPECT_EQ(out.LastLine, clean.LastLine);
          EXPECT_EQ(out.RegisterBytes, clean.RegisterBytes);
          EXPECT_EQ(out.ExportBytes, clean.ExportBytes);
          break;
        case 'E':
          EXPECT_EQ(out.LastLine, IoError);
          break;
        case 'P':
          EXPECT_EQ(out.LastLine.rfind(std::string(IoError) + "; ", 0), 0u) << out.LastLine;
          EXPECT_NE(out.LastLine.find("возможно"), std::string::npos) << out.LastLine;
          break;
        case 'N':
          EXPECT_EQ(out.LastLine, NotFound);
          break;
        case 'D':
          EXPECT_EQ(out.LastLine, NoData);
          break;
        case '-':
          EXPECT_NE(out.LastLine, IoError);
          EXPECT_NE(out.LastLine, NotFound);
          EXPECT_NE(out.LastLine, NoData);
          break;
        default:
          FAIL() << "no outcome '" << expect << "'";
      }
      CheckRegister(sweep.Before.value_or(""), clean.RegisterBytes, out.RegisterBytes);
      if (sweep.ExportName) CheckExport(sweep, clean.ExportBytes, out.ExportBytes);
    }
  }
  std::printf("%s: %zu file operations, %zu faults injected\n", sweep.Name, counting.Log.size(),
              injections);
}

std::string ThreeRecords(const std::string& tail = {}) {
  std::vector<StudentRec> records = NumberedRecords(3);
  SetSlot(records[0], 9, 3, 0);
  SetSlot(records[0], 10, 1, 5);
  return RegisterBytes(records) + tail;
}

KeyScript& Form(KeyScript& keys, const std::string& surname) {
  return keys.Line(surname)
      .Line("Иван")
      .Line("Петрович")
      .Line("1980")
      .Line("Москва")
      .Line("7")
      .Line("ЭК-11")
      .Line("1998");
}

// Every command begins with a look for a rollback journal, and so does
// every lock taken; a look that fails finds none.
const std::string Look = ".";

// Lock, look, size, seek, write, flush, unlock.
const std::string AppendOne = "E" + Look + "EEEE.";

KeyScript AddTwo() {
  KeyScript keys;
  keys.Key('2');
  Form(keys, "Иванов").Key('y');
  return Form(keys, "Сидоров").Key('n');
}

TEST(FaultSweep, AddTwoRecordsToARegisterWithATrailingPiece) {
  // A failed existence test is no failure: the register is opened without
  // being emptied and appended to all the same. Each record is written under
  // the lock after the register is measured again, and flushed; letting go
  // of the lock decides nothing, the close does.
  RunSweep({"add two records", ThreeRecords("stray"), AddTwo(),
            Look + "..EE" + AppendOne + AppendOne + "E"});
}

TEST(FaultSweep, AddTwoRecordsWithoutARegister) {
  // The new register's directory entry is flushed before the first form.
  RunSweep({"add two records, no register", std::nullopt, AddTwo(),
            Look + ".EEEE" + AppendOne + AppendOne + "E"});
}

// Every one-record command starts with the lookup: the scan under the
// shared lock, whose failures all mean "not found" but for the lock (read
// unlocked), the read that meets the end of the file and the close.
const std::string Lookup = Look + "N." + Look + "N..";
// Reading the record found: open, lock, seek, read and close, each of which
// but the lock fails the read.
const std::string ReadAt = "E." + Look + "EEE";

TEST(FaultSweep, DeleteARecord) {
  // The lookup; then the record read again under the lock, its deleted byte
  // written and flushed; a failed flush leaves it perhaps deleted. Letting go
  // of the lock decides nothing, nor does the last close. A single byte
  // needs no journal: it cannot be torn.
  RunSweep(
      {"delete", ThreeRecords(), KeyScript().Key('3').Line("2"), Lookup + "EE" + Look + "EEEEP.."});
}

TEST(FaultSweep, ViewARecordWithItsMarks) {
  RunSweep({"view", ThreeRecords(), KeyScript().Key('4').Line("1").Key('y'), Lookup + ReadAt});
}

TEST(FaultSweep, SetTwoMarks) {
  // The record is read for the dialogue; then read again under the lock,
  // and its marks written through the journal: the register measured, the
  // marks there now read, the journal created, written, flushed, closed and
  // its folder flushed; then the marks written and flushed, the journal
  // removed and the folder flushed; the register is closed.
  RunSweep({"set marks", ThreeRecords(),
            KeyScript().Key('5').Line("3").Line("5").Line("4").Line("1").Line("5").Line("0"),
            Lookup + ReadAt + "EE" + Look + "EE" + "EEE" + "EEEEE" + "EEE" + "EE" + ".E"});
}

// The block of one export, written a line and its end at a time.
constexpr std::size_t ExportWrites = 28;

TEST(FaultSweep, ExportToAFileThatEndsInCtrlZ) {
  // The export file's existence test failing by mistake: the file is opened
  // without being emptied all the same. Then open, size, seek, read the last
  // bytes, seek to the Ctrl-Z, cut there, the writes, the flush and the close.
  RunSweep({"export, appending", ThreeRecords(), KeyScript().Key('6').Line("1").Line("отчёт.txt"),
            Lookup + ReadAt + ".." + "EEEEEE" + std::string(ExportWrites, 'E') + "EE", "отчёт.txt",
            "old text\r\n\x1A"});
}

TEST(FaultSweep, ExportToANewFile) {
  RunSweep({"export, new file", ThreeRecords(), KeyScript().Key('6').Line("1").Line("отчёт.txt"),
            Lookup + ReadAt + "." + "EEE" + std::string(ExportWrites, 'E') + "EE" + "E",
            "отчёт.txt"});
}

TEST(FaultSweep, ListSortedAndSelected) {
  // No register for the existence test; then a failing load lists nothing,
  // without a message; a failing shared lock loads unlocked, and the close
  // decides nothing.
  RunSweep({"list", ThreeRecords(),
            KeyScript().Key('1').Key('y').Key('2').Key('y').Key('y').Line("ф"),
            Look + "DD-." + Look + "--."});
}

}  // namespace
