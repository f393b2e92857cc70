#include "exchange/export_csv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "exchange/csv_columns.h"
#include "exchange/csv_writer.h"
#include "exchange/register_records.h"
#include "exchange/replace_file.h"
#include "os/file_layer.h"
#include "text/cp866.h"

namespace {

// Each byte's screen glyph in UTF-8, so that a text keeps every byte.
struct GlyphTable {
  struct Glyph {
    char Bytes[3];
    std::uint8_t Size;
  };
  std::array<Glyph, 256> Utf8{};
  GlyphTable() {
    for (int b = 0; b < 256; ++b) {
      std::string s;
      AppendUtf8(s, Cp866Glyph(static_cast<std::uint8_t>(b)));
      Utf8[b].Size = static_cast<std::uint8_t>(s.size());
      std::memcpy(Utf8[b].Bytes, s.data(), s.size());
    }
  }
};

const GlyphTable glyphs;

// Rows written straight into the file's bytes; a row is never longer than
// Room, which Begin makes sure of.
struct RowWriter {
  static constexpr std::size_t Room = 1024;
  const ExportOptions& Options;
  std::string& Out;
  std::size_t Length = 0;  // of Out that holds rows
  char* Row = nullptr;
  char* P = nullptr;

  void Begin() {
    if (Out.size() - Length < Room) Out.resize(std::max(Out.size() * 2, Length + Room));
    Row = Out.data() + Length;
    P = Row;
  }

  void Separate() {
    if (P != Row) *P++ = Options.Separator;
  }
  // A cell of the file's own bytes.
  void Put(std::string_view cell) {
    Separate();
    std::string quoted;
    AppendCsvCell(quoted, cell, Options.Separator);
    std::memcpy(P, quoted.data(), quoted.size());
    P += quoted.size();
  }
  // A name of the program (UTF-8) in the file's encoding.
  void PutName(const std::string& utf8) {
    Put(Options.Cp866 ? std::string_view(Utf8ToCp866(utf8)) : utf8);
  }
  template <std::size_t N>
  void PutText(const FieldText<N>& f) {
    std::size_t len = f.Len > N ? N : f.Len;
    // Among the glyphs only the quotation mark and a printable separator
    // are characters a cell must be quoted for; no glyph is a line break
    // or a tab. Stored bytes may be any of them.
    const char sep = Options.Separator;
    const bool raw = Options.Cp866;
    Separate();
    if (!raw) {
      // Most texts need no quotation marks: written at once, unless one is met.
      char* start = P;
      std::size_t i = 0;
      for (; i < len; ++i) {
        std::uint8_t b = f.Chars[i];
        if (b == '"' || (b == static_cast<std::uint8_t>(sep) && sep != '\t')) break;
        std::memcpy(P, &glyphs.Utf8[b], 4);
        P += glyphs.Utf8[b].Size;
      }
      if (i == len) return;
      P = start;
    }
    bool quote = false;
    for (std::size_t i = 0; i < len; ++i) {
      char c = static_cast<char>(f.Chars[i]);
      if (c == '"' || (c == sep && (raw || c != '\t')) || (raw && (c == '\r' || c == '\n')))
        quote = true;
    }
    if (quote) *P++ = '"';
    for (std::size_t i = 0; i < len; ++i) {
      std::uint8_t b = f.Chars[i];
      if (quote && b == '"') *P++ = '"';
      if (raw) {
        *P++ = static_cast<char>(b);
        continue;
      }
      std::memcpy(P, &glyphs.Utf8[b], 4);
      P += glyphs.Utf8[b].Size;
    }
    if (quote) *P++ = '"';
  }
  void PutNumber(unsigned n) {
    char digits[8];
    char* d = digits + sizeof digits;
    do {
      *--d = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    Separate();
    std::size_t size = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(P, d, size);
    P += size;
  }
  void PutEmpty() { Separate(); }
  void End() {
    *P++ = '\r';
    *P++ = '\n';
    Length = static_cast<std::size_t>(P - Out.data());
  }
};

void PutRecord(RowWriter& row, const StudentRec& rec) {
  row.Begin();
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
      row.PutEmpty();
    else
      row.PutNumber(rec.Marks[slotOf[k] - 1].Mark);
  }
  row.End();
}

}  // namespace

bool UsableSeparator(char c) {
  // Number cells are never quoted, so a digit would split them.
  bool digit = c >= '0' && c <= '9';
  return c == '\t' || (c >= ' ' && c < 127 && c != '"' && !digit);
}

std::string RecordsCsv(const StudentRec* records, std::size_t count, const ExportOptions& options) {
  std::string out(256 + count * (options.Cp866 ? 110 : 170), '\0');
  RowWriter row{options, out};
  if (options.Bom && !options.Cp866) {
    std::memcpy(out.data(), "\xEF\xBB\xBF", 3);
    row.Length = 3;
  }
  row.Begin();
  for (int c = options.Deleted ? ColDeleted : ColNumber; c < ColumnCount; ++c)
    row.PutName(ColumnName(c));
  row.End();
  for (std::size_t i = 0; i < count; ++i) {
    if (options.Deleted || records[i].Deleted == 0) PutRecord(row, records[i]);
  }
  out.resize(row.Length);
  return out;
}

int ExportRegister(const ExportOptions& options, CommandIo& io) {
  if (!UsableSeparator(options.Separator)) {
    io.Errors.push_back(SeparatorRule);
    return ExitProblems;
  }
  bool toFile = !options.Output.empty() && options.Output != "-";
  if (toFile && FileSameAsPath(options.Output, options.RegisterPath)) {
    io.Errors.push_back("файл «" + options.Output +
                        "» — это сам файл базы; выгрузка в него не делается");
    return ExitProblems;
  }
  std::vector<StudentRec> records;
  if (!ReadRegisterRecords(options.RegisterPath, records, io)) return ExitProblems;
  std::string csv = RecordsCsv(records.data(), records.size(), options);
  if (!toFile) {
    if (io.Out.empty())
      io.Out = std::move(csv);
    else
      io.Out += csv;
    return ExitOk;
  }
  switch (ReplaceFile(options.Output, csv)) {
    case ReplaceResult::Done:
      return ExitOk;
    case ReplaceResult::NotFlushed:
      io.Errors.push_back("файл «" + options.Output +
                          "» записан, но не сохранён на диске надёжно: ошибка ввода-вывода");
      return ExitProblems;
    case ReplaceResult::Failed:
      break;
  }
  io.Errors.push_back("не удалось записать файл «" + options.Output + "»; он остался как был");
  return ExitProblems;
}
