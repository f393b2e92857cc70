#include "exchange/export_csv.h"

#include <array>
#include <vector>

#include "console/cp866.h"
#include "console/file_layer.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_writer.h"
#include "exchange/register_records.h"
#include "exchange/replace_file.h"

namespace {

// Each byte's screen glyph in UTF-8, so that a text keeps every byte.
struct GlyphTable {
  std::array<std::string, 256> Utf8;
  GlyphTable() {
    for (int b = 0; b < 256; ++b) AppendUtf8(Utf8[b], Cp866Glyph(static_cast<std::uint8_t>(b)));
  }
};

struct RowWriter {
  const ExportOptions& Options;
  std::string& Out;
  std::string Cell;
  bool First = true;

  void Put(std::string_view cell) {
    if (!First) Out += Options.Separator;
    First = false;
    AppendCsvCell(Out, cell, Options.Separator);
  }
  // A name of the program (UTF-8) in the file's encoding.
  void PutName(const std::string& utf8) {
    Put(Options.Cp866 ? std::string_view(Utf8ToCp866(utf8)) : utf8);
  }
  template <std::size_t N>
  void PutText(const FieldText<N>& f) {
    static const GlyphTable glyphs;
    std::size_t len = f.Len > N ? N : f.Len;
    const char* bytes = reinterpret_cast<const char*>(f.Chars);
    if (Options.Cp866) {
      Put(std::string_view(bytes, len));
      return;
    }
    Cell.clear();
    for (std::size_t i = 0; i < len; ++i) Cell += glyphs.Utf8[f.Chars[i]];
    Put(Cell);
  }
  void PutNumber(unsigned n) {
    char digits[8];
    char* p = digits + sizeof digits;
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    Put(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
  }
  void End() {
    EndCsvRow(Out);
    First = true;
  }
};

void PutRecord(RowWriter& row, const StudentRec& rec) {
  if (row.Options.Deleted) row.PutName(rec.Deleted != 0 ? DeletedYes : DeletedNo);
  row.PutNumber(rec.Number);
  row.PutText(rec.SecName);
  row.PutText(rec.Name);
  row.PutText(rec.Patronymic);
  row.PutNumber(rec.Birth);
  row.PutText(rec.Address);
  row.PutNumber(rec.Speciality);
  row.PutText(rec.Group);
  row.PutNumber(rec.Enter);
  // A subject in two slots (a damaged record) shows its first.
  int slotOf[SubjectCount + 1] = {};
  for (int i = SlotCount; i >= 1; --i) {
    std::uint8_t s = rec.Marks[i - 1].Subject;
    if (s >= 1 && s <= SubjectCount) slotOf[s] = i;
  }
  for (int k = 1; k <= SubjectCount; ++k) {
    if (slotOf[k] == 0)
      row.Put({});
    else
      row.PutNumber(rec.Marks[slotOf[k] - 1].Mark);
  }
  row.End();
}

}  // namespace

bool UsableSeparator(char c) {
  return c == '\t' || (c >= ' ' && c < 127 && c != '"');
}

std::string RecordsCsv(const StudentRec* records, std::size_t count, const ExportOptions& options) {
  std::string out;
  out.reserve(256 + count * (options.Cp866 ? 110 : 170));
  if (options.Bom && !options.Cp866) out += "\xEF\xBB\xBF";
  RowWriter row{options, out, {}, true};
  for (int c = options.Deleted ? ColDeleted : ColNumber; c < ColumnCount; ++c)
    row.PutName(ColumnName(c));
  row.End();
  for (std::size_t i = 0; i < count; ++i) {
    if (options.Deleted || records[i].Deleted == 0) PutRecord(row, records[i]);
  }
  return out;
}

int ExportRegister(const ExportOptions& options, CommandIo& io) {
  if (!UsableSeparator(options.Separator)) {
    io.Errors.push_back("разделителем может быть знак ASCII, кроме кавычки, или табуляция");
    return ExitProblems;
  }
  bool toFile = !options.Output.empty() && options.Output != "-";
  if (toFile && Files().SameFile(options.Output, options.RegisterPath)) {
    io.Errors.push_back("файл «" + options.Output +
                        "» — это сам файл базы; выгрузка в него не делается");
    return ExitProblems;
  }
  std::vector<StudentRec> records;
  if (!ReadRegisterRecords(options.RegisterPath, records, io)) return ExitProblems;
  std::string csv = RecordsCsv(records.data(), records.size(), options);
  if (!toFile) {
    io.Out += csv;
    return ExitOk;
  }
  if (!ReplaceFile(options.Output, csv)) {
    io.Errors.push_back("не удалось записать файл «" + options.Output + "»; он остался как был");
    return ExitProblems;
  }
  return ExitOk;
}
