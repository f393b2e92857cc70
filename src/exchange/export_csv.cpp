#include "exchange/export_csv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "exchange/command_output.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_writer.h"
#include "exchange/formula_guard.h"
#include "exchange/register_records.h"
#include "exchange/subject_marks.h"
#include "os/stop_request.h"
#include "register/register_access.h"
#include "text/cp1251.h"
#include "text/cp866.h"

namespace {

// The bytes each stored byte is written as: its screen glyph in UTF-8, so
// that a text keeps every byte, the byte itself in code page 866, or the
// glyph in Windows-1251, "?" where that has none.
struct CellBytes {
  struct Bytes {
    char Chars[3];
    std::uint8_t Size;
  };
  std::array<Bytes, 256> Of{};
  enum Encoding { Utf8, Cp866, Cp1251 };
  explicit CellBytes(Encoding encoding) {
    for (int b = 0; b < 256; ++b) {
      std::string s;
      std::uint8_t in1251 = '?';
      if (encoding == Cp866) {
        s += static_cast<char>(b);
      } else if (encoding == Utf8) {
        AppendUtf8(s, Cp866Glyph(static_cast<std::uint8_t>(b)));
      } else {
        Cp1251FromUnicode(Cp866Glyph(static_cast<std::uint8_t>(b)), in1251);
        s += static_cast<char>(in1251);
      }
      Of[b].Size = static_cast<std::uint8_t>(s.size());
      std::memcpy(Of[b].Chars, s.data(), s.size());
    }
  }
};

const CellBytes utf8Bytes(CellBytes::Utf8);
const CellBytes cp866Bytes(CellBytes::Cp866);
const CellBytes cp1251Bytes(CellBytes::Cp1251);

// Rows written straight into the file's bytes; a row is never longer than
// Room, which Begin makes sure of. Each cell is followed by the separator,
// which End turns into the line end.
struct RowWriter {
  static constexpr std::size_t Room = 1024;
  const ExportOptions& Options;
  std::string& Out;
  const CellBytes& Written;
  // Whether a stored byte as written holds a byte that makes a cell quoted:
  // the quoting rule taken once per byte, not once per cell.
  bool Quotes[256];
  // Whether a text that starts with the stored byte gets the apostrophe.
  bool Guards[256];
  std::size_t Length = 0;  // of Out that holds rows
  char* P = nullptr;

  RowWriter(const ExportOptions& options, std::string& out)
      : Options(options),
        Out(out),
        Written(options.Cp866 ? cp866Bytes : options.Cp1251 ? cp1251Bytes : utf8Bytes) {
    for (int b = 0; b < 256; ++b) {
      const CellBytes::Bytes& w = Written.Of[b];
      Quotes[b] = CsvCellNeedsQuotes(std::string_view(w.Chars, w.Size), options.Separator);
      Guards[b] =
          !options.Raw && StartsLikeFormula(std::string_view(w.Chars, w.Size),
                                            options.Cp866 || options.Cp1251);
    }
  }

  void Begin() {
    if (Out.size() - Length < Room) Out.resize(std::max(Out.size() * 2, Length + Room));
    P = Out.data() + Length;
  }
  // A name of the program (UTF-8) in the file's encoding.
  void PutName(const std::string& utf8) {
    std::string cell = Options.Cp866    ? Utf8ToCp866(utf8)
                       : Options.Cp1251 ? Utf8ToCp1251(utf8)
                                        : utf8;
    P = WriteCsvCell(P, cell, Options.Separator);
    *P++ = Options.Separator;
  }
  // Most texts need no quotation marks: written at once, and written again
  // quoted when one of their bytes calls for it.
  void PutText(const std::uint8_t* chars, std::size_t len) {
    char* start = P;
    bool quote = false;
    if (len > 0 && Guards[chars[0]]) *P++ = FormulaGuard;
    for (std::size_t i = 0; i < len; ++i) {
      std::uint8_t b = chars[i];
      std::memcpy(P, &Written.Of[b], 4);  // the size rides along, overwritten next
      P += Written.Of[b].Size;
      quote |= Quotes[b];
    }
    if (quote) {
      char cell[1 + MaxTextLength * sizeof(CellBytes::Bytes::Chars)];
      std::size_t size = static_cast<std::size_t>(P - start);
      std::memcpy(cell, start, size);
      P = WriteQuotedCsvCell(start, std::string_view(cell, size));
    }
    *P++ = Options.Separator;
  }
  // Digits, which no separator can be: never quoted.
  void PutNumber(unsigned n) {
    char digits[8];
    char* d = digits + sizeof digits;
    do {
      *--d = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    std::size_t size = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(P, d, size);
    P += size;
    *P++ = Options.Separator;
  }
  void PutEmpty() { *P++ = Options.Separator; }
  void End() {
    P[-1] = '\r';
    *P++ = '\n';
    Length = static_cast<std::size_t>(P - Out.data());
  }
};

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
