#include "exchange/export_csv.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "exchange/command_output.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_row_writer.h"
#include "exchange/register_records.h"
#include "exchange/subject_marks.h"
#include "os/stop_request.h"
#include "register/register_access.h"

namespace {

std::uint16_t Uint16At(const std::uint8_t* at) {
  std::uint16_t n;
  std::memcpy(&n, at, sizeof n);
  return n;
}

// Deleted only when asked for; a teacher's sheet has the number, the names
// and the marks alone.
bool Written(const CsvColumn& column, const ExportOptions& options) {
  if (column.Kind == CellKind::Deleted) return options.Deleted;
  if (!options.Sheet) return true;
  switch (column.Kind) {
    case CellKind::Ordinal:
    case CellKind::Mark:
      return true;
    case CellKind::TextField:
      return column.Offset == offsetof(StudentRec, SecName) ||
             column.Offset == offsetof(StudentRec, Name) ||
             column.Offset == offsetof(StudentRec, Patronymic);
    default:
      return false;
  }
}

void PutRecord(RowWriter& row, const StudentRec& rec) {
  const SubjectMarks marks = MarksBySubject(rec);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&rec);
  row.Begin();
  for (const CsvColumn& column : CsvColumns) {
    if (!Written(column, row.Options)) continue;
    const std::uint8_t* at = bytes + column.Offset;
    switch (column.Kind) {
      case CellKind::Deleted:
        row.PutName(*at != 0 ? DeletedYes : DeletedNo);
        break;
      case CellKind::Ordinal:
      case CellKind::NumberField:
        row.PutNumber(Uint16At(at));
        break;
      case CellKind::TextField:
        row.PutText(at + 1, std::min<std::size_t>(*at, column.Capacity));
        break;
      case CellKind::Mark:
        if (marks.Has[column.Subject])
          row.PutNumber(marks.Mark[column.Subject]);
        else
          row.PutEmpty();
        break;
    }
  }
  row.End();
}

}  // namespace

bool UsableSeparator(char c) {
  // Number cells are never quoted, so a digit would split them.
  bool digit = c >= '0' && c <= '9';
  return c == '\t' || (c >= ' ' && c < 127 && c != '"' && !digit);
}

namespace {

// The table file made a few rows at a time: Take gives what was made since
// the last Take, which stays good until the next row.
class TableWriter {
 public:
  explicit TableWriter(const ExportOptions& options) : row_(options, bytes_) {}

  void Header() {
    const ExportOptions& options = row_.Options;
    row_.Begin();
    if (options.Bom && !options.Cp866 && !options.Cp1251) {
      std::memcpy(row_.P, "\xEF\xBB\xBF", 3);
      row_.Length = 3;
      row_.Begin();
    }
    for (int c = 0; c < ColumnCount; ++c) {
      if (Written(CsvColumns[c], options)) row_.PutName(ColumnName(c));
    }
    row_.End();
  }
  // A deleted record only with Deleted.
  void Record(const StudentRec& rec) {
    if (row_.Options.Deleted || rec.Deleted == 0) PutRecord(row_, rec);
  }
  std::string_view Take() {
    std::string_view made(bytes_.data(), row_.Length);
    row_.Length = 0;
    return made;
  }

 private:
  std::string bytes_;
  RowWriter row_;
};

// What reading the register and writing the table came to.
int Written(bool read, bool written, StreamedOutput& out, CommandIo& io) {
  if (read && written) return FinishOutput(out, io);
  AbandonOutput(out);  // a stop, a failed read or write: the file stays as it was
  return ExitProblems;
}

// Straight from the register to the output, a block of records at a time.
int ExportInRegisterOrder(const ExportOptions& options, StreamedOutput& out, CommandIo& io) {
  TableWriter table(options);
  bool begun = false, written = true;
  bool read = ReadRegisterBlocks(options.RegisterPath, io, IsStandardOutput(options.Output),
                                 [&](const StudentRec* records, std::size_t count) {
                                   if (!begun) {
                                     // Once the register is open and locked: a missing one makes no
                                     // file.
                                     if (BeginOutput(out, io) != ExitOk) return written = false;
                                     begun = true;
                                     table.Header();
                                   }
                                   for (std::size_t i = 0; i < count; ++i) table.Record(records[i]);
                                   return written = WriteOutput(out, table.Take(), io);
                                 });
  if (!begun) return ExitProblems;
  return Written(read, written, out, io);
}

}  // namespace

std::string RecordsCsv(const StudentRec* records, std::size_t count, const ExportOptions& options) {
  TableWriter table(options);
  table.Header();
  for (std::size_t i = 0; i < count; ++i) table.Record(records[i]);
  return std::string(table.Take());
}

int ExportRegister(const ExportOptions& options, CommandIo& io) {
  if (!UsableSeparator(options.Separator)) {
    io.Errors.push_back(SeparatorRule);
    return ExitProblems;
  }
  if (!OutputSpared(options.Output, options.RegisterPath, io)) return ExitProblems;
  StreamedOutput out;
  out.Output = options.Output;
  if (options.Order.empty() && Unselective(options.Select))
    return ExportInRegisterOrder(options, out, io);
  // A sort needs every record at hand; the table is still written a block at a time.
  std::vector<StudentRec> records;
  if (!ReadRegisterRecords(options.RegisterPath, records, io, IsStandardOutput(options.Output)))
    return ExitProblems;
  std::vector<std::size_t> picks = SelectRecords(records, options.Select, options.Deleted);
  OrderRecords(records, picks, options.Order);
  if (BeginOutput(out, io) != ExitOk) return ExitProblems;
  TableWriter table(options);
  table.Header();
  bool written = true;
  for (std::size_t i = 0; i < picks.size() && written; ++i) {
    table.Record(records[picks[i]]);
    if ((i + 1) % RecordsPerRead == 0 || i + 1 == picks.size())
      written = WriteOutput(out, table.Take(), io);
  }
  if (picks.empty()) written = WriteOutput(out, table.Take(), io);
  return Written(!StopRequested(), written, out, io);
}
