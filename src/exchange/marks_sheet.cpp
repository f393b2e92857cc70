/*
 * Brings the marks of a table file into the register's records, all of them or none.
 * StoreSheetMarks reads the file, opens the register and leaves the rest to StoreOpen: ReadLive
 * maps the live records by number, ReadSheetRows turns the table into rows, Changes works out the
 * new marks in copies, and WriteChanges stores them. An error in any row stops the command before
 * the write, and a dry run goes the same way up to that point. The register stays locked until
 * FinishLockedRegister, so the positions that ReadLive noted still hold at the write.
 */
#include "exchange/marks_sheet.h"

#include <cstddef>
#include <map>
#include <vector>

#include "exchange/csv_problems.h"
#include "exchange/edit_record.h"
#include "exchange/locked_register.h"
#include "exchange/marks_sheet_rows.h"
#include "exchange/table_file.h"
#include "register/io_message.h"
#include "register/name_with_initials.h"
#include "register/register_access.h"
#include "register/slot_for.h"
#include "text/cp866.h"

namespace {

std::string MarkShown(int mark) {
  return mark < 0 ? "нет" : mark == 0 ? "н/а" : std::to_string(mark);
}

using ByNumber = std::map<std::uint16_t, std::pair<RecordPos, StudentRec>>;

struct Change {
  RecordPos Pos;
  StudentRec Record;  // with the new marks
  std::string Line;
};

// The changes the rows make, in the order of the rows; false when a record
// has no slot left for a subject.
bool Changes(const std::vector<SheetRow>& rows, const ByNumber& byNumber,
             std::vector<Change>& changes, CommandIo& io) {
  bool ok = true;
  for (const SheetRow& row : rows) {
    // at() throws for a number that is not in the map, so the rows may name live records only.
    const auto& [pos, rec] = byNumber.at(row.Number);
    Change change{pos, rec, {}};
    for (int s = 1; s <= SubjectCount; ++s) {
      // A negative mark means that the row brings none for this subject, and the stored one stays.
      if (row.Mark[s] < 0) continue;
      // Slots count from 1. The slot found may not hold this subject yet, so its Subject is
      // compared before its mark is taken as the old one; -1 stands for no old mark.
      int slot = SlotFor(change.Record.Marks, static_cast<std::uint8_t>(s));
      int old = slot != NoSlot && change.Record.Marks[slot - 1].Subject == s
                    ? change.Record.Marks[slot - 1].Mark
                    : -1;
      if (old == row.Mark[s]) continue;
      if (!StoreMark(change.Record.Marks,
                     {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(row.Mark[s])})) {
        io.Errors.push_back(LineText(row.Line) + ": у записи " + std::to_string(row.Number) +
                            " заняты все десять мест для оценок");
        // The loop goes on after a failure so that the remaining rows get their messages too.
        ok = false;
        continue;
      }
      change.Line += (change.Line.empty() ? "" : ", ") + Cp866ToUtf8(Subjects[s]) + " " +
                     MarkShown(old) + ChangeArrow + MarkShown(row.Mark[s]);
    }
    if (!change.Line.empty()) {
      change.Line = Cp866ToUtf8(NameWithInitials(rec)) + ": " + change.Line;
      changes.push_back(change);
    }
  }
  return ok;
}

// The live records of the open register by number, with where they lie.
bool ReadLive(const std::string& path, ByNumber& byNumber, CommandIo& io) {
  std::vector<StudentRec> block(RecordsPerRead);
  RecordPos pos = 0;
  if (!SeekRecord(0)) {
    io.Errors.push_back(ReadFailedMessage(path));
    return false;
  }
  for (;;) {
    std::size_t whole = 0;
    if (!ReadRecords(block.data(), block.size(), whole)) {
      io.Errors.push_back(ReadFailedMessage(path));
      return false;
    }
    // pos moves on for deleted records as well, since it is the place in the file. If two live
    // records share a number, try_emplace keeps the first.
    for (std::size_t i = 0; i < whole; ++i, ++pos)
      // The number by value: a field of the packed record takes no reference.
      if (block[i].Deleted == 0)
        byNumber.try_emplace(std::uint16_t{block[i].Number}, pos, block[i]);
    // A block that is not full marks the end; a register that exactly fills its last block takes
    // one more read, which gives 0 records.
    if (whole < block.size()) return true;
  }
}

// The new marks of every changed record, all of them or none.
int WriteChanges(const MarksOptions& options, const std::vector<Change>& changes, CommandIo& io) {
  // Only the bytes of Marks are written, at the record's start plus the field's offset. The pieces
  // point into changes, which must stay as it is until the write is done.
  std::vector<RegisterPiece> pieces;
  for (const Change& c : changes)
    pieces.push_back({static_cast<std::uint64_t>(c.Pos) * RecordSize + offsetof(StudentRec, Marks),
                      &c.Record.Marks, sizeof c.Record.Marks});
  RegisterStatus written = WriteRegisterPieces(pieces);
  if (written != RegisterStatus::Done) {
    // StoreOpen has already put the change lines in Out, and they would announce marks that were
    // not stored.
    io.Out.clear();
    io.Errors.push_back(written == RegisterStatus::Stopped
                            ? std::string(StoppedMessage) + "; оценки не записаны"
                            : "ошибка ввода-вывода при записи файла базы «" + options.RegisterPath +
                                  "»; оценки не записаны");
    return ExitProblems;
  }
  io.Out += "оценки изменены у записей: " + std::to_string(changes.size()) + "\n";
  return ExitOk;
}

// Reads the sheet against the open register and stores or shows its marks.
int StoreOpen(const MarksOptions& options, const TableText& table, CommandIo& io) {
  ByNumber byNumber;
  if (!ReadLive(options.RegisterPath, byNumber, io)) return ExitProblems;
  // These pointers lead into the entries of byNumber, so none may be erased while live is in use.
  std::map<std::uint16_t, const StudentRec*> live;
  for (const auto& [number, found] : byNumber) live[number] = &found.second;

  std::vector<SheetRow> rows;
  bool good = ReadSheetRows(table, options.Separator, live, rows, io);
  std::vector<Change> changes;
  if (!good || !Changes(rows, byNumber, changes, io)) {
    ExplainHeader(table, options.Separator, io);
    io.Errors.push_back("в файле «" + options.Input + "» есть ошибки; оценки не записаны");
    return ExitProblems;
  }
  for (const Change& c : changes) io.Out += c.Line + "\n";
  if (changes.empty()) {
    io.Out += "оценки в ведомости те же, что в базе; база не изменена\n";
    return ExitOk;
  }
  if (options.DryRun) {
    io.Out += "проверка: оценки изменились бы у записей: " + std::to_string(changes.size()) +
              "; база не изменена\n";
    return ExitOk;
  }
  return WriteChanges(options, changes, io);
}

}  // namespace

int StoreSheetMarks(const MarksOptions& options, CommandIo& io) {
  TableText table;
  // The file is read before the register is opened, so that no lock is held meanwhile.
  if (!ReadTableFile(options.Input, options.Encoding, table, io)) return ExitProblems;
  if (!OpenRegisterToChange(options.RegisterPath, !options.DryRun, options.Force, io))
    return ExitProblems;
  int code = StoreOpen(options, table, io);
  return FinishLockedRegister(options.RegisterPath, code, !options.DryRun, io);
}
