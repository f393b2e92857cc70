// Import of an arbitrary table file into an empty register held in memory.
// Whatever the bytes, it must end without a fault; a refused file adds
// nothing. An accepted file must give records whose export holds the same
// cells (rows without any value passed over), up to the spellings that mean
// one value (a control character or its glyph, " 07" or "7", an empty
// number or 0, unneeded quotation marks), and import and export again must
// give that export back unchanged.
//
// With bits 3-4 of the flags byte set, the file is read otherwise: its
// encoding found from it (1), as Windows-1251 or, with bit 0, UTF-16 (3):
// an accepted file must give the records that its text, decoded, gives in
// UTF-8 or code page 866. Or (2) it is a teacher's sheet of marks for a
// register of a few students: a refused sheet changes nothing; an accepted
// one changes nothing but marks, keeps every record's slots sound, and
// stored once more changes nothing.
//
// Input: a flags byte (bit 0: code page 866; bits 1-2: the separator, 0
// detected, then ',', ';' or a tab; bits 3-4: how the file is read), then
// the file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "check.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_reader.h"
#include "exchange/export_csv.h"
#include "exchange/formula_guard.h"
#include "exchange/import_csv.h"
#include "exchange/marks_sheet.h"
#include "exchange/table_encoding.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/record_fixtures.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace {

using Table = std::vector<std::map<std::string, std::string>>;  // rows by column name (UTF-8)

// The rows of a file that import accepted, by column name.
Table Rows(std::string_view file, char separator, bool cp866) {
  if (!cp866 && file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  CsvReader reader;
  reader.Data = file;
  reader.Separator = separator != 0 ? separator : DetectSeparator(file);
  std::vector<std::string_view> cells;
  std::vector<std::string> header;
  std::size_t count = 0, line = 0;
  const char* problem = nullptr;
  Table rows;
  bool first = true;
  while (NextCsvRow(reader, cells, count, line, problem) == CsvStep::Row) {
    if (first) {
      for (std::size_t i = 0; i < count; ++i) {
        std::string_view name = cells[i];
        std::size_t from = name.find_first_not_of(" \t");
        name = from == std::string_view::npos ? std::string_view() : name.substr(from);
        name = name.substr(0, name.find_last_not_of(" \t") + 1);
        header.push_back(cp866 ? Cp866ToUtf8(std::string(name)) : std::string(name));
      }
      first = false;
      continue;
    }
    bool blank = true;
    for (std::size_t i = 0; i < count; ++i) blank &= cells[i].empty();
    if (blank) continue;  // passed over
    FUZZ_CHECK(count == header.size(), "line %zu has %zu cells", line, count);
    auto& row = rows.emplace_back();
    for (std::size_t i = 0; i < count; ++i) row[header[i]] = std::string(cells[i]);
  }
  return rows;
}

// One spelling for each value of a cell.
std::string Normal(CellKind kind, const std::string& cell, bool cp866) {
  if (kind == CellKind::TextField) {
    // Import takes away the apostrophe that export puts before a formula's sign.
    const std::string_view text = WithoutFormulaGuard(cell, cp866);
    if (cp866) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
      char32_t c = 0;
      std::uint8_t byte = 0;
      FUZZ_CHECK(DecodeUtf8(text, pos, c) && Cp866FromGlyph(c, byte),
                 "an accepted cell is not code page 866");
      AppendUtf8(out, Cp866Glyph(byte));
    }
    return out;
  }
  std::string digits;
  for (char c : cell)
    if (c != ' ' && c != '\t' && (c != '0' || !digits.empty())) digits += c;
  bool zero = digits.empty() && (kind != CellKind::Mark || cell.find('0') != std::string::npos);
  return zero ? std::string(1, '0') : digits;
}

// The import of in.csv into a new first.dat that every check starts with:
// duplicates are allowed, since the fuzzer's rows repeat.
ImportOptions FirstImport(char separator, TableEncoding encoding) {
  ImportOptions in;
  in.RegisterPath = "first.dat";
  in.Input = "in.csv";
  in.Separator = separator;
  in.Encoding = encoding;
  in.New = true;
  in.Duplicates = DuplicateRule::Allow;
  return in;
}

// An import in an encoding other than UTF-8 and code page 866 is the import
// of the file's text decoded.
int CheckDecodedImport(const std::string& file, TableEncoding asked, char separator) {
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("in.csv") = file;
  ImportOptions in = FirstImport(separator, asked);
  CommandIo io;
  int exit = ImportRegister(in, io);
  FUZZ_CHECK(memory.OpenHandles() == 0, "a file was left open");
  TableText table;
  std::string problem;
  bool decoded = ReadTableText(file, asked, table, problem);
  if (exit != ExitOk) {
    FUZZ_CHECK(exit == ExitProblems && !io.Errors.empty(), "refused without a message");
    FUZZ_CHECK(!memory.Has("first.dat"), "a refused file added records");
    return 0;
  }
  FUZZ_CHECK(decoded, "an accepted file does not decode: %s", problem.c_str());
  memory.At("text.csv") = table.Text;
  in.RegisterPath = "second.dat";
  in.Input = "text.csv";
  in.Encoding = table.Cp866 ? TableEncoding::Cp866 : TableEncoding::Utf8;
  CommandIo again;
  FUZZ_CHECK(ImportRegister(in, again) == ExitOk, "the decoded text is refused");
  FUZZ_CHECK(memory.Has("first.dat") == memory.Has("second.dat") &&
                 (!memory.Has("first.dat") || memory.At("first.dat") == memory.At("second.dat")),
             "the decoded text gives other records");
  return 0;
}

// The sheet of marks against four students; the marks alone may change.
int CheckMarksSheet(const std::string& file, char separator) {
  std::vector<StudentRec> recs = NumberedRecords(4);
  recs[2].Deleted = 1;
  SetSlot(recs[0], 10, 2, 4);
  const std::string before = RegisterBytes(recs);
  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("qorvan.dat") = before;
  memory.At("sheet.csv") = file;
  CommandIo io;
  int exit = StoreSheetMarks({.Input = "sheet.csv", .Separator = separator}, io);
  FUZZ_CHECK(memory.OpenHandles() == 0, "a file was left open");
  const std::string& after = memory.At("qorvan.dat");
  if (exit != ExitOk) {
    FUZZ_CHECK(exit == ExitProblems && !io.Errors.empty(), "refused without a message");
    FUZZ_CHECK(after == before, "a refused sheet changed the register");
    FUZZ_CHECK(io.Out.empty(), "a refused sheet reported changes");
    return 0;
  }
  FUZZ_CHECK(after.size() == before.size(), "the register changed its length");
  constexpr std::size_t marks = offsetof(StudentRec, Marks);
  for (std::size_t i = 0; i < after.size(); ++i)
    FUZZ_CHECK(after[i] == before[i] || i % RecordSize >= marks, "byte %zu is no mark", i);
  for (std::size_t r = 0; r < recs.size(); ++r) {
    StudentRec rec = RecordFromBytes(after, r * RecordSize);
    bool seen[SubjectCount + 1] = {};
    for (const MarkSlot& slot : rec.Marks) {
      FUZZ_CHECK(slot.Subject <= SubjectCount && slot.Mark <= 15, "a slot out of range");
      FUZZ_CHECK(slot.Subject == 0 || !seen[slot.Subject], "a subject in two slots");
      seen[slot.Subject] = slot.Subject != 0;
    }
    if (recs[r].Deleted != 0) FUZZ_CHECK(rec.Marks[9].Subject == 0, "a deleted record got marks");
  }
  CommandIo again;
  FUZZ_CHECK(StoreSheetMarks({.Input = "sheet.csv", .Separator = separator}, again) == ExitOk &&
                 memory.At("qorvan.dat") == after,
             "the same sheet changed the register again");
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool cp866 = (data[0] & 1) != 0;
  const char separators[] = {0, ',', ';', '\t'};
  const char separator = separators[(data[0] >> 1) & 3];
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  switch ((data[0] >> 3) & 3) {
    case 1:
      return CheckDecodedImport(file, TableEncoding::Auto, separator);
    case 2:
      return CheckMarksSheet(file, separator);
    case 3:
      return CheckDecodedImport(file, cp866 ? TableEncoding::Utf16 : TableEncoding::Cp1251,
                                separator);
    default:
      break;
  }

  MemoryFileSystem memory;
  UseFiles use(memory);
  memory.At("in.csv") = file;
  ImportOptions in = FirstImport(separator, cp866 ? TableEncoding::Cp866 : TableEncoding::Utf8);
  CommandIo io;
  int exit = ImportRegister(in, io);
  FUZZ_CHECK(memory.OpenHandles() == 0, "a file was left open");
  if (exit != ExitOk) {
    FUZZ_CHECK(exit == ExitProblems && !io.Errors.empty(), "refused without a message");
    FUZZ_CHECK(!memory.Has("first.dat"), "a refused file added records");
    FUZZ_CHECK(io.Out.empty(), "a refused file reported success");
    return 0;
  }
  FUZZ_CHECK(cp866 || InvalidUtf8Lines(file).empty(), "a file that is not UTF-8 was accepted");
  if (!memory.Has("first.dat")) return 0;  // a header and no rows

  ExportOptions out;
  out.RegisterPath = "first.dat";
  out.Output = "out.csv";
  out.Separator = separator != 0 ? separator : ',';
  out.Cp866 = cp866;
  FUZZ_CHECK(ExportRegister(out, io) == ExitOk, "the imported records do not export");
  const std::string exported = memory.At("out.csv");

  Table given = Rows(file, separator, cp866);
  Table written = Rows(exported, out.Separator, cp866);
  FUZZ_CHECK(given.size() == written.size(), "%zu rows became %zu records", given.size(),
             written.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    for (int c = 0; c < ColumnCount; ++c) {
      const CellKind kind = CsvColumns[c].Kind;
      if (kind == CellKind::Deleted || kind == CellKind::Ordinal) continue;  // not imported
      const std::string& name = ColumnName(c);
      auto it = given[i].find(name);
      std::string want = Normal(kind, it == given[i].end() ? std::string() : it->second, cp866);
      std::string got = Normal(kind, written[i].at(name), cp866);
      FUZZ_CHECK(want == got, "row %zu, %s: \"%s\" became \"%s\"", i + 1, name.c_str(),
                 want.c_str(), got.c_str());
    }
  }

  // The export is its own normal form.
  in.RegisterPath = "second.dat";
  in.Input = "out.csv";
  in.Separator = out.Separator;
  FUZZ_CHECK(ImportRegister(in, io) == ExitOk, "the export does not import");
  FUZZ_CHECK(memory.At("second.dat") == memory.At("first.dat"),
             "the export imports to other records");
  out.RegisterPath = "second.dat";
  out.Output = "again.csv";
  FUZZ_CHECK(ExportRegister(out, io) == ExitOk && memory.At("again.csv") == exported,
             "the export changed");
  return 0;
}
