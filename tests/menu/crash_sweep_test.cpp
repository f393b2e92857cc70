#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "console/console.h"
#include "exchange/edit_record.h"
#include "exchange/export_csv.h"
#include "exchange/import_csv.h"
#include "exchange/marks_sheet.h"
#include "exchange/regroup.h"
#include "exchange/undelete_record.h"
#include "menu/main_menu.h"
#include "register/register_access.h"
#include "support/crash_files.h"
#include "support/faulty_files.h"
#include "support/harness.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "support/scripted_console.h"
#include "text/cp866.h"

// Each command's main dialogue from the menu on a file system that loses its
// power: run once to count its file operations, then once with the power
// cut after each of them. For every disk a reboot may then find: each change
// the program had shown as done is there byte for byte, each record that was
// on disk before is there unchanged, the register holds whole records the
// program wrote plus at most a piece of one, and an export file holds its old
// text plus at most a piece of the new block. A command cut off before its
// changes reached the disk must not say that it is done.

namespace {

using Disk = CrashFileSystem::Disk;

const char* const PausePrompt = "Press any key to continue";
const char* const IoError = "Ошибка ввода-вывода";
const char* const NotFound = "Запись не найдена";
const std::string Register = "qorvan.dat";
constexpr std::size_t AtPause = static_cast<std::size_t>(-1);

// Keys until the menu's pause after the first command, then input ends. It
// notes how far the dialogue had come while the power was on: what the user
// had seen then is what the program had told them.
struct CutConsole final : ConsoleDevice {
  explicit CutConsole(const CrashFileSystem& fs) : Fs(fs) {}
  const CrashFileSystem& Fs;
  std::vector<std::uint8_t> Keys;
  std::size_t Next = 0;
  std::size_t WaitsWhileOn = 0;  // key waits begun before the power went
  bool Paused = false;
  bool PausedWhileOn = false;
  std::string LastLine;  // the last line with text above the pause prompt

  bool KeyReady() override { return !Paused && Next < Keys.size(); }
  bool NextKey(std::uint8_t& code) override {
    if (!Fs.Off()) ++WaitsWhileOn;
    if (Paused || Next >= Keys.size()) return false;
    code = Keys[Next++];
    return true;
  }
  void Show(const ScreenModel& s) override {
    std::size_t n = std::strlen(PausePrompt);
    if (Paused || s.Col <= static_cast<int>(n) ||
        std::memcmp(&s.Cells[s.Row - 1][s.Col - 1 - n], PausePrompt, n) != 0)
      return;
    Paused = true;
    PausedWhileOn = !Fs.Off();
    for (int row = s.Row - 1; row >= 1 && LastLine.empty(); --row) LastLine = Row(s, row);
  }
};

// Once the program has begun waiting for key Key of the script (AtPause: for
// the pause after it), bytes From..To of the file (all of it: To 0) must be
// on the disk as the uncut run left them.
struct Promise {
  std::size_t Key;
  std::string Path;
  std::size_t From = 0;
  std::size_t To = 0;
};

struct Dialogue {
  const char* Name;
  Disk Before;
  KeyScript Keys;
  std::vector<Promise> Promises;
  std::vector<std::string> Files = {Register};  // the files it may change
  // A companion command's call instead of the menu: true when it reports
  // success, which stands for the pause.
  std::function<bool()> Call = {};
  // Files that are as before or whole, never in part.
  std::vector<std::string> Whole = {};
  // The command run after the reboot, on each disk, after which the files
  // of WholeAfterNext are as before or whole; a file that was missing before
  // may then be there empty.
  std::function<void()> Next = {};
  std::vector<std::string> WholeAfterNext = {};
};

struct Run {
  explicit Run(const Disk& before) : Fs(before) {}
  CrashFileSystem Fs;
  CutConsole Console{Fs};
};

void RunCut(const Dialogue& d, Run& run, std::size_t cutAfter) {
  run.Fs.CutAfter = cutAfter;
  run.Console.Keys = d.Keys.Codes;
  UseFiles use(run.Fs);
  StartConsole(run.Console);
  if (d.Call) {
    bool done = d.Call();
    run.Console.Paused = true;
    run.Console.PausedWhileOn = done && !run.Fs.Off();
    run.Console.LastLine = done ? "done" : IoError;
  } else {
    MainMenu();
  }
  StopConsole();
}

std::optional<std::string> FileOn(const Disk& disk, const std::string& path) {
  auto it = disk.find(path);
  if (it == disk.end()) return std::nullopt;
  return it->second;
}

std::size_t CommonPrefix(const std::string& a, const std::string& b) {
  return static_cast<std::size_t>(
      std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
      a.begin());
}

// Where two byte strings first differ, for a readable failure.
std::string Difference(const std::string& a, const std::string& b) {
  std::size_t at = CommonPrefix(a, b);
  if (at == a.size() && at == b.size()) return {};
  return "they differ from byte " + std::to_string(at) + " on (" + std::to_string(a.size()) +
         " and " + std::to_string(b.size()) + " bytes long)";
}

// A file after the reboot against the file before the command and after the
// uncut run. Bytes from shortest on were cut in the run: they may read as
// zeros, which the cut left in the cache.
void CheckFile(const std::string& path, const std::optional<std::string>& before,
               const std::optional<std::string>& clean, const std::optional<std::string>& after,
               std::size_t shortest) {
  SCOPED_TRACE(path);
  if (!after) {
    EXPECT_FALSE(before) << "the file is gone";
    return;
  }
  const std::string old = before.value_or(""), end = clean.value_or("");
  ASSERT_GE(after->size(), CommonPrefix(old, end)) << "the file lost its old bytes";
  ASSERT_LE(after->size(), std::max(old.size(), end.size()));
  for (std::size_t i = 0; i < after->size(); ++i) {
    bool asBefore = i < old.size() && (*after)[i] == old[i];
    bool asClean = i < end.size() && (*after)[i] == end[i];
    bool cut = i >= shortest && (*after)[i] == 0;
    ASSERT_TRUE(asBefore || asClean || cut) << "byte " << i << " is neither old nor new";
  }
  if (path != Register) return;
  // Beyond the old whole records, whole records only of the new ones.
  std::size_t kept = old.size() / RecordSize * RecordSize;
  ASSERT_GE(after->size(), kept) << "a record that was on disk is lost";
  for (std::size_t at = kept; at + RecordSize <= after->size(); at += RecordSize)
    ASSERT_EQ(Difference(after->substr(at, RecordSize), end.substr(at, RecordSize)), "")
        << "a torn record at " << at;
}

void RunNext(const Dialogue& d, FileSystem& fs) {
  UseFiles use(fs);
  ScriptedConsole quiet;
  quiet.KeepScreens = false;
  StartConsole(quiet);
  d.Next();
  StopConsole();
}

void CheckWhole(const Dialogue& d, const Disk& end, const Disk& now) {
  for (const std::string& path : d.WholeAfterNext) {
    SCOPED_TRACE(path + " after the next command");
    std::optional<std::string> after = FileOn(now, path);
    std::optional<std::string> before = FileOn(d.Before, path);
    bool asBefore = after == before || (!before && after == std::string());
    ASSERT_TRUE(asBefore || after == FileOn(end, path)) << "neither the old file nor the new one";
    ASSERT_FALSE(FileOn(now, path + "-journal")) << "the journal is left";
  }
}

// The next command on a disk after the reboot, with the power on: a write
// cut off is taken back, and its journal is gone. Should the power go again
// after any operation of that command, as it takes the write back, the
// command after the next reboot still finds the old file or the new one.
// Returns the disks checked after such a second cut.
std::size_t CheckAfterNext(const Dialogue& d, const Disk& end, const Disk& disk) {
  MemoryFileSystem after;
  after.Contents = disk;
  RunNext(d, after);
  CheckWhole(d, end, after.Contents);
  bool journal = false;
  for (const std::string& path : d.WholeAfterNext)
    journal = journal || FileOn(disk, path + "-journal");
  if (!journal) return 0;
  CrashFileSystem counting(disk);
  RunNext(d, counting);
  std::size_t checked = 0;
  for (std::size_t cut = 0; cut < counting.Log.size(); ++cut) {
    SCOPED_TRACE("the next command cut after " + std::to_string(cut) + " operations");
    CrashFileSystem again(disk);
    again.CutAfter = cut;
    RunNext(d, again);
    for (const Disk& rebooted : again.AfterReboot()) {
      MemoryFileSystem last;
      last.Contents = rebooted;
      RunNext(d, last);
      CheckWhole(d, end, last.Contents);
      ++checked;
    }
  }
  return checked;
}

// Failures so far in this test: a sweep stops at the first disk that fails.
int Failures() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

struct Counts {
  std::size_t Operations = 0;
  std::size_t CutPoints = 0;
  std::size_t Disks = 0;
  std::size_t MostDisks = 0;
  std::size_t Capped = 0;
  std::size_t Promised = 0;   // disks checked on which some change had been shown as done
  std::size_t SecondCut = 0;  // disks checked after a cut of the next command too
};

void Sweep(const Dialogue& d) {
  Run clean(d.Before);
  RunCut(d, clean, CrashFileSystem::Never);
  ASSERT_TRUE(clean.Console.PausedWhileOn) << d.Name << ": no pause";
  ASSERT_EQ(clean.Console.Next, d.Keys.Codes.size())
      << d.Name << ": the script is not the dialogue";
  const Disk end = clean.Fs.Current();
  const std::vector<CrashFileSystem::Op>& ops = clean.Fs.Log;
  // Before the last sync is done, a cut is a failure the command must report.
  std::size_t synced = 0;
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (ops[i].Kind == "sync" || ops[i].Kind == "syncdir") synced = i + 1;
  EXPECT_GT(synced, 0u) << d.Name << ": nothing is ever synced";

  const int failures = Failures();
  Counts n;
  n.Operations = ops.size();
  for (std::size_t cut = 0; cut <= ops.size(); ++cut) {
    SCOPED_TRACE(std::string(d.Name) + ": power cut after " + std::to_string(cut) + " operations" +
                 (cut > 0 ? ", the last " + ops[cut - 1].Kind + " " + ops[cut - 1].Path : ""));
    Run run(d.Before);
    RunCut(d, run, cut);
    ASSERT_TRUE(run.Console.Paused) << "no pause after the command";
    if (cut < synced) {
      // A failed flush says that the change may have come about all the same.
      bool possibly = run.Console.LastLine.rfind(std::string(IoError) + "; ", 0) == 0;
      EXPECT_TRUE(run.Console.LastLine == IoError || possibly || run.Console.LastLine == NotFound)
          << "a command cut off says \"" << run.Console.LastLine << "\"";
    }
    std::vector<const Promise*> made;
    for (const Promise& p : d.Promises) {
      bool seen = p.Key == AtPause ? run.Console.PausedWhileOn : run.Console.WaitsWhileOn > p.Key;
      if (seen) made.push_back(&p);
    }
    std::vector<Disk> disks = run.Fs.AfterReboot();
    ++n.CutPoints;
    n.Disks += disks.size();
    n.MostDisks = std::max(n.MostDisks, disks.size());
    n.Capped += run.Fs.Capped ? 1 : 0;
    n.Promised += made.empty() ? 0 : disks.size();
    for (std::size_t i = 0; i < disks.size(); ++i) {
      SCOPED_TRACE("disk " + std::to_string(i + 1) + " of " + std::to_string(disks.size()));
      const Disk& disk = disks[i];
      for (const std::string& path : d.Files)
        CheckFile(path, FileOn(d.Before, path), FileOn(end, path), FileOn(disk, path),
                  clean.Fs.Shortest(path));
      for (const std::string& path : d.Whole)
        EXPECT_TRUE(FileOn(disk, path) == FileOn(d.Before, path) ||
                    FileOn(disk, path) == FileOn(end, path))
            << path << " is neither the old file nor the new one";
      for (const Promise* p : made) {
        SCOPED_TRACE(
            p->Path + " as shown done " +
            (p->Key == AtPause ? std::string("at the pause") : "at key " + std::to_string(p->Key)));
        std::optional<std::string> after = FileOn(disk, p->Path);
        ASSERT_TRUE(after) << "a file shown as written is gone";
        const std::string& want = end.at(p->Path);
        if (p->To == 0) {
          ASSERT_EQ(Difference(*after, want), "");
        } else {
          ASSERT_GE(after->size(), p->To) << "a record shown as written is gone";
          ASSERT_EQ(Difference(after->substr(p->From, p->To - p->From),
                               want.substr(p->From, p->To - p->From)),
                    "");
        }
      }
      if (d.Next) n.SecondCut += CheckAfterNext(d, end, disk);
      if (Failures() > failures) return;
    }
  }
  std::printf(
      "crash sweep, %s: %zu file operations, %zu cut points, %zu disks after reboot checked "
      "(at most %zu at one cut point, %zu cut points capped), %zu of them after a change was shown "
      "done%s\n",
      d.Name, n.Operations, n.CutPoints, n.Disks, n.MostDisks, n.Capped, n.Promised,
      d.Next ? (", " + std::to_string(n.SecondCut) + " after a cut of the next command too").c_str()
             : "");
}

std::string Records(std::size_t count, const std::string& tail = {}) {
  return RegisterBytes(NumberedRecords(count)) + tail;
}

// The entry form of one student, then the answer to "go on?"; the promise is
// the record at position pos, made once the question is asked.
void AddForm(Dialogue& d, const std::string& surname, std::size_t pos, char goOn) {
  for (const char* answer :
       {surname.c_str(), "Иван", "Петрович", "1980", "Москва", "7", "ЭК-11", "1998"})
    d.Keys.Line(answer);
  d.Promises.push_back({d.Keys.Codes.size(), Register, pos * RecordSize, (pos + 1) * RecordSize});
  d.Keys.Key(static_cast<std::uint8_t>(goOn));
}

TEST(CrashSweep, AddTwoRecordsToARegisterWithATrailingPiece) {
  // Four records and a piece: the first new record crosses a sector's end.
  Dialogue d{"add two records", {{Register, Records(4, "stray")}}, KeyScript().Key('2'), {}};
  AddForm(d, "Иванов", 4, 'y');
  AddForm(d, "Сидоров", 5, 'n');
  d.Promises.push_back({AtPause, Register});
  Sweep(d);
}

TEST(CrashSweep, AddTheFirstRecordToANewRegister) {
  Dialogue d{"add the first record", {}, KeyScript().Key('2'), {}};
  AddForm(d, "Иванов", 0, 'n');
  d.Promises.push_back({AtPause, Register});
  Sweep(d);
}

TEST(CrashSweep, DeleteARecord) {
  Sweep(
      {"delete", {{Register, Records(9)}}, KeyScript().Key('3').Line("5"), {{AtPause, Register}}});
}

TEST(CrashSweep, SetTwoMarks) {
  // The marks of record 9 cross the end of the file's second sector, so the
  // disk may keep either part of their write and not the other: after the
  // next command they are all old or all new.
  Dialogue d{"set marks",
             {{Register, Records(9)}},
             KeyScript().Key('5').Line("9").Line("5").Line("4").Line("1").Line("5").Line("0"),
             {{AtPause, Register}}};
  static_assert(8 * RecordSize + offsetof(StudentRec, Marks) < 2 * CrashFileSystem::SectorSize &&
                9 * RecordSize > 2 * CrashFileSystem::SectorSize);
  d.Next = [] { RunProgram(KeyScript().Key('4').Line("9").Key('n').Key(' '), false); };
  d.WholeAfterNext = {Register};
  Sweep(d);
}

const std::string ExportName = "отчёт.txt";

TEST(CrashSweep, ExportToANewFile) {
  Sweep({"export, new file",
         {{Register, Records(9)}},
         KeyScript().Key('6').Line("9").Line(ExportName),
         {{AtPause, ExportName}},
         {Register, ExportName}});
}

TEST(CrashSweep, ExportToAFileThatEndsInCtrlZ) {
  // The old text fills most of a sector, so the block crosses into the next.
  std::string old = std::string(500, 'x') + "\r\n\x1A";
  Sweep({"export, appending",
         {{Register, Records(9)}, {ExportName, old}},
         KeyScript().Key('6').Line("9").Line(ExportName),
         {{AtPause, ExportName}},
         {Register, ExportName}});
}

TEST(CrashSweep, AppendTenRecordsForACompanionCommand) {
  // One write of ten records over four sectors, behind a trailing piece.
  Sweep({"append ten records in one write",
         {{Register, Records(4, "stray")}},
         {},
         {{AtPause, Register}},
         {Register},
         [] {
           BindRegister();
           std::vector<StudentRec> records = NumberedRecords(10);
           std::uint16_t first = 0;
           return AppendRecords(records.data(), records.size(), first) == RegisterStatus::Done &&
                  first == 5;
         }});
}

// The table file of records 1 to count, as export writes it.
std::string Table(std::size_t count) {
  std::vector<StudentRec> records = NumberedRecords(count);
  return RecordsCsv(records.data(), records.size(), ExportOptions{});
}

// A companion command that comes next: the export to standard output.
void ExportNext() {
  CommandIo io;
  ExportRegister({}, io);
}

// The import of the table of twelve into the register before, then the next
// command, after which the register is the old one or holds every new row.
void SweepImport(const char* name, Disk before) {
  before["new.csv"] = Table(12);
  Dialogue d{name, before, {}, {{AtPause, Register}}, {Register}, [] {
               CommandIo io;
               // The first four rows are the register's students again.
               return ImportRegister(
                          {.Input = "new.csv", .New = true, .Duplicates = DuplicateRule::Allow},
                          io) == ExitOk;
             }};
  d.Next = ExportNext;
  d.WholeAfterNext = {Register};
  Sweep(d);
}

TEST(CrashSweep, ImportTwelveRecordsOverATrailingPiece) {
  // The import writes over the piece in place: taken back, it is there again.
  SweepImport("import twelve records over a trailing piece", {{Register, Records(4, "stray")}});
}

TEST(CrashSweep, ImportTwelveRecordsIntoANewRegister) {
  SweepImport("import twelve records into a new register", {});
}

// The table file goes whole through a temporary file, or not at all.
TEST(CrashSweep, ExportATableFileOverAnOldOne) {
  Dialogue d{"export a table file",
             {{Register, Records(9)}, {"table.csv", Table(2)}},
             {},
             {{AtPause, "table.csv"}},
             {Register},
             [] {
               CommandIo io;
               return ExportRegister({.Output = "table.csv"}, io) == ExitOk;
             }};
  d.Whole = {"table.csv"};
  Sweep(d);
}

TEST(CrashSweep, UndeleteARecord) {
  std::vector<StudentRec> records = NumberedRecords(9);
  records[8].Deleted = 1;
  std::string bytes = RegisterBytes(records);
  Sweep({"undelete", {{Register, bytes}}, {}, {{AtPause, Register}}, {Register}, [] {
           CommandIo io;
           return UndeleteRecord(Register, 9, false, io) == ExitOk;
         }});
}

TEST(CrashSweep, EditTwoFieldsOfARecordThatCrossesASectorsEnd) {
  // Record 5 lies at bytes 456 to 569: its surname and its year of entry lie
  // on either side of byte 512.
  // After the next command the record is the old one or the new one.
  Dialogue d{"edit", {{Register, Records(9)}}, {}, {{AtPause, Register}}, {Register}, [] {
               CommandIo io;
               EditOptions options{Register, 5, {{0, "Петров", 0}, {7, "", 2001}}};
               return EditRecord(options, io) == ExitOk;
             }};
  d.Next = ExportNext;
  d.WholeAfterNext = {Register};
  Sweep(d);
}

TEST(CrashSweep, MarksOfASheetForRecordsOnBothSidesOfASectorsEnd) {
  // The marks of records 4 and 5 lie in sectors 0 and 1.
  std::string sheet = "Номер,Фамилия,Высшая математика,Информатика\r\n";
  for (int n : {4, 5}) sheet += std::to_string(n) + ",Фамилия" + std::to_string(n) + ",5,4\r\n";
  Dialogue d{"marks", {{Register, Records(9)}, {"sheet.csv", sheet}}, {}, {{AtPause, Register}},
             {Register}, [] {
               CommandIo io;
               return StoreSheetMarks({.Input = "sheet.csv"}, io) == ExitOk;
             }};
  d.Next = ExportNext;
  d.WholeAfterNext = {Register};
  Sweep(d);
}

TEST(CrashSweep, RegroupRecordsOnBothSidesOfASectorsEnd) {
  // The groups of records 4, 5 and 9 lie in sectors 0, 1 and 1.
  std::vector<StudentRec> records = NumberedRecords(9);
  for (std::size_t i : {3, 4, 8}) SetField(records[i].Group, Utf8ToCp866("ЭК-11"));
  Dialogue d{
      "regroup", {{Register, RegisterBytes(records)}}, {}, {{AtPause, Register}}, {Register}, [] {
        CommandIo io;
        return Regroup({Register, "ЭК-11", "ЭК-21"}, io) == ExitOk;
      }};
  d.Next = ExportNext;
  d.WholeAfterNext = {Register};
  Sweep(d);
}

}  // namespace
