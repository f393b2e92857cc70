#include "exchange/check_register.h"

#include <cstdint>
#include <vector>

#include "exchange/locked_register.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "register/rollback_journal.h"

namespace {

// Problem lines shown at the most: a file that is no register at all (100 GB
// of zeros, say) must not grow the report without bound. The summary counts
// every problem all the same.
constexpr std::uint64_t MaxShownProblems = 10000;

struct Tally {
  std::uint64_t Records = 0;
  std::uint64_t Deleted = 0;
  std::uint64_t Problems = 0;
  // The position of the first live record with each number, plus one; 0 for none.
  std::vector<std::uint64_t> LiveAt = std::vector<std::uint64_t>(65536, 0);
};

// "1 байт", "2 байта", "5 байт", "22 байта", "113 байт".
std::string ByteCount(std::uint64_t n) {
  bool few = n % 10 >= 2 && n % 10 <= 4 && !(n % 100 >= 12 && n % 100 <= 14);
  return std::to_string(n) + (few ? " байта" : " байт");
}

// One record under check and where its problems go.
struct Checked {
  const StudentRec& Rec;
  std::uint64_t Pos;
  Tally& Counts;
  std::string& Out;
};

void Problem(Checked& c, const std::string& what) {
  if (c.Counts.Problems < MaxShownProblems)
    c.Out += "позиция " + std::to_string(c.Pos) + ", номер " + std::to_string(c.Rec.Number) + ": " +
             what + "\n";
  ++c.Counts.Problems;
}

void CheckLength(Checked& c, const char* field, std::uint8_t len, std::size_t capacity) {
  if (len > capacity)
    Problem(c, "длина поля «" + std::string(field) + "» " + std::to_string(len) +
                   ", больше его ёмкости " + std::to_string(capacity));
}

// Built only for a problem: a check of every slot of every record must not
// make a text for each.
std::string Slot(int slot) {
  return "в ячейке оценок " + std::to_string(slot + 1) + " ";
}

void CheckMarks(Checked& c) {
  for (int slot = 0; slot < SlotCount; ++slot) {
    const MarkSlot& m = c.Rec.Marks[slot];
    if (m.Subject > SubjectCount)
      Problem(c, Slot(slot) + "предмет " + std::to_string(m.Subject) + ", больше " +
                     std::to_string(SubjectCount));
    if (m.Mark > 15) Problem(c, Slot(slot) + "оценка " + std::to_string(m.Mark) + ", больше 15");
    if (m.Subject == 0) continue;
    for (int earlier = 0; earlier < slot; ++earlier) {
      if (c.Rec.Marks[earlier].Subject != m.Subject) continue;
      Problem(c, "предмет " + std::to_string(m.Subject) + " стоит в ячейках " +
                     std::to_string(earlier + 1) + " и " + std::to_string(slot + 1));
      break;
    }
  }
}

void CheckRecord(Checked c) {
  const StudentRec& rec = c.Rec;
  if (rec.Deleted > 1)
    Problem(c, "байт удаления " + std::to_string(rec.Deleted) + ", а не 0 или 1");
  CheckLength(c, "Фамилия", rec.SecName.Len, sizeof rec.SecName.Chars);
  CheckLength(c, "Имя", rec.Name.Len, sizeof rec.Name.Chars);
  CheckLength(c, "Отчество", rec.Patronymic.Len, sizeof rec.Patronymic.Chars);
  CheckLength(c, "Адрес", rec.Address.Len, sizeof rec.Address.Chars);
  CheckLength(c, "Группа", rec.Group.Len, sizeof rec.Group.Chars);
  CheckMarks(c);
  if (rec.Number != c.Pos + 1)
    Problem(c, "номер не равен позиции плюс один (" + std::to_string(c.Pos + 1) + ")");
  if (rec.Deleted != 0) {
    ++c.Counts.Deleted;
    return;
  }
  std::uint64_t& first = c.Counts.LiveAt[rec.Number];
  if (first != 0)
    Problem(c, "этот номер уже носит живая запись на позиции " + std::to_string(first - 1));
  else
    first = c.Pos + 1;
}

enum class Scan { Done, Failed };

// Checks every whole record of the open, locked register, then its trailing piece.
Scan CheckOpenRegister(Tally& tally, std::string& out) {
  std::uint64_t size = 0;
  if (!FileSize(RegisterFile.File, size) || !SeekRecord(0)) return Scan::Failed;
  std::uint64_t count = size / RecordSize;
  std::vector<StudentRec> block(RecordsPerRead);
  while (tally.Records < count) {
    std::uint64_t want =
        count - tally.Records < RecordsPerRead ? count - tally.Records : RecordsPerRead;
    std::size_t whole = 0;
    if (StopRequested() || !ReadRecords(block.data(), want, whole)) return Scan::Failed;
    // A register that shrank under the lock is no register this check can trust.
    if (whole < want) return Scan::Failed;
    for (std::size_t i = 0; i < want; ++i) {
      CheckRecord(Checked{block[i], tally.Records, tally, out});
      ++tally.Records;
    }
  }
  if (tally.Problems > MaxShownProblems)
    out += "не показано ошибок: " + std::to_string(tally.Problems - MaxShownProblems) + "\n";
  if (std::uint64_t piece = size % RecordSize; piece != 0) {
    out += "позиция " + std::to_string(count) + ": неполная запись в конце файла, " +
           ByteCount(piece) + "\n";
    ++tally.Problems;
  }
  return Scan::Done;
}

// A rollback journal beside the register tells of a write cut off; the
// check leaves it for a command that may write, and says what its rollback
// would restore.
void CheckJournal(const std::string& path, Tally& tally, std::string& out) {
  Journal journal;
  const std::string name = "«" + JournalPath(path) + "»";
  switch (ReadJournal(path, journal)) {
    case JournalFound::None:
      return;
    case JournalFound::Failed:
      out += "журнал прерванной записи " + name + " не прочитать\n";
      break;
    case JournalFound::Invalid:
      out += "неполный журнал прерванной записи " + name +
             ": база ещё не менялась, журнал удалит первая команда с правом записи\n";
      break;
    case JournalFound::Valid:
      out += "прерванная запись, журнал " + name + ": откат вернёт файлу длину " +
             ByteCount(journal.Length) +
             " (записей: " + std::to_string(journal.Length / RecordSize) + ")";
      for (const JournalRange& r : journal.Ranges)
        out += "; " + ByteCount(r.Bytes.size()) + " с байта " + std::to_string(r.Offset) +
               " (позиция " + std::to_string(r.Offset / RecordSize) + ") станут прежними";
      out += "\n";
      break;
  }
  ++tally.Problems;
}

}  // namespace

int CheckRegister(const std::string& registerPath, CommandIo& io) {
  if (!OpenLockedRegister(registerPath, false, io, CutOffWrite::Leave)) return ExitUsage;
  Tally tally;
  std::string report;
  CheckJournal(registerPath, tally, report);
  Scan scan = CheckOpenRegister(tally, report);
  if (!CloseLockedRegister() || scan != Scan::Done) {
    io.Errors.push_back(StopRequested() ? std::string(StoppedMessage)
                                        : ReadFailedMessage(registerPath));
    return ExitUsage;
  }
  io.Out += report;
  io.Out += "записей: " + std::to_string(tally.Records) +
            ", живых: " + std::to_string(tally.Records - tally.Deleted) +
            ", удалённых: " + std::to_string(tally.Deleted) +
            ", ошибок: " + std::to_string(tally.Problems) + "\n";
  return tally.Problems == 0 ? ExitOk : ExitProblems;
}
